// Whether the launcher or the game is running, judged by identity: a running process's image is the very file
// (volume and file ID) that the record names, so that any spelling of the record (a trailing backslash, short
// names, a junction or a substituted drive on the way, other case) finds it and no other file is taken for it.
// Used by the thread that runs the removal, before it removes anything.
#pragma once

#include "engine/install_folder.h"
#include "platform/scoped_handle.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

// Opens the recorded program for reading its identity. Where its path lies below the recorded install location
// and the install folder is held, it is opened through that folder name by name, a link opened as the link:
// the file that the removal would reach, whatever the path leads to by now. Elsewhere (a launcher outside the
// install folder, a folder that is not held) it is opened by its path, links followed. Empty when it is not
// there: a program that does not exist cannot be running.
ScopedHandle OpenRecordedProgram(const InstallFolder& folder, const std::wstring& installLocation,
                                 const std::wstring& programPath);

// True when some running process was started from the file the handle is open on. A process whose image file
// cannot be opened (the system's own processes, which have none; one that ended meanwhile; one that hides its
// image from us) is passed over: such a process cannot be told from any other, and counting it as the
// program would stop every uninstall. False, too, when the process list cannot be taken.
bool IsProgramRunning(HANDLE program);

}  // namespace derovavuruv
