#include "engine/kept_for_last.h"

#include "engine/parking_folder.h"
#include "platform/handle_delete.h"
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

void KeptForLast::Remove(LazyParkingFolder* parking, FolderRemovalReport& report)
{
    if (!m_listing)
        return;
    InstallListing& listing = *m_listing;
    ScopedHandle inUse;
    const Status status = DeleteListedFile(listing, m_file, inUse);
    ParkingFolder* folder = IsInUseError(status.error) && inUse.IsValid() && parking ? parking->Get() : nullptr;
    if (folder && folder->MoveIn(inUse.Get(), movedTo).Ok()) {
        // Kept open for its deletion once its program has ended.
        moved = std::move(inUse);
    } else {
        movedTo.clear();
        SettleListedFile(listing, m_file, status, inUse.Get(), parking, report);
    }
    // Closed before its folders go: where deletion is not POSIX-style the name stays until the last handle closes.
    inUse.Close();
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
