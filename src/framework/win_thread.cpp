#include "framework/win_thread.h"

#include <process.h>

// What the thread needs, in a block of its own, so that it never reads an object its creator may have
// deleted in the meantime.
struct CWinThread::Startup {
    AFX_THREADPROC proc;
    LPVOID parameter;
    // The object to delete when the function has returned; null when the creator owns it.
    CWinThread* autoDelete;
};

unsigned __stdcall CWinThread::Entry(void* startup)
{
    const Startup start = *static_cast<Startup*>(startup);
    delete static_cast<Startup*>(startup);
    const UINT result = start.proc(start.parameter);
    delete start.autoDelete;
    return result;
}

DWORD CWinThread::ResumeThread()
{
    // The thread is still suspended here, so the block is complete before it can read it.
    if (m_pStartup) {
        m_pStartup->autoDelete = m_bAutoDelete ? this : nullptr;
        m_pStartup = nullptr;
    }
    return ::ResumeThread(m_hThread);
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES security)
{
    auto* thread = new CWinThread;
    auto* startup = new CWinThread::Startup{proc, parameter, nullptr};
    // Always created suspended: the start block learns at the first ResumeThread who deletes the object.
    unsigned id = 0;
    const uintptr_t handle = _beginthreadex(security, stackSize, &CWinThread::Entry, startup, CREATE_SUSPENDED, &id);
    if (!handle) {
        delete startup;
        delete thread;
        return nullptr;
    }
    thread->m_thread.Reset(reinterpret_cast<HANDLE>(handle));
    thread->m_hThread = thread->m_thread.Get();
    thread->m_nThreadID = id;
    thread->m_pStartup = startup;
    SetThreadPriority(thread->m_hThread, priority);
    if (!(createFlags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}
