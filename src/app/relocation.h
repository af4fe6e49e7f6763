// Relocation mode: copy the running executable to the private folder under %TEMP% and start the copy with
// the run switch, so that nothing runs from the install folder while it is being removed.
#pragma once

#include "framework/scoped_handle.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

struct PrivateLocation;

struct RelocationTiming {
    // Attempts to remove an old copy, and to make the new one, before giving up.
    int attempts = 21;
    DWORD retryDelayMs = 100;
};

// The started copy's process, empty when nothing was started. Where the private folder cannot be had or its
// old copy cannot be replaced, the copy goes to a fresh folder beside it (private_folder.h). Every failure ends
// silently: the user sees nothing either way. switches follow the run switch on the copy's command line (unattended_options.h): none
// for an interactive start, so that its command line stays exactly "<copy>" -runbin.
ScopedHandle RelocateAndStartCopy(const std::wstring& switches = std::wstring(), const RelocationTiming& timing = RelocationTiming());

// The steps after the private folder is held (private_folder.h), each result held until the copy has started.
// An old "~un.bin" is removed through a handle on it and the running executable written in its place; the new
// copy comes back open for reading, shared for reading only, so that nobody can rewrite, rename or delete it.
ScopedHandle WriteHeldCopy(const PrivateLocation& location, const RelocationTiming& timing);
// Starts copyPath with the run switch in folder, suspended, handing it this process's own executable file
// (handed_starter.h), and lets it run only when the image the system started is the held file; otherwise ends
// it before any of its code has run.
ScopedHandle StartHeldCopy(const std::wstring& copyPath, const std::wstring& folder, HANDLE heldCopy,
                           const std::wstring& switches = std::wstring());

}  // namespace derovavuruv
