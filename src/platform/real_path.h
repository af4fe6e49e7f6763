// Paths as the file system knows them, read back from handles: the one answer to "where is this" that no
// link, short name, case or path swap in the text we started from can disguise.
//
// Every path the removal acts on is verbatim ("\\?\C:\...", "\\?\UNC\server\share\..."): no length limit,
// and names with a trailing dot or space stay reachable. No state is shared: any thread may call it (the
// worker, the copy's main thread in a silent run, the app as it relocates itself).
#pragma once

#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

// The Win32 error ERROR_REPARSE_POINT_ENCOUNTERED (not in every SDK's headers): a path led elsewhere than
// where the listing found it, and the entry was left alone.
constexpr DWORD kErrorLedElsewhere = 4395;

// The handle's real path in verbatim form; empty when the system cannot tell.
std::wstring FinalPathOf(HANDLE handle);

// Where a path really leads, links followed (a link's target, a parent folder moved elsewhere, a redirected
// %TEMP%): the real path in verbatim form of what stands there, or empty when it cannot be opened.
std::wstring RealPathFollowing(const std::wstring& path);

// What stands where a path leads, as the folder that holds it lists it (a link is told from a folder without
// being opened), and where that is for real: the parent's real path, links followed (a games folder moved to
// another disk), and the entry's own name as listed. The path is taken in its absolute form, trailing
// separators dropped (a drive's root keeps its own).
struct StandingEntry {
    bool pathUsable = false;       // the path has an absolute form
    DWORD error = 0;               // why nothing was found or placed there (ERROR_FILE_NOT_FOUND: no entry so named)
    bool parentReachable = false;  // with ERROR_FILE_NOT_FOUND: the parent is a folder that can be reached
    DWORD attributes = 0;          // as listed
    std::wstring realParent;       // verbatim; empty when the entry was not found or its parent not placed
    std::wstring listedName;       // set last: empty whenever the entry could not be found and placed
};
StandingEntry FindStandingEntry(const std::wstring& path);

// Where a handle's file lies: its volume and its path on that volume ("\Games\Brisklane\data"), read from the
// handle. Unlike the full path, the system reports this for paths of any length and for names the plain path
// form cannot hold.
struct FileLocation {
    DWORD volumeSerial = 0;
    std::wstring pathOnVolume;
};
Status ReadLocation(HANDLE handle, FileLocation& location);

// inner lies below outer (not at it) on the same volume.
bool IsStrictlyInside(const FileLocation& inner, const FileLocation& outer);

// A held folder's place: its real path and its location on its volume, read once from its handle.
struct HeldPlace {
    std::wstring realPath;
    FileLocation location;
};
Status ReadPlace(HANDLE folder, HeldPlace& place);

// The entry a handle is open on lies below the held folder, as the handle tells: its real path says so, at the
// cost of one question. Where the system cannot give the real path (Wine beyond MAX_PATH) the entry's
// volume and its path there say so instead, which costs far more under Wine.
bool LiesInside(HANDLE entry, const HeldPlace& folder);

// Ordinal comparison ignoring case, as the file system compares names (all of Unicode, not only A-Z).
bool SamePathText(const std::wstring& a, const std::wstring& b);

// The absolute form of a path as the system reads it (current directory, "\\" runs, trailing dots and
// spaces of names resolved), of any length; empty on failure.
std::wstring FullPathOf(const std::wstring& path);

// "C:\x" gives "\\?\C:\x" and "\\server\share\x" gives "\\?\UNC\server\share\x"; a verbatim path stays.
std::wstring VerbatimPath(const std::wstring& fullPath);

// The entry's real path is exactly realPath (ordinally, ignoring case).
bool IsAt(HANDLE entry, const std::wstring& realPath);

}  // namespace derovavuruv
