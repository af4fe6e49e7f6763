// What the window tells the user of an outcome: the window's own column of the outcome table
// (worker/portable/uninstall_outcome.h). Any thread; no state.
#pragma once

#include "worker/portable/uninstall_outcome.h"

#include <windows.h>

namespace derovavuruv {

// The string ID of the message that tells the user why a run stopped at a check, or that a run which ran to its
// end left something (for the restart, or for a second run); 0 for a clean removal, which the farewell alone
// tells, and for a window closed without removing.
UINT StopMessageOf(UninstallOutcome outcome);

}  // namespace derovavuruv
