// What both processes of an uninstall do alike at their starts: open the log asked for (/LOG=<path>), and say
// why they did not get to run. Both end through their session's End (worker/uninstall_session.h).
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

}  // namespace derovavuruv
