// Relocation mode: copy the running executable to a private folder made for it and start the copy with
// the run switch, so that nothing runs from the install folder while it is being removed.
#pragma once

#include "platform/scoped_handle.h"

#include <windows.h>

#include <string>
#include <vector>

namespace derovavuruv {

struct PrivateLocation;

// What the copy is handed, by inheritance alone: this process's own executable file as OpenOwnRunningImage holds
// and proves it (platform/process_image.h), and the handles of the outcome channel where this process waits for
// the outcome. switches follow the run switch on the copy's command line (unattended_options.h, and the channel's
// handle switches, command_line.h): none for an interactive start, so that its command line stays
// "<copy>" -runbin -starter:<handle>.
struct CopyHandOver {
    HANDLE ownImage = nullptr;
    std::vector<HANDLE> channel;
    std::wstring switches;
};

// The started copy's process, empty when nothing was started. The copy goes to a private folder made for this run
// (private_folder.h), in the first place where one can be made. Every failure ends silently: the user sees
// nothing either way. The copy is written from handOver.ownImage, never from a name, and the same handle is
// handed to it.
ScopedHandle RelocateAndStartCopy(const CopyHandOver& handOver);

// The step after the private folder is made and held: the running executable (ownImage, read from its start)
// written there as "~un.bin", and
// the copy handed back open for reading, shared for reading only, so that nobody can rewrite, rename or delete
// it. From its creation on a handle of ours refuses its renaming and deletion, and it is handed back only as
// the bytes written. Empty on any failure.
ScopedHandle WriteHeldCopy(const PrivateLocation& location, HANDLE ownImage);
// Starts copyPath with the run switch in folder, suspended, handing it what handOver holds (handed_starter.h),
// and lets it run only when the image the system started is the held file; otherwise ends it before any of its
// code has run.
ScopedHandle StartHeldCopy(const std::wstring& copyPath, const std::wstring& folder, HANDLE heldCopy,
                           const CopyHandOver& handOver);

}  // namespace derovavuruv
