// The copy: the uninstaller started from its private folder with the run switch. It shows the main dialog, or
// in silent mode runs the removal without any window, then tells its outcome to a first process that waits.
#pragma once

#include "app/portable/unattended_options.h"

class CWinApp;

namespace derovavuruv {

// The exit code the process ends with.
int RunCopy(CWinApp& app, const UnattendedOptions& options);

}  // namespace derovavuruv
