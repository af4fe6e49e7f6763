#include "app/run_main_dialog.h"

#include "framework/win_app.h"
#include "ui/derovavuruv_dlg.h"

namespace derovavuruv {

void RunMainDialog(CWinApp& app, const wchar_t* productKey, const std::shared_ptr<UninstallSession>& session)
{
    CDeRovavuruvDlg dlg;
    dlg.m_strProductKey = productKey;
    dlg.m_pSession = session;
    app.m_pMainWnd = &dlg;
    // Every way of closing the dialog ends the program alike; the result tells nothing more.
    dlg.DoModal();
    // The object is gone when this returns; nothing may reach it through the application afterwards.
    app.m_pMainWnd = nullptr;
}

}  // namespace derovavuruv
