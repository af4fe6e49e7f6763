// The uninstall worker: one thread per start request, which talks back to the dialog only through the
// messages of uninstall_messages.h.
#pragma once

#include <windows.h>

class CDeRovavuruvDlg;

namespace derovavuruv {

// Starts a worker for the dialog and returns at once; nothing waits for the thread.
void StartUninstallWorker(CDeRovavuruvDlg* pDlg);

// The thread's entry: runs RunUninstall and posts the final state, UNINSTALL_SUCCEEDED when the removal ran
// to its end and UNINSTALL_FAILED when it stopped at a check.
UINT __cdecl UninstallThreadProc(LPVOID pParam);

// The worker body; the dialog is used only through its window handle, read once at the start.
int RunUninstall(CDeRovavuruvDlg* pDlg);

}  // namespace derovavuruv
