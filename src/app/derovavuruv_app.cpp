#include "app/derovavuruv_app.h"

#include "app/portable/command_line.h"
#include "app/unattended_run.h"
#include "engine/portable/product_key.h"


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
    // No "insert a disk" or "file not found" box from the system: a silent run has nobody to close it, and
    // the copy inherits the mode.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    g_strProductKey = derovavuruv::kProductKey;
    if (derovavuruv::CommandLineHasRunBin(GetCommandLineW()))
        g_bRunBin = true;

    // The switches for unattended use; without them both modes behave as they always have.
    const derovavuruv::UnattendedOptions options = derovavuruv::ParseUnattendedOptions(GetCommandLineW());
    if (g_bRunBin)
        m_nExitCode = derovavuruv::RunCopy(*this, g_strProductKey, options);
    else
        m_nExitCode = derovavuruv::RunFirstProcess(g_strProductKey, options);
    return FALSE;
}
