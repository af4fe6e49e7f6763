// CWinThread and AfxBeginThread: a worker thread that runs one function.
//
// Conventions: AfxBeginThread returns the thread object. With m_bAutoDelete TRUE (the default) the object
// deletes itself, and closes its handle, when the thread function has returned; the caller must not keep
// the pointer past that. With m_bAutoDelete FALSE the creator owns the object, may wait on m_hThread and
// deletes it, also while the thread still runs (that only closes the handle). To choose, create the
// thread suspended, set the flag, then ResumeThread. The running thread never touches an object it does
// not delete: it reads what it needs at its start. The thread function must not let a C++ exception
// escape (the program is built without them).
#pragma once

#include <windows.h>

#include "platform/scoped_handle.h"

using AFX_THREADPROC = UINT(__cdecl*)(LPVOID);

class CWinThread {
public:
    ~CWinThread() = default;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Starts a thread made with CREATE_SUSPENDED; m_bAutoDelete counts as it stands at the first call.
    // The previous suspend count, or (DWORD)-1 on failure.
    DWORD ResumeThread();

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;

private:
    struct Startup;
    friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD, LPSECURITY_ATTRIBUTES);
    CWinThread() = default;
    static unsigned __stdcall Entry(void* startup);

    ScopedHandle m_thread;
    // The start block, the thread's own, until the first ResumeThread hands it over.
    Startup* m_pStartup = nullptr;
};

// nullptr when the thread cannot be created.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
