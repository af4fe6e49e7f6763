#include "app/derovavuruv_app.h"

#include "app/portable/command_line.h"
#include "app/relocation.h"
#include "app/restart_cleanup.h"
#include "app/run_main_dialog.h"
#include "engine/portable/product_key.h"

#include <commctrl.h>

#include <memory>

CString g_strProductKey;
bool g_bRunBin = false;

CDeRovavuruvApp::CDeRovavuruvApp() : CWinApp(nullptr)
{
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
}

BOOL CDeRovavuruvApp::InitInstance()
{
    // Before anything can load a DLL: only System32 is searched, never the folder we run from, which for
    // the copy is a folder under the user's %TEMP%.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

    g_strProductKey = derovavuruv::kProductKey;
    if (derovavuruv::CommandLineHasRunBin(GetCommandLineW()))
        g_bRunBin = true;

    if (g_bRunBin)
        RunMode();
    else
        derovavuruv::RelocateAndStartCopy(g_strProductKey);  // nothing waits for the copy: its handle closes here
    return FALSE;
}

void CDeRovavuruvApp::RunMode()
{
    // Before anything else, so that a copy closed at any point still goes at the next restart.
    derovavuruv::ScheduleCopyRemovalAtRestart(g_strProductKey);

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);

    CWinApp::InitInstance();
    AfxEnableControlContainer();
    auto shellManager = std::make_unique<CShellManager>();
    SetRegistryKey(L"应用程序向导生成的本地应用程序");

    derovavuruv::RunMainDialog(*this);
}
