#include "app/run_main_dialog.h"

#include "app/derovavuruv_app.h"
#include "framework/win_app.h"
#include "ui/derovavuruv_dlg.h"

namespace derovavuruv {

void RunMainDialog(CWinApp& app)
{
    CDeRovavuruvDlg dlg;
    dlg.m_strProductKey = g_strProductKey;
    app.m_pMainWnd = &dlg;
    // Every way of closing the dialog ends the program alike; the result tells nothing more.
    dlg.DoModal();
    // The object is gone when this returns; nothing may reach it through the application afterwards.
    app.m_pMainWnd = nullptr;
}

}  // namespace derovavuruv
