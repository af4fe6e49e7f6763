// CWinApp: the application object. The program defines exactly one static instance; AfxWinMain, called from
// the executable's entry point, runs its InitInstance and ends the process when it returns.
//
// Conventions: constructed during static initialisation, used on the main thread only. There is no
// application message loop: a program whose InitInstance returns FALSE ends right away, as this one does.
#pragma once

#include <windows.h>

// The one restart-manager option the program uses: restart after a crash or an update.
constexpr DWORD AFX_RESTART_MANAGER_SUPPORT_RESTART = 0x01;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Base initialisation: registers the process for restart when m_dwRestartManagerSupportFlags asks.
    virtual BOOL InitInstance();
    virtual int ExitInstance() { return m_nExitCode; }

    DWORD m_dwRestartManagerSupportFlags = 0;

protected:
    int m_nExitCode = 0;
};

CWinApp* AfxGetApp();
int AfxWinMain();
