// Where the uninstaller that the user or a tool started lies, as the copy it relocated itself to learns it. The
// first process hands its copy a handle on its own executable file, inherited by the copy alone, and tells it
// the handle's value; a path on the command line could name any folder, a handle names the very file. The copy
// takes that file for the started uninstaller only when it is a file on a disk that holds the very bytes of its
// own image without being that image. Nothing else counts: a copy started any other way knows no started
// uninstaller, and so no folder it may remove.
#pragma once

#include "framework/scoped_handle.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

// The process that started this one, if it is still the same process (its ID not reused since); opened for
// waiting on it and asking for its image.
ScopedHandle OpenParentProcess();

struct StartedUninstaller {
    // The real path (verbatim) of the started uninstaller, and of the folder it lies in; empty when it is not known.
    std::wstring path;
    std::wstring folder;
    // Why it is not known, for the log; empty when it is.
    std::wstring refusal;
};

// Judges the handle value the copy was told (0 when it was told none). Called before the copy opens anything
// itself, so that the value cannot name a handle of the copy's own making. The handle is closed once it has
// been accepted; a handle that is not what it should be is left alone, since it may be nobody's or another's.
StartedUninstaller IdentifyStartedUninstaller(HANDLE starter);

}  // namespace derovavuruv
