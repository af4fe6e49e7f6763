// CWinApp: the application object. The program defines exactly one static instance; AfxWinMain, called from
// the executable's entry point, runs its InitInstance and ends the process when it returns.
//
// Conventions: constructed during static initialisation, used on the main thread only. There is no
// application message loop: a program whose InitInstance returns FALSE ends right away, as this one does.
#pragma once

#include <windows.h>

class CWnd;

// The one restart-manager option the program uses: restart after a crash or an update.
constexpr DWORD AFX_RESTART_MANAGER_SUPPORT_RESTART = 0x01;

class CWinApp {
public:
    explicit CWinApp(const wchar_t* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Base initialisation: registers the process for restart when m_dwRestartManagerSupportFlags asks.
    virtual BOOL InitInstance();
    virtual int ExitInstance() { return m_nExitCode; }
    // The program keeps no settings; the key is only remembered.
    void SetRegistryKey(const wchar_t* key) { m_registryKey = key; }

    CWnd* m_pMainWnd = nullptr;
    DWORD m_dwRestartManagerSupportFlags = 0;

protected:
    int m_nExitCode = 0;

private:
    const wchar_t* m_registryKey = nullptr;
};

CWinApp* AfxGetApp();
int AfxWinMain();

// Kept for the start-up sequence; the program hosts no ActiveX controls, so nothing needs enabling.
inline void AfxEnableControlContainer() {}

// The shell manager serves shell-namespace controls, which the program does not use; it exists for the
// start-up sequence and holds nothing.
class CShellManager {
public:
    CShellManager() = default;
    CShellManager(const CShellManager&) = delete;
    CShellManager& operator=(const CShellManager&) = delete;
};
