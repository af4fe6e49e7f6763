// What both processes of an uninstall do alike at their ends: open the log asked for (/LOG=<path>), say why
// they did not get to run, and log the exit code they end with.
#pragma once

#include "app/single_uninstall.h"
#include "worker/portable/uninstall_outcome.h"
#include "worker/uninstall_log.h"

#include <string>

namespace derovavuruv {

// The log asked for, or none; a refused one is reported where administrators look. No log is written inside
// the install folder the record names.
UninstallLog OpenLog(const std::wstring& path);

// The outcome of a process that found another uninstall running, or could not tell.
UninstallOutcome NotTaken(const UninstallLog& log, const SingleUninstall& single, SingleUninstall::Claim claim);

// The exit code of outcome, logged, and the run's one event written (ReportRunEnded): every run ends here once,
// in the copy, or in the first process where no copy took over.
int Ending(const UninstallLog& log, UninstallOutcome outcome);

}  // namespace derovavuruv
