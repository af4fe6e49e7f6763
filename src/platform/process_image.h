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

// The image file opened to be read (sharing reading and deletion, as the mapped image does): the very file the
// process was started from, or ERROR_FILE_INVALID when the name leads elsewhere by now. inheritable: a started
// process may inherit the handle.
Opened OpenProcessImageForReading(HANDLE process, bool inheritable);

// The real path (verbatim) of the process's image file; empty when it cannot be opened or placed.
std::wstring RealImagePathOf(HANDLE process);

// The process that started this one, if it is still the same process (its ID not reused since): opened for
// waiting on it and asking for its image.
Opened OpenParentProcess();

}  // namespace derovavuruv
