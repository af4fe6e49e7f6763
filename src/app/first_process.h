// The first process: the uninstaller as the user or a deployment tool started it. It takes the one-uninstall
// claim, relocates itself into a private folder made for the run and starts the copy there (app/copy_process.h)
// with the switches for unattended use handed on (unattended_options.h); without them it ends at once, as it
// always has, and with /S or /WAIT it waits for the copy's outcome and ends with its exit code.
#pragma once

#include "app/portable/unattended_options.h"

namespace derovavuruv {

// The exit code the process ends with.
int RunFirstProcess(const UnattendedOptions& options);

}  // namespace derovavuruv
