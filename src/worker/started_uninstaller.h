// Where the uninstaller that the user or a tool started lies, as the copy it relocated itself to learns it. The
// copy takes nothing for it from its command line or any other text a user could have written: it asks the
// system which process started it (checked to have started before it, so that a reused process ID cannot
// pass) and which file that process was started from, and takes it for a first process of this program only
// when that file holds the very bytes of its own image.
#pragma once

#include "framework/scoped_handle.h"

#include <string>

namespace derovavuruv {

// The process that started this one, if it is still the same process (its ID not reused since); opened for
// waiting on it and asking for its image.
ScopedHandle OpenParentProcess();

// The real path (verbatim) of the started uninstaller, when this process was started by a first process of this
// program; empty otherwise (started directly with the run switch, by another program).
std::wstring StartedUninstallerPath();

// The folder it lies in, from that path; empty for an empty path.
std::wstring FolderOfStartedUninstaller(const std::wstring& startedUninstaller);

// Both in one: the folder of StartedUninstallerPath().
std::wstring StartedUninstallerFolder();

}  // namespace derovavuruv
