#include "app/restart_cleanup.h"

#include "app/portable/relocation_paths.h"
#include "engine/own_private_folder.h"

#include <windows.h>

namespace derovavuruv {

bool ScheduleCopyRemovalAtRestart()
{
    const std::optional<OwnPrivateFolder>& own = FindOwnPrivateFolder();
    if (!own || !own->safe)
        return false;
    // Real paths ("\\?\C:\..."), and the file before its folder: the folder goes only once it is empty.
    const BOOL copyScheduled = MoveFileExW(CopyPath(own->realFolder).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    const BOOL folderScheduled = MoveFileExW(own->realFolder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    return copyScheduled && folderScheduled;
}

}  // namespace derovavuruv
