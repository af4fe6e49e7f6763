// The uninstall worker: one thread per start request, which talks back to the dialog only through the
// messages of uninstall_messages.h.
#pragma once

class CDeRovavuruvDlg;

namespace derovavuruv {

// Starts a worker for the dialog and returns at once; nothing waits for the thread.
void StartUninstallWorker(CDeRovavuruvDlg* pDlg);

}  // namespace derovavuruv
