#include "app/derovavuruv_app.h"

#include "app/copy_process.h"
#include "app/first_process.h"
#include "app/portable/command_line.h"

namespace derovavuruv {

CDeRovavuruvApp::CDeRovavuruvApp()
{
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
}

BOOL CDeRovavuruvApp::InitInstance()
{
    // Before anything can load a DLL: only System32 is searched, never the folder we run from, which for
    // the copy is a folder inside a temporary folder.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // No "insert a disk" or "file not found" box from the system: a silent run has nobody to close it, and
    // the copy inherits the mode.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    // The switches for unattended use; without them both processes behave as they always have.
    const UnattendedOptions options = ParseUnattendedOptions(GetCommandLineW());
    if (CommandLineHasRunBin(GetCommandLineW()))
        m_nExitCode = RunCopy(*this, options);
    else
        m_nExitCode = RunFirstProcess(options);
    return FALSE;
}

}  // namespace derovavuruv
