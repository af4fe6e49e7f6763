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
    const bool inUseNow = IsInUseError(status.error) && inUse.IsValid();
    ParkingFolder* folder = inUseNow && parking ? parking->Get() : nullptr;
    if (folder && folder->MoveIn(inUse.Get(), movedTo).Ok()) {
        // Kept open for its deletion once its program has ended.
        moved = std::move(inUse);
    } else if (inUseNow && callerWaits) {
        // It cannot leave the install folder (another volume than the parking folder, or no parking folder),
        // but it could be opened for deletion, so what keeps it is that it runs, as the caller's image: it goes,
        // with its folders, once the caller has ended. The folders stay held meanwhile, so nothing can be put in
        // their place.
        movedTo.clear();
        m_held = std::move(inUse);
        m_heldBecause = status;
        return;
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

namespace {

// Deleted through the handle once its program has ended: the system may let go of the program's image a moment
// after the process is seen to end, so a refusal as in use is tried again for a little while.
Status DeleteOnceReleased(HANDLE file)
{
    Status status = DeleteThroughHandle(file);
    for (int attempt = 0; attempt < 10 && IsInUseError(status.error); ++attempt) {
        ::Sleep(50);
        status = DeleteThroughHandle(file);
    }
    return status;
}

}  // namespace

void KeptForLast::AfterCaller(bool callerEnded, LazyParkingFolder* parking, FolderRemovalReport& report)
{
    if (moved.IsValid()) {
        const Status deleted = callerEnded ? DeleteOnceReleased(moved.Get()) : Status::Win32(ERROR_TIMEOUT);
        if (deleted.Ok()) {
            ++report.filesRemoved;
        } else {
            // Outside the install now: at the restart with the parking folder where that folder deletes then,
            // else it stays there.
            ParkingFolder* folder = parking ? parking->Get() : nullptr;
            const Status scheduled = folder ? folder->DeleteAtRestart(movedTo) : Status::Win32(ERROR_PATH_NOT_FOUND);
            if (scheduled.Ok())
                report.scheduledForRestart.push_back({realPath, deleted, movedTo});
            else
                report.failures.push_back({movedTo, deleted, {}});
        }
        moved.Close();
        return;
    }
    if (!m_held.IsValid() || !m_listing)
        return;
    InstallListing& listing = *m_listing;
    const Status deleted = callerEnded ? DeleteOnceReleased(m_held.Get()) : m_heldBecause;
    SettleListedFile(listing, m_file, deleted, m_held.Get(), parking, report);
    m_held.Close();
    RemoveListedFolders(listing, FolderPass::HoldingKept, parking, report);
    m_listing.reset();
}

}  // namespace derovavuruv
