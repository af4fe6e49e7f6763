#include "app/restart_cleanup.h"

#include "app/portable/relocation_paths.h"
#include "app/private_folder.h"
#include "engine/real_path.h"

#include <windows.h>

namespace derovavuruv {

bool ScheduleCopyRemovalAtRestart()
{
    const std::optional<PrivateLocation> location = LocatePrivateFolder();
    if (!location)
        return false;
    const ScopedHandle image = OpenProcessImage(GetCurrentProcess());
    const std::wstring realImage = image.IsValid() ? FinalPathOf(image.Get()) : std::wstring();
    // The private folder, or the fresh one made beside it when the private folder could not be had.
    const std::wstring realFolder = FolderOfPrivateCopy(realImage, location->realFolder, SamePathText);
    if (realFolder.empty())
        return false;
    const std::wstring realCopyPath = CopyPath(realFolder);
    // Real paths ("\\?\C:\..."), and the file before its folder: the folder goes only once it is empty. A new
    // start before the restart writes a new copy that these entries then remove in the same way.
    const BOOL copyScheduled = MoveFileExW(realCopyPath.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    const BOOL folderScheduled = MoveFileExW(realFolder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    return copyScheduled && folderScheduled;
}

}  // namespace derovavuruv
