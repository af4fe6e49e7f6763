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
// Runs on the thread that removes (the worker, or the copy's main thread in a silent run); the callbacks run
// there too.
#pragma once

#include "engine/install_folder.h"
#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <cstddef>
#include <functional>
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

    bool RemovedEverything() const { return failures.empty() && scheduledForRestart.empty() && leftInUse.empty(); }
    // Nothing stays but what the next start deletes.
    bool NothingLeft() const { return failures.empty() && leftInUse.empty(); }
};

// Progress, the removal's only callbacks.
struct FolderRemovalCallbacks {
    // After the listing, before anything is deleted; the number of files listed.
    std::function<void(size_t files)> listed;
    // After each listed file, whether or not it could be deleted: files handled, files listed.
    std::function<void(size_t handled, size_t files)> fileHandled;
    // After the last file, before the folders (and a link at the install folder's place) are removed.
    std::function<void()> filesDone;
};

class InstallListing;
class KeptForLast;
class ParkingFolder;

// Removes a Folder or a Link as described above; a Gone folder gives an empty listing and no removal. A
// Refused or Unreachable one removes nothing and calls nothing (Unreachable reports its error). parking may be
// null: then entries in use are scheduled where they are, or left. last, when given, names a file that is
// left with its folders where it is found, held, for its own stage (kept_for_last.h); the folder's handle and
// every other folder's are closed afterwards.
FolderRemovalReport RemoveInstallFolder(InstallFolder& folder, const FolderRemovalCallbacks& callbacks,
                                        ParkingFolder* parking = nullptr, KeptForLast* last = nullptr);

// The same policy for what the stage of the file kept for last holds: one listed file deleted through its held
// folder, by one call (the handle left open in inUse when the file is in use) ...
Status DeleteListedFile(const InstallListing& listing, size_t file, ScopedHandle& inUse);
// ... settled as its deletion went (counted, waiting for the restart, or reported) ...
void SettleListedFile(InstallListing& listing, size_t file, const Status& status, HANDLE inUse, ParkingFolder* parking,
                      FolderRemovalReport& report);
// ... and the listed folders, deepest first: those that hold the file kept for last, or all others.
enum class FolderPass { AllButKept, HoldingKept };
void RemoveListedFolders(InstallListing& listing, FolderPass pass, ParkingFolder* parking, FolderRemovalReport& report);

}  // namespace derovavuruv
