#include "app/run_main_dialog.h"

#include "ui/derovavuruv_dlg.h"

namespace derovavuruv {

void RunMainDialog(const std::shared_ptr<UninstallSession>& session)
{
    CDeRovavuruvDlg dlg;
    dlg.m_pSession = session;
    // Every way of closing the dialog ends the program alike; the result tells nothing more.
    dlg.DoModal();
}

}  // namespace derovavuruv
