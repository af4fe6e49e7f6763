#include "app/restart_cleanup.h"

#include "app/portable/relocation_paths.h"
#include "engine/own_private_folder.h"
#include "platform/restart_delete.h"

namespace derovavuruv {

Status ScheduleCopyRemovalAtRestart()
{
    const std::optional<OwnPrivateFolder>& own = FindOwnPrivateFolder();
    if (!own || !own->safe)
        return {};
    // Real paths ("\\?\C:\..."), and the file before its folder: the folder goes only once it is empty.
    const Status copy = DeleteAtRestart(CopyPath(own->realFolder));
    const Status folder = DeleteAtRestart(own->realFolder);
    return copy.Ok() ? folder : copy;
}

}  // namespace derovavuruv
