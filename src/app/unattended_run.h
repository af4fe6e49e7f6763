// The two processes of an uninstall as start-up runs them, with the switches for unattended use
// (unattended_options.h). Each returns the exit code the process ends with.
#pragma once

#include "app/portable/unattended_options.h"

class CWinApp;

namespace derovavuruv {

// Relocation mode: one uninstall at a time, the copy started with the switches handed on, and, when the
// caller asked to wait, the outcome awaited. Without switches it ends at once, as it always has.
int RunFirstProcess(const wchar_t* productKey, const UnattendedOptions& options);

// Run mode: the main dialog, or in silent mode the removal without any window, then the outcome told to a
// waiting first process.
int RunCopy(CWinApp& app, const wchar_t* productKey, const UnattendedOptions& options);

}  // namespace derovavuruv
