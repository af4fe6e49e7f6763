/*
 * Passes MoveFileExW no new name, which turns the delayed move into a deletion.
 */
#include "platform/restart_delete.h"

#include <windows.h>

namespace derovavuruv {

Status DeleteAtRestart(const std::wstring& path)
{
    if (::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
        return Status{};
    return Status::LastError();
}

}  // namespace derovavuruv
