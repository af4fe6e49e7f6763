// Relocation mode: copy the running executable to the private folder under %TEMP% and start the copy with
// the run switch, so that nothing runs from the install folder while it is being removed.
#pragma once

#include <windows.h>

#include <vector>

namespace derovavuruv {

struct RelocationTiming {
    // Attempts to remove an old copy, and to make the new one, before giving up.
    int attempts = 21;
    DWORD retryDelayMs = 100;
};

// True when the copy was started. Every failure ends silently: the user sees nothing either way.
bool RelocateAndStartCopy(const wchar_t* productKey, const RelocationTiming& timing = RelocationTiming());

// The private folder as a real folder that only Administrators and SYSTEM may change: a link or file in
// its place is removed (never what a link points to) and a real folder made. False when that fails.
bool PreparePrivateFolder(const wchar_t* folder);

// The folder's protected access list, as PreparePrivateFolder applies it (empty when it cannot be built).
std::vector<BYTE> BuildPrivateFolderAcl();

}  // namespace derovavuruv
