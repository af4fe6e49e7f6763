#include "engine/kept_for_last.h"

#include "engine/parking_folder.h"
#include "platform/handle_delete.h"
#include "platform/held_access.h"
#include "platform/held_folder.h"
#include "platform/real_path.h"

#include <utility>

namespace derovavuruv {

bool KeptForLast::Is(const InstallListing& listing, const ListedFile& file) const
{
    const size_t slash = realPath.rfind(L'\\');
    if (slash == std::wstring::npos || file.nameLength != realPath.size() - slash - 1 || file.nameLength == 0)
        return false;
    return SamePathText(listing.FileName(file), realPath.substr(slash + 1))
        && SamePathText(listing.FolderPath(file.folder), realPath.substr(0, slash));
}

void KeptForLast::Hold(InstallListing listing, size_t file)
{
    m_listing = std::make_unique<InstallListing>(std::move(listing));
    m_file = file;
}

void KeptForLast::Remove(ParkingFolder* parking, FolderRemovalReport& report)
{
    if (!m_listing)
        return;
    InstallListing& listing = *m_listing;
    const ListedFile& file = listing.File(m_file);
    // Deleted if the system allows it while its program runs, else moved to the parking folder and kept open
    // for its deletion there; the handle is checked by its real path to lie inside, as it is one file.
    OpenFailure failure;
    ScopedHandle entry
        = OpenChild(listing.FolderOf(file), listing.FileName(file), {kEntryDeleteAccess, kShareAll, kOpenExisting, 0}, failure);
    bool settled = false;
    if (entry.IsValid() && (SystemOpensLinksThemselves() || LiesInside(entry.Get(), listing.RootPlace()))) {
        const DWORD error = DeleteThroughHandle(entry.Get());
        if (error == 0) {
            ++report.filesRemoved;
            settled = true;
        } else if (IsInUseError(error) && parking && parking->MoveIn(entry.Get(), movedTo) == 0) {
            moved = std::move(entry);
            settled = true;
        }
    }
    // Closed before its folders go: where deletion is not POSIX-style the name stays until the last handle closes.
    entry.Close();
    if (!settled) {
        // Else settled like any entry in use.
        movedTo.clear();
        RemoveListedFile(listing, m_file, parking, report);
    }
    RemoveListedFolders(listing, FolderPass::HoldingKept, parking, report);
    m_listing.reset();
}

void KeptForLast::Leave()
{
    if (!m_listing)
        return;
    leftInPlace = true;
    m_listing.reset();
}

}  // namespace derovavuruv
