// The run's check for other programs that hold the install (holding_programs.h), made after the launcher and the
// game were found not running and before the first entry goes: the person learns which programs to close while
// the install is still whole, rather than from a half-removed launcher.
#pragma once

#include "engine/install_folder.h"
#include "worker/uninstall_run.h"

#include <windows.h>

namespace derovavuruv {

// Logs each program holding the install (its process ID and the file that ties it to the install) and tells
// whether the run stops there, nothing removed (the outcome is then Busy). With a window (dialogWindow set, /WAIT
// included) it stops the first time it meets them, and the message names them (HoldingNotice); a later run that
// meets no other goes on, their files handled as files in use are. Without a window it goes on only where their
// files can wait for the restart in the safe place (the copy's private folder there), and stops elsewhere.
bool StopsForHoldingPrograms(const InstallFolder& folder, HWND dialogWindow, const UninstallServices& services);

}  // namespace derovavuruv
