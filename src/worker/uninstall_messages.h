// The private messages by which the uninstall worker and the dialog's own buttons drive the main dialog.
// All are posted (never sent) to the main dialog's window, so that the worker never waits on the dialog.
#pragma once

#include <windows.h>

namespace derovavuruv {

// wParam: one of the UNINSTALL_* states below; lParam: with a final state from the worker, its run's
// UninstallOutcome (worker/portable/uninstall_outcome.h), which says what message the dialog shows; else 0.
constexpr UINT WM_UNINSTALL_STATE = WM_USER + 1;
// Closes the dialog as its cancel button does; for whoever drives the window from outside.
constexpr UINT WM_UNINSTALL_CLOSE = WM_USER + 100;
// wParam 1, lParam 1: starts one worker thread.
constexpr UINT WM_UNINSTALL_START = WM_USER + 101;
// wParam: files handled so far; lParam: files listed. The last one of a run is (100, 100).
constexpr UINT WM_UNINSTALL_PROGRESS = WM_USER + 102;

// States carried by WM_UNINSTALL_STATE. A failed run goes back to the asking state.
constexpr int UNINSTALL_FAILED = 0;
constexpr int UNINSTALL_RUNNING = 1;
constexpr int UNINSTALL_SUCCEEDED = 2;

}  // namespace derovavuruv
