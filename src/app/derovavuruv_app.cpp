#include "app/derovavuruv_app.h"

#include "app/copy_process.h"
#include "app/first_process.h"
#include "app/portable/command_line.h"

namespace derovavuruv {

// Not registered for a restart after a crash or an update: the system would start the copy again with the
// command line it had, whose handed handles mean nothing in a new process, and that copy, knowing no started
// uninstaller, could only show a window that ends with "no install record". The uninstaller the record names is
// what starts a removal again.
CDeRovavuruvApp::CDeRovavuruvApp() = default;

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
