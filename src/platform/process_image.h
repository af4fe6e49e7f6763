// A process's executable file, read one way: by the name the system recorded when it mapped the image (links
// already resolved then), and checked through handles, never trusted as a name we hold. The same for this
// process, its parent and any other. No state is shared: any thread may call it.
#pragma once

#include "platform/entry_open.h"
#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

// The name the system recorded for the process's image, in Win32 form, of any length.
Status ImagePathOf(HANDLE process, std::wstring& path);

// The process's image file opened by that name for its attributes only, which takes no part in sharing, so that
// neither a held file nor the mapped image refuses the open.
Opened OpenProcessImage(HANDLE process);

// The process's image opened as OpenProcessImage opens it, but only where its recorded name lies on a local
// drive: an image on a share, on a mapped network drive or named in a form without a drive is never opened
// (opening it would make this process, with its rights, authenticate to whatever host the name leads to); then
// ERROR_BAD_NETPATH. path is the recorded name in every case where it could be read.
Opened OpenLocalProcessImage(HANDLE process, std::wstring& path);

// This process's own executable file, held for reading and shared for reading only, so that while the handle
// lives nobody can rename, replace, write or delete it; and proven to be the very file the system mapped as this
// process's image. The recorded name only finds a candidate: whoever may rename the running file could have put
// another at its name before the open. The proof is the system's, not the name's nor the bytes': the opened file
// is mapped as an image and the system is asked whether that mapping and this process's own are of one file
// (ProveIsOwnImage). A handle is returned only once it is proven.
Opened OpenOwnRunningImage();

// Status{} when the file the handle is open on (FILE_READ_DATA and FILE_EXECUTE) is the one mapped as this
// process's image; ERROR_FILE_INVALID when it is another file, a byte-for-byte copy included; the system's
// reason when the file cannot be mapped as an image at all.
Status ProveIsOwnImage(HANDLE file);

// The real path (verbatim) of the process's image file; empty when it cannot be opened or placed.
std::wstring RealImagePathOf(HANDLE process);

// The process that started this one, if it is still the same process (its ID not reused since): opened for
// waiting on it and asking for its image.
Opened OpenParentProcess();

}  // namespace derovavuruv
