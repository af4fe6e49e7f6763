#include "app/run_main_dialog.h"

#include "ui/derovavuruv_dlg.h"
#include "ui/window_failure.h"

namespace derovavuruv {

void RunMainDialog(const std::shared_ptr<UninstallSession>& session)
{
    CDeRovavuruvDlg dlg;
    dlg.m_pSession = session;
    // Every way of closing the dialog ends the program alike; the result tells only whether it was shown.
    if (dlg.DoModal() == -1)
        NoteWindowFailure(session.get(), L"the main window", ::GetLastError());
}

}  // namespace derovavuruv
