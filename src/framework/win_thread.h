// CWinThread and AfxBeginThread: a worker thread that runs one function.
//
// Conventions: AfxBeginThread returns the thread object. With m_bAutoDelete TRUE (the default) the object
// deletes itself, and closes its handle, when the thread function has returned; the caller must not keep
// the pointer past that. With m_bAutoDelete FALSE the creator owns the object, may wait on m_hThread and
// deletes it, also while the thread still runs (that only closes the handle). To choose, create the
// thread suspended, set the flag, then ResumeThread. The running thread never touches an object it does
// not delete: it reads what it needs at its start. The thread function must not let a C++ exception
// escape (the program is built without them).
//
// JoinableThread: the one owner of a thread that must not outlive it. It starts the thread as AfxBeginThread
// does, owns the CWinThread (not auto-deleting), and waits for the thread as it is destroyed or
// started again, so that no thread of its runs on past the object that started it. Used by the thread that
// holds it; the thread it runs never touches it.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/scoped_handle.h"
#include "platform/status.h"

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
    friend class JoinableThread;
    CWinThread() = default;
    // A suspended thread of proc(parameter), owned by the caller until its first ResumeThread decides.
    static derovavuruv::Status BeginSuspended(AFX_THREADPROC proc, LPVOID parameter, int priority, UINT stackSize,
                                              LPSECURITY_ATTRIBUTES security, std::unique_ptr<CWinThread>& thread);
    static unsigned __stdcall Entry(void* startup);

    ScopedHandle m_thread;
    // The start block, the thread's own, until the first ResumeThread hands it over.
    Startup* m_pStartup = nullptr;
};

// nullptr when the thread cannot be created.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);

class JoinableThread {
public:
    JoinableThread() = default;
    // Waits for the thread, however long it runs.
    ~JoinableThread() { Join(); }
    JoinableThread(const JoinableThread&) = delete;
    JoinableThread& operator=(const JoinableThread&) = delete;

    // Waits for the thread held so far, then runs proc(parameter) on a new one at once. On failure none runs
    // and parameter stays the caller's.
    derovavuruv::Status Start(AFX_THREADPROC proc, LPVOID parameter);
    // True when no thread was started or the latest one has ended within milliseconds.
    bool Wait(DWORD milliseconds) const;
    bool HasEnded() const { return Wait(0); }
    // Waits for the thread and lets go of it.
    void Join();

private:
    std::unique_ptr<CWinThread> m_thread;
};
