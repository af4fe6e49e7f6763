#include "worker/uninstall_worker.h"

namespace derovavuruv {

// The removal itself is not wired in yet: a start request leaves the dialog in its asking state.
void StartUninstallWorker(CDeRovavuruvDlg* /*pDlg*/) {}

}  // namespace derovavuruv
