// Entries reached through the handle of the folder that holds them, never through a path: a child is opened by
// its single name relative to its held parent (OpenEntry with the folder as root, without following a link
// standing at that name), listed, renamed and deleted through handles. While a folder is held without delete
// sharing nobody can rename it or put a link in its place, so whatever is opened through it lies inside it,
// whatever happens above it. Used by the thread that removes (the worker, or the copy's main thread in a silent
// run), and by the app as it relocates itself.
#pragma once

#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <functional>
#include <string>

namespace derovavuruv {

// A link standing at a name is opened as the link under FILE_OPEN_REPARSE_POINT, as Windows does. Wine does
// not: it opens what a link to a file points to, lists such a link as a plain file, and deletes the target
// through that handle. Where it is false, whatever is opened below a held folder must be checked by its real
// path before it is deleted.
bool SystemOpensLinksThemselves();

// The system's own name of what a handle is open on ("\Device\HarddiskVolume2\Games\x" on Windows,
// "\??\C:\Games\x" under Wine), read in one question; empty when it cannot tell. Cheaper than the real path in
// Win32 form, which takes further questions to find the drive letter.
std::wstring NativeNameOf(HANDLE handle);

// A native name (NativeNameOf an entry) lies below the folder whose native name is folderNativeName.
bool NativeNameLiesBelow(const std::wstring& entryNativeName, const std::wstring& folderNativeName);

// Every entry of the folder the handle is open on, "." and ".." left out, read in large batches: name and
// attributes; refused with the Win32 error that stopped the listing. It is read through a second handle reopened
// from this one (the same folder, whatever its path leads to by now) and closed at the end, so that what a
// system keeps for a listing goes with it rather than staying as long as the folder is held (Wine keeps every
// name it listed).
Status ListEntries(HANDLE folder,
                   const std::function<void(const wchar_t* name, size_t length, DWORD attributes)>& each);

// What the handle is open on is a link (a reparse point: a symlink, a junction, a mount point).
bool IsLink(HANDLE entry);
// A real folder, not a link to one.
bool IsRealFolder(HANDLE entry);

// Volume and file index: the same pair means the same file, whatever names led to it.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity& other) const
    {
        return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
    }
};
Status ReadIdentity(HANDLE entry, FileIdentity& identity);

// The held entry is still the one standing at path (verbatim): opened there again without following a link, it
// is the same file. A held folder cannot be renamed, but one above it can, and some systems then still report
// the held one's old path.
bool IsStillAt(HANDLE held, const std::wstring& path);

// Renames what the handle is open on (with DELETE access) to name inside the folder whose real path is
// folderRealPath (verbatim, "\\?\C:\..."); the caller holds that folder, so that the path cannot lead
// elsewhere. (Wine refuses a target named relative to a folder's handle.) Refused with ERROR_ALREADY_EXISTS, or
// ERROR_NOT_SAME_DEVICE for another volume, among others.
Status RenameIntoFolder(HANDLE entry, const std::wstring& folderRealPath, const std::wstring& name);

}  // namespace derovavuruv
