#include "app/restart_cleanup.h"

#include "app/file_entry.h"
#include "app/portable/relocation_paths.h"
#include "app/private_folder.h"

#include <windows.h>

namespace derovavuruv {

bool ScheduleCopyRemovalAtRestart(const wchar_t* productKey)
{
    const std::optional<PrivateLocation> location = LocatePrivateFolder(productKey);
    if (!location)
        return false;
    const std::wstring realCopyPath = CopyPath(location->realFolder);
    const ScopedHandle image = OpenProcessImage(GetCurrentProcess());
    if (!image.IsValid() || !IsAt(image.Get(), realCopyPath))
        return false;
    // Real paths ("\\?\C:\..."), and the file before its folder: the folder goes only once it is empty. A new
    // start before the restart writes a new copy that these entries then remove in the same way.
    const BOOL copyScheduled = MoveFileExW(realCopyPath.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    const BOOL folderScheduled = MoveFileExW(location->realFolder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    return copyScheduled && folderScheduled;
}

}  // namespace derovavuruv
