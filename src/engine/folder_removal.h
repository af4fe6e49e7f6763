// Removal of the held install folder: everything below it and the folder itself, and nothing else. This is the
// policy, entry by entry: what goes now, what waits for the restart, what stays and what is kept for last. The
// tree and how it is held are the listing's (install_listing.h); each entry is reached through its held folder
// by one call of child_entry.h, so nothing outside the install folder is touched: a link is removed as a link and
// never entered, and an entry whose handle leads anywhere else is left alone and reported.
//
// Order, as the dialog shows it: the listing first (nothing is deleted before it ends); then every file in
// the order found, a folder's content before its parent's next entry; then the folders, deepest first, the
// install folder last. A file kept for last (kept_for_last.h) and its folders wait for a stage of their own.
//
// Entries in use (another program holds them without delete sharing, locks them, or runs them) wait for the
// restart, and never at a path that anyone below the administrators could change: an entry that can be opened
// for deletion is moved into the parking folder (parking_folder.h) and deleted from there at the next start,
// and its folders go now. Otherwise it is scheduled where it is, its folders after it, deepest first, but only
// where no folder from the volume's root down lets anyone else change it (safe_place.h); elsewhere it stays,
// reported as left in use. An entry that the system refuses to us ("access denied") is a failure, not in use.
//
// The removal goes in the steps the worker shows, and hands control back after each: the listing, each file,
// then the folders. The worker tells the progress between the steps, so nothing here calls back up. Runs on the
// thread that removes (the worker, or the copy's main thread in a silent run).
#pragma once

#include "engine/install_folder.h"
#include "engine/install_listing.h"
#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace derovavuruv {

// One entry that could not be removed now: why (the system's status, or kErrorLedElsewhere) and where
// (verbatim); for an entry moved to the parking folder, where it waits for the restart.
struct RemovalFailure {
    std::wstring path;
    Status status;
    std::wstring movedTo;
};

struct FolderRemovalReport {
    size_t filesListed = 0;
    size_t filesRemoved = 0;
    size_t foldersRemoved = 0;                        // the install folder included
    size_t linksRemoved = 0;                          // links inside, and a link standing at the install folder's place
    std::vector<RemovalFailure> failures;             // in the order they happened
    std::vector<RemovalFailure> scheduledForRestart;  // in use now, in the order scheduled
    std::vector<RemovalFailure> leftInUse;            // in use now, where others could change the path: left
    // A folder that was not empty once all it listed had gone (its status ERROR_DIR_NOT_EMPTY), followed by the
    // entries in it that the listing never saw, by name where the system lists them (their status success):
    // made after the listing, or never shown by the system (a link loop under Wine). Left as they are.
    std::vector<RemovalFailure> notListed;

    bool RemovedEverything() const { return NothingLeft() && scheduledForRestart.empty(); }
    // Nothing stays but what the next start deletes.
    bool NothingLeft() const { return failures.empty() && leftInUse.empty() && notListed.empty(); }
};

class KeptForLast;
class LazyParkingFolder;

// One removal of a Folder or a Link, step by step. Nothing is deleted before the first ForceDeleteFile: then
// the install folder is judged once more where it was judged, and when it has been moved away meanwhile it is
// no longer what was judged, and nothing in it is touched. Movable, not copyable; owns the listing's
// handles until RemoveFolders.
class FolderRemoval {
public:
    // The files listed, each to be handed to ForceDeleteFile once, in order.
    size_t FileCount() const { return m_report.filesListed; }

    // Deletes listed file index, or settles it as in use or failed; the file kept for last is only marked.
    void ForceDeleteFile(size_t index);

    // After the files: the listed folders, deepest first, the install folder last, or the link at its place.
    // The file kept for last and its folders are handed to it, still held; every other handle is closed.
    FolderRemovalReport RemoveFolders();

private:
    friend FolderRemoval ListFolderTree(InstallFolder& folder, LazyParkingFolder* parking, KeptForLast* last);
    FolderRemoval() = default;
    bool StillWhereJudged();

    std::wstring m_linkPath;  // for a Link: where it stands; empty for anything else
    std::optional<InstallListing> m_listing;
    LazyParkingFolder* m_parking = nullptr;
    KeptForLast* m_last = nullptr;
    size_t m_kept = static_cast<size_t>(-1);
    enum class Judged { NotYet, InPlace, MovedAway } m_judged = Judged::NotYet;
    FolderRemovalReport m_report;
};

// Starts the removal of a Folder: lists its tree, holding every folder of it (install_listing.h); a Link, or a
// Gone folder, lists nothing. A Refused or Unreachable one lists nothing and removes nothing (Unreachable
// reports its error). parking may be null: then entries in use are scheduled where they are, or left. last,
// when given, names a file that is left with its folders where it is found, held, for its own stage
// (kept_for_last.h).
FolderRemoval ListFolderTree(InstallFolder& folder, LazyParkingFolder* parking = nullptr, KeptForLast* last = nullptr);

// Every step at once, where nobody watches the progress.
FolderRemovalReport RemoveInstallFolder(InstallFolder& folder, LazyParkingFolder* parking = nullptr,
                                        KeptForLast* last = nullptr);

// The same policy for what the stage of the file kept for last holds: one listed file deleted through its held
// folder, by one call (the handle left open in inUse when the file is in use) ...
Status DeleteListedFile(const InstallListing& listing, size_t file, ScopedHandle& inUse);
// ... settled as its deletion went (counted, waiting for the restart, or reported) ...
void SettleListedFile(InstallListing& listing, size_t file, const Status& status, HANDLE inUse,
                      LazyParkingFolder* parking, FolderRemovalReport& report);
// ... and the listed folders, deepest first: those that hold the file kept for last, or all others.
enum class FolderPass { AllButKept, HoldingKept };
void RemoveListedFolders(InstallListing& listing, FolderPass pass, LazyParkingFolder* parking,
                         FolderRemovalReport& report);

}  // namespace derovavuruv
