#include "framework/win_app.h"

namespace {
CWinApp* g_application = nullptr;

// The command line without the program's own path, as the restart manager wants it.
const wchar_t* ArgumentsOf(const wchar_t* commandLine)
{
    const wchar_t* p = commandLine;
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            ++p;
        if (*p)
            ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            ++p;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}
}  // namespace

CWinApp::CWinApp()
{
    g_application = this;
}

CWinApp::~CWinApp()
{
    if (g_application == this)
        g_application = nullptr;
}

BOOL CWinApp::InitInstance()
{
    if (m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART)
        RegisterApplicationRestart(ArgumentsOf(GetCommandLineW()), 0);
    return TRUE;
}

CWinApp* AfxGetApp()
{
    return g_application;
}

int AfxWinMain()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    // No message loop follows: the program ends when InitInstance returns, whatever it returned.
    app->InitInstance();
    return app->ExitInstance();
}
