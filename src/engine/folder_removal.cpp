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
                 const Status& inUse, ParkingFolder* parking, FolderRemovalReport& report)
{
    std::wstring movedTo;
    if (entry && parking && parking->DeletesAtRestart() && parking->MoveIn(entry, movedTo).Ok()) {
        const Status scheduled = parking->DeleteAtRestart(movedTo);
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

// Every listed file but the one kept for last; its index, or the count of files when there is none.
size_t RemoveFiles(InstallListing& listing, const FolderRemovalCallbacks& callbacks, ParkingFolder* parking,
                   const KeptForLast* last, FolderRemovalReport& report)
{
    const size_t total = listing.FileCount();
    size_t kept = total;
    for (size_t index = 0; index < total; ++index) {
        const ListedFile& file = listing.File(index);
        if (kept == total && last && last->Is(listing, file)) {
            kept = index;
            listing.Mark(FolderMark::Kept, file.folder);
        } else {
            ScopedHandle inUse;
            const Status status = DeleteListedFile(listing, index, inUse);
            SettleListedFile(listing, index, status, inUse.Get(), parking, report);
        }
        if (callbacks.fileHandled)
            callbacks.fileHandled(index + 1, total);
    }
    return kept;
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
void RemoveListedFolder(InstallListing& listing, size_t index, ParkingFolder* parking, FolderRemovalReport& report)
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
    // Not empty though everything listed in it went: a file deleted while another program holds it with
    // delete sharing keeps its name until that program lets go of it, where deletion is not POSIX-style
    // (Wine, Windows before 10 1809). The folder is in use as that file is, and waits for the restart.
    if (status.Ok()) {
        ++report.foldersRemoved;
    } else if (IsInUseError(status.error) || status.error == ERROR_DIR_NOT_EMPTY) {
        SettleInUse(listing, folder.parent, listing.FolderPath(index), folder.canDelete ? folder.handle.Get() : nullptr,
                    status, parking, report);
    } else {
        AddFailure(report, listing.FolderPath(index), status);
        listing.Mark(FolderMark::Leftovers, folder.parent);
    }
    folder.handle.Close();
}

void TellListed(const FolderRemovalCallbacks& callbacks, size_t files)
{
    if (callbacks.listed)
        callbacks.listed(files);
}

void FilesDone(const FolderRemovalCallbacks& callbacks)
{
    if (callbacks.filesDone)
        callbacks.filesDone();
}

}  // namespace

Status DeleteListedFile(const InstallListing& listing, size_t index, ScopedHandle& inUse)
{
    const ListedFile& file = listing.File(index);
    return file.link ? DeleteChildLink(listing.FolderOf(file), listing.FileName(file), listing.RootPlace())
                     : DeleteChildFile(listing.FolderOf(file), listing.FileName(file), listing.RootNativeName(), inUse);
}

void SettleListedFile(InstallListing& listing, size_t index, const Status& status, HANDLE inUse, ParkingFolder* parking,
                      FolderRemovalReport& report)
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

void RemoveListedFolders(InstallListing& listing, FolderPass pass, ParkingFolder* parking, FolderRemovalReport& report)
{
    const bool holdingKept = pass == FolderPass::HoldingKept;
    for (size_t index = listing.FolderCount(); index-- > 0;)
        if (listing.Has(FolderMark::Kept, index) == holdingKept)
            RemoveListedFolder(listing, index, parking, report);
}

FolderRemovalReport RemoveInstallFolder(InstallFolder& folder, const FolderRemovalCallbacks& callbacks,
                                        ParkingFolder* parking, KeptForLast* last)
{
    FolderRemovalReport report;
    switch (folder.GetState()) {
    case InstallFolder::State::Refused:
        return report;
    case InstallFolder::State::Unreachable:
        AddFailure(report, folder.EntryPath(), folder.Error());
        return report;
    case InstallFolder::State::Gone:
        TellListed(callbacks, 0);
        FilesDone(callbacks);
        return report;
    case InstallFolder::State::Link: {
        TellListed(callbacks, 0);
        FilesDone(callbacks);
        const Status status = DeleteLinkAt(folder.EntryPath());
        if (status.Ok())
            ++report.linksRemoved;
        else if (!IsGone(status))
            AddFailure(report, folder.EntryPath(), status);
        return report;
    }
    case InstallFolder::State::Folder:
        break;
    }

    const bool canDelete = folder.CanDeleteNow();
    InstallListing listing = InstallListing::List(folder.TakeHandle(), folder.Place(), canDelete);
    for (const EntryStatus& unlisted : listing.Failures())
        AddFailure(report, unlisted.path, unlisted.status);
    report.filesListed = listing.FileCount();
    TellListed(callbacks, report.filesListed);
    // The install folder is judged once more where it was judged, now that the listing is told and before
    // anything goes: moved away meanwhile, it is no longer what was judged, and nothing in it is touched.
    if (!IsStillAt(listing.Folder(0).handle.Get(), listing.RootPath())) {
        AddFailure(report, listing.RootPath(), Status::Win32(kErrorLedElsewhere));
        listing.MarkAll(FolderMark::Leftovers);
        for (size_t handled = 1; handled <= listing.FileCount(); ++handled)
            if (callbacks.fileHandled)
                callbacks.fileHandled(handled, listing.FileCount());
        FilesDone(callbacks);
        RemoveListedFolders(listing, FolderPass::AllButKept, parking, report);
        return report;
    }
    OpenReadOnlyFolders(listing);
    const size_t kept = RemoveFiles(listing, callbacks, parking, last, report);
    FilesDone(callbacks);
    RemoveListedFolders(listing, FolderPass::AllButKept, parking, report);
    if (kept < listing.FileCount())
        last->Hold(std::move(listing), kept);
    return report;
}

}  // namespace derovavuruv
