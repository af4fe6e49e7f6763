// Tells the test which process it takes for its parent: its exit code is that process's ID, 0 when none.
#include "platform/process_image.h"

int wmain()
{
    const derovavuruv::Opened parent = derovavuruv::OpenParentProcess();
    return parent.status.Ok() ? static_cast<int>(::GetProcessId(parent.handle.Get())) : 0;
}
