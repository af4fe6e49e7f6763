// Removal of the held install folder: everything below it and the folder itself, and nothing else.
//
// How it stays inside: the folders are listed from the held install folder down, each one opened without
// following a link, checked to be exactly where the listing found it (its real path, read from its handle)
// and held without delete sharing until it is removed, so that no folder of the tree can be renamed or
// replaced by a link while the removal runs. Each file and link is opened the same way, checked from that
// handle to lie in its held folder, and deleted through that handle. A link is removed as a link and never
// entered; an entry whose handle leads anywhere else is left alone and reported.
//
// Order, as the dialog shows it: the listing first (nothing is deleted before it ends); then every file in
// the order found, a folder's content before its parent's next entry; then the folders, deepest first, the
// install folder last. Entries in use are scheduled for deletion at the next restart, their folders after
// them, deepest first.
//
// Runs on the worker thread; the callbacks run there too.
#pragma once

#include "engine/install_folder.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace derovavuruv {

// The Win32 error ERROR_REPARSE_POINT_ENCOUNTERED (not in every SDK's headers): a path led elsewhere than
// where the listing found it, and the entry was left alone.
constexpr DWORD kErrorLedElsewhere = 4395;

// One entry that could not be removed now: why (the Win32 error, or kErrorLedElsewhere) and where (verbatim).
struct RemovalFailure {
    std::wstring path;
    DWORD error = 0;
};

struct FolderRemovalReport {
    size_t filesListed = 0;
    size_t filesRemoved = 0;
    size_t foldersRemoved = 0;  // the install folder included
    size_t linksRemoved = 0;    // links inside, and a link standing at the install folder's place
    std::vector<RemovalFailure> failures;             // in the order they happened
    std::vector<RemovalFailure> scheduledForRestart;  // in use now, in the order scheduled

    bool RemovedEverything() const { return failures.empty() && scheduledForRestart.empty(); }
};

struct FolderRemovalCallbacks {
    // After the listing, before anything is deleted; the number of files listed.
    std::function<void(size_t files)> listed;
    // After each listed file, whether or not it could be deleted: files handled, files listed.
    std::function<void(size_t handled, size_t files)> fileHandled;
    // After the last file, before the folders (and a link at the install folder's place) are removed.
    std::function<void()> filesDone;

    // A file to remove last, in verbatim real form: the executable of a caller that waits for the outcome,
    // in use until that caller ends. It and the folders that hold it are left until everything else is
    // done; then beforeLastFile runs (with the report so far) and returns once the file may go, and the file
    // is deleted (retried briefly; at the next restart if it stays in use), its folders after it.
    std::wstring lastFile;
    std::function<void(const FolderRemovalReport& everythingElse)> beforeLastFile;
};

// Removes a Folder or a Link as described above; a Missing folder gives an empty listing and no removal. A
// Refused folder removes nothing and calls nothing. The folder's handle is closed afterwards.
FolderRemovalReport RemoveInstallFolder(InstallFolder& folder, const FolderRemovalCallbacks& callbacks);

// Deletes the file called name directly inside a held Folder (the shortcut the launcher put there), through a
// checked handle. 0 when it is gone or was never there, else the Win32 error; nothing for other states.
DWORD DeleteEntryOfInstallFolder(const InstallFolder& folder, const std::wstring& name);

// The same inside any other folder, such as the user's desktop: the folder is taken where it really is (it may
// be redirected), the entry itself is never followed, and only a file directly inside it is deleted.
DWORD DeleteEntryInFolder(const std::wstring& folderPath, const std::wstring& name);

}  // namespace derovavuruv
