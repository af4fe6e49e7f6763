// Removal of the held install folder: everything below it and the folder itself, and nothing else.
//
// How it stays inside: the folders are listed from the held install folder down, each one opened by its single
// name relative to its held parent without following a link there, and held without delete sharing until it
// is removed, so that no folder of the tree can be renamed or replaced by a link while the removal runs. Each
// file and link is opened the same way and deleted through that handle. Where the system follows a link even
// so (Wine), each handle's native name is first checked to lie below the install folder. A link is removed as
// a link and never entered; an entry whose handle leads anywhere else is left alone and reported.
//
// Order, as the dialog shows it: the listing first (nothing is deleted before it ends); then every file in
// the order found, a folder's content before its parent's next entry; then the folders, deepest first, the
// install folder last; a file kept for last (see KeptForLast) and its folders after everything else.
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

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace derovavuruv {

// One entry that could not be removed now: why (the Win32 error, or kErrorLedElsewhere) and where (verbatim);
// for an entry moved to the parking folder, where it waits for the restart.
struct RemovalFailure {
    std::wstring path;
    DWORD error = 0;
    std::wstring movedTo;
};

struct FolderRemovalReport {
    size_t filesListed = 0;
    size_t filesRemoved = 0;
    size_t foldersRemoved = 0;  // the install folder included
    size_t linksRemoved = 0;    // links inside, and a link standing at the install folder's place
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
    // Once everything but the file kept for last (KeptForLast) and its folders is settled, before that file is
    // touched: whether it may go. False leaves it and the folders leading to it where they are. Unset: it goes.
    std::function<bool(const FolderRemovalReport& report)> keptMayGo;
};

class ParkingFolder;

// The uninstaller that was started, which the install record names: it is what a run that is ended before its
// end, or that leaves something, is started from again, and a caller that waits for the outcome runs from it
// until it is told. It and its folders are left for last, and go only where keptMayGo allows; then it is
// deleted if the system allows, or else moved into the parking folder through its handle (its folders go after
// it), to be deleted from there once its program has ended. Where it can be neither, it is settled like any
// entry in use.
struct KeptForLast {
    std::wstring realPath;     // in: its real path in verbatim form
    ScopedHandle moved;        // out: open for deletion, when it was moved
    std::wstring movedTo;      // out: where it was moved
    bool leftInPlace = false;  // out: found, and left where it is because keptMayGo said so
};

// Removes a Folder or a Link as described above; a Gone folder gives an empty listing and no removal. A
// Refused or Unreachable one removes nothing and calls nothing (Unreachable reports its error). The folder's
// handle is closed afterwards. parking may be null: then entries in use are scheduled where they are, or left.
FolderRemovalReport RemoveInstallFolder(InstallFolder& folder, const FolderRemovalCallbacks& callbacks,
                                        ParkingFolder* parking = nullptr, KeptForLast* last = nullptr);

// Deletes the file called name directly inside a held Folder (the shortcut the launcher put there), through a
// checked handle. 0 when it is gone or was never there, else the Win32 error; nothing for other states.
DWORD DeleteEntryOfInstallFolder(const InstallFolder& folder, const std::wstring& name);

// The same inside any other folder, such as the user's desktop: the folder is taken where it really is (it may
// be redirected), the entry itself is never followed, and only a file directly inside it is deleted.
DWORD DeleteEntryInFolder(const std::wstring& folderPath, const std::wstring& name);

}  // namespace derovavuruv
