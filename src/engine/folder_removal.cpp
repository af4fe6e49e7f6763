#include "engine/folder_removal.h"

#include "engine/install_listing.h"
#include "engine/kept_for_last.h"
#include "engine/parking_folder.h"
#include "engine/safe_place.h"
#include "platform/child_entry.h"
#include "platform/handle_delete.h"
#include "platform/held_folder.h"
#include "platform/restart_delete.h"
#include "platform/portable/path_text.h"

#include <utility>

namespace derovavuruv {
namespace {

void AddFailure(FolderRemovalReport& report, const std::wstring& path, const Status& status)
{
    report.failures.push_back({path, status, {}});
}

// An entry in use (inUse: the status that said so) waits for the restart where no one else can change its
// path: moved into the parking folder through its handle (when it could be opened for deletion and the folder
// deletes at the restart), else where it is if only administrators can change that path; otherwise it stays.
// parentFolder is the listed folder that holds it.
void SettleInUse(InstallListing& listing, size_t parentFolder, const std::wstring& path, HANDLE entry,
                 const Status& inUse, LazyParkingFolder* parking, FolderRemovalReport& report)
{
    std::wstring movedTo;
    ParkingFolder* folder = entry && parking ? parking->Get() : nullptr;
    if (folder && folder->DeletesAtRestart() && folder->MoveIn(entry, movedTo).Ok()) {
        const Status scheduled = folder->DeleteAtRestart(movedTo);
        if (scheduled.Ok())
            report.scheduledForRestart.push_back({path, inUse, movedTo});
        else
            report.failures.push_back({path, scheduled, movedTo});
        return;
    }
    // The install folder's parent holds the topmost entry that may be scheduled (the install folder itself).
    if (OnlyAdministratorsCanChange(path, ParentFolderOf(listing.RootPath()))) {
        const Status scheduled = DeleteAtRestart(path);
        if (scheduled.Ok()) {
            report.scheduledForRestart.push_back({path, inUse, {}});
            listing.Mark(FolderMark::Scheduled, parentFolder);
            return;
        }
        AddFailure(report, path, scheduled);
    } else {
        report.leftInUse.push_back({path, inUse, {}});
    }
    listing.Mark(FolderMark::Leftovers, parentFolder);
}

// The names the listing found directly in folder index, files and folders.
std::vector<std::wstring> ListedNamesIn(const InstallListing& listing, size_t index)
{
    std::vector<std::wstring> names;
    for (size_t file = 0; file < listing.FileCount(); ++file)
        if (listing.File(file).folder == index)
            names.push_back(listing.FileName(listing.File(file)));
    for (size_t folder = index + 1; folder < listing.FolderCount(); ++folder)
        if (listing.Folder(folder).parent == index)
            names.push_back(listing.FolderName(listing.Folder(folder)));
    return names;
}

// A folder that is not empty though everything listed in it went. A file deleted while another program holds
// it with delete sharing keeps its name until that program lets go of it, where deletion is not POSIX-style
// (Wine, Windows before 10 1809): then every name left is a listed one, and the folder is in use as that file
// is. Any other name was never listed: made after the listing by another program, or an entry the system does
// not list at all (a link loop or a dangling link under Wine). Nothing here has judged such an entry, so the
// folder is neither in use nor parked: it stays, reported with every name the system shows.
bool HoldsEntriesNotListed(const InstallListing& listing, size_t index, FolderRemovalReport& report)
{
    const std::vector<std::wstring> listed = ListedNamesIn(listing, index);
    std::vector<std::wstring> unlisted;
    bool anyLeft = false;
    ListEntries(listing.Folder(index).handle.Get(), [&](const wchar_t* name, size_t length, DWORD) {
        anyLeft = true;
        const std::wstring left(name, length);
        for (const std::wstring& known : listed)
            if (SamePathText(known, left))
                return;
        unlisted.push_back(left);
    });
    if (anyLeft && unlisted.empty())
        return false;
    const std::wstring path = listing.FolderPath(index);
    report.notListed.push_back({path, Status::Win32(ERROR_DIR_NOT_EMPTY), {}});
    for (const std::wstring& name : unlisted)
        report.notListed.push_back({JoinName(path, name), Status{}, {}});
    return true;
}

// Where a folder's read-only flag keeps its entries from going (Wine), it is cleared before anything goes. Wine
// cannot set the flag on a folder again, so one that stays afterwards stays writable: it was to go anyway.
void OpenReadOnlyFolders(InstallListing& listing)
{
    for (size_t index = 0; index < listing.FolderCount(); ++index) {
        const ListedFolder& folder = listing.Folder(index);
        if (!folder.link && folder.handle.IsValid())
            ClearFolderReadOnly(folder.handle.Get(), folder.attributes);
    }
}

// One listed folder, its content settled: removed, left for the restart with its content, or left.
void RemoveListedFolder(InstallListing& listing, size_t index, LazyParkingFolder* parking, FolderRemovalReport& report)
{
    ListedFolder& folder = listing.Folder(index);
    if (folder.link) {
        const Status status = DeleteChildLink(listing.Folder(folder.parent).handle.Get(), listing.FolderName(folder),
                                              listing.RootPlace());
        if (status.Ok()) {
            ++report.linksRemoved;
        } else if (!IsGone(status)) {
            AddFailure(report, listing.FolderPath(index), status);
            listing.Mark(FolderMark::Leftovers, folder.parent);
        }
        return;
    }
    if (listing.Has(FolderMark::Leftovers, index)) {
        // What stays inside was reported already.
        folder.handle.Close();
        listing.Mark(FolderMark::Leftovers, folder.parent);
        return;
    }
    if (listing.Has(FolderMark::Scheduled, index)) {
        // Its content is deleted at the restart, where it is: the folder after it, by the same path, whose
        // folders were found safe with it.
        folder.handle.Close();
        const std::wstring path = listing.FolderPath(index);
        const Status scheduled = DeleteAtRestart(path);
        if (scheduled.Ok()) {
            report.scheduledForRestart.push_back({path, Status::Win32(ERROR_DIR_NOT_EMPTY), {}});
            listing.Mark(FolderMark::Scheduled, folder.parent);
        } else {
            AddFailure(report, path, scheduled);
            listing.Mark(FolderMark::Leftovers, folder.parent);
        }
        return;
    }
    const Status status
        = folder.canDelete ? DeleteThroughHandle(folder.handle.Get()) : Status::Win32(ERROR_SHARING_VIOLATION);
    if (status.Ok()) {
        ++report.foldersRemoved;
    } else if (status.error == ERROR_DIR_NOT_EMPTY && HoldsEntriesNotListed(listing, index, report)) {
        listing.Mark(FolderMark::Leftovers, folder.parent);
    } else if (IsInUseError(status.error) || status.error == ERROR_DIR_NOT_EMPTY) {
        SettleInUse(listing, folder.parent, listing.FolderPath(index), folder.canDelete ? folder.handle.Get() : nullptr,
                    status, parking, report);
    } else {
        AddFailure(report, listing.FolderPath(index), status);
        listing.Mark(FolderMark::Leftovers, folder.parent);
    }
    folder.handle.Close();
}

}  // namespace

Status DeleteListedFile(const InstallListing& listing, size_t index, ScopedHandle& inUse)
{
    const ListedFile& file = listing.File(index);
    return file.link ? DeleteChildLink(listing.FolderOf(file), listing.FileName(file), listing.RootPlace())
                     : DeleteChildFile(listing.FolderOf(file), listing.FileName(file), listing.RootNativeName(), inUse);
}

void SettleListedFile(InstallListing& listing, size_t index, const Status& status, HANDLE inUse,
                      LazyParkingFolder* parking, FolderRemovalReport& report)
{
    const ListedFile& file = listing.File(index);
    if (status.Ok()) {
        ++report.filesRemoved;
    } else if (IsGone(status)) {
        // Already gone: the install folder's shortcut, removed with the other shortcuts, or a run before.
    } else if (IsInUseError(status.error)) {
        SettleInUse(listing, file.folder, listing.FilePath(file), inUse, status, parking, report);
    } else {
        AddFailure(report, listing.FilePath(file), status);
        listing.Mark(FolderMark::Leftovers, file.folder);
    }
}

void RemoveListedFolders(InstallListing& listing, FolderPass pass, LazyParkingFolder* parking,
                         FolderRemovalReport& report)
{
    const bool holdingKept = pass == FolderPass::HoldingKept;
    for (size_t index = listing.FolderCount(); index-- > 0;)
        if (listing.Has(FolderMark::Kept, index) == holdingKept)
            RemoveListedFolder(listing, index, parking, report);
}

FolderRemoval ListFolderTree(InstallFolder& folder, LazyParkingFolder* parking, KeptForLast* last)
{
    FolderRemoval removal;
    removal.m_parking = parking;
    removal.m_last = last;
    switch (folder.GetState()) {
    case InstallFolder::State::Refused:
    case InstallFolder::State::Gone:
        break;
    case InstallFolder::State::Unreachable:
        AddFailure(removal.m_report, folder.EntryPath(), folder.Error());
        break;
    case InstallFolder::State::Link:
        removal.m_linkPath = folder.EntryPath();
        break;
    case InstallFolder::State::Folder: {
        const bool canDelete = folder.CanDeleteNow();
        removal.m_listing.emplace(InstallListing::List(folder.TakeHandle(), folder.Place(), canDelete));
        for (const EntryStatus& unlisted : removal.m_listing->Failures())
            AddFailure(removal.m_report, unlisted.path, unlisted.status);
        removal.m_report.filesListed = removal.m_listing->FileCount();
        break;
    }
    }
    return removal;
}

bool FolderRemoval::StillWhereJudged()
{
    if (m_judged == Judged::NotYet) {
        m_judged = Judged::InPlace;
        if (!IsStillAt(m_listing->Folder(0).handle.Get(), m_listing->RootPath())) {
            m_judged = Judged::MovedAway;
            AddFailure(m_report, m_listing->RootPath(), Status::Win32(kErrorLedElsewhere));
            m_listing->MarkAll(FolderMark::Leftovers);
        } else {
            OpenReadOnlyFolders(*m_listing);
        }
    }
    return m_judged == Judged::InPlace;
}

void FolderRemoval::ForceDeleteFile(size_t index)
{
    if (!m_listing || index >= m_listing->FileCount() || !StillWhereJudged())
        return;
    const ListedFile& file = m_listing->File(index);
    if (m_kept == static_cast<size_t>(-1) && m_last && m_last->Is(*m_listing, file)) {
        m_kept = index;
        m_listing->Mark(FolderMark::Kept, file.folder);
        return;
    }
    ScopedHandle inUse;
    const Status status = DeleteListedFile(*m_listing, index, inUse);
    SettleListedFile(*m_listing, index, status, inUse.Get(), m_parking, m_report);
}

FolderRemovalReport FolderRemoval::RemoveFolders()
{
    if (!m_linkPath.empty()) {
        const Status status = DeleteLinkAt(m_linkPath);
        if (status.Ok())
            ++m_report.linksRemoved;
        else if (!IsGone(status))
            AddFailure(m_report, m_linkPath, status);
    }
    if (m_listing) {
        StillWhereJudged();
        RemoveListedFolders(*m_listing, FolderPass::AllButKept, m_parking, m_report);
        if (m_kept < m_listing->FileCount())
            m_last->Hold(std::move(*m_listing), m_kept);
        m_listing.reset();
    }
    return std::move(m_report);
}

FolderRemovalReport RemoveInstallFolder(InstallFolder& folder, LazyParkingFolder* parking, KeptForLast* last)
{
    FolderRemoval removal = ListFolderTree(folder, parking, last);
    for (size_t index = 0; index < removal.FileCount(); ++index)
        removal.ForceDeleteFile(index);
    return removal.RemoveFolders();
}

}  // namespace derovavuruv
