// Relocation mode: copy the running executable to a private folder made for it and start the copy with
// the run switch, so that nothing runs from the install folder while it is being removed.
#pragma once

#include "platform/scoped_handle.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

struct PrivateLocation;

// The started copy's process, empty when nothing was started. The copy goes to a private folder made for this run
// (private_folder.h), in the first place where one can be made. Every failure ends silently: the user sees
// nothing either way. switches follow the run switch on the copy's command line (unattended_options.h): none
// for an interactive start, so that its command line stays "<copy>" -runbin -starter:<handle>.
ScopedHandle RelocateAndStartCopy(const std::wstring& switches = std::wstring());

// The step after the private folder is made and held: the running executable written there as "~un.bin", and
// the copy handed back open for reading, shared for reading only, so that nobody can rewrite, rename or delete
// it. From its creation on a handle of ours refuses its renaming and deletion, and it is handed back only as
// the bytes written. Empty on any failure.
ScopedHandle WriteHeldCopy(const PrivateLocation& location);
// Starts copyPath with the run switch in folder, suspended, handing it this process's own executable file
// (handed_starter.h), and lets it run only when the image the system started is the held file; otherwise ends
// it before any of its code has run.
ScopedHandle StartHeldCopy(const std::wstring& copyPath, const std::wstring& folder, HANDLE heldCopy,
                           const std::wstring& switches = std::wstring());

}  // namespace derovavuruv
