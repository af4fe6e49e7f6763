#include "framework/win_thread.h"

#include <process.h>

#include <utility>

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

derovavuruv::Status CWinThread::BeginSuspended(AFX_THREADPROC proc, LPVOID parameter, int priority, UINT stackSize,
                                               LPSECURITY_ATTRIBUTES security, std::unique_ptr<CWinThread>& thread)
{
    std::unique_ptr<CWinThread> made(new CWinThread);
    auto* startup = new Startup{proc, parameter, nullptr};
    // Always created suspended: the start block learns at the first ResumeThread who deletes the object.
    unsigned id = 0;
    const uintptr_t handle = _beginthreadex(security, stackSize, &CWinThread::Entry, startup, CREATE_SUSPENDED, &id);
    if (!handle) {
        const derovavuruv::Status status = derovavuruv::Status::LastError();
        delete startup;
        return status;
    }
    made->m_thread.Reset(reinterpret_cast<HANDLE>(handle));
    made->m_hThread = made->m_thread.Get();
    made->m_nThreadID = id;
    made->m_pStartup = startup;
    SetThreadPriority(made->m_hThread, priority);
    thread = std::move(made);
    return {};
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES security)
{
    std::unique_ptr<CWinThread> thread;
    if (!CWinThread::BeginSuspended(proc, parameter, priority, stackSize, security, thread).Ok())
        return nullptr;
    if (!(createFlags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread.release();
}

derovavuruv::Status JoinableThread::Start(AFX_THREADPROC proc, LPVOID parameter)
{
    Join();
    std::unique_ptr<CWinThread> thread;
    if (const derovavuruv::Status status
        = CWinThread::BeginSuspended(proc, parameter, THREAD_PRIORITY_NORMAL, 0, nullptr, thread);
        !status.Ok())
        return status;
    thread->m_bAutoDelete = FALSE;
    if (thread->ResumeThread() == static_cast<DWORD>(-1)) {
        const derovavuruv::Status status = derovavuruv::Status::LastError();
        // The thread never ran a line: ending it here leaves nothing half done, and parameter was never read;
        // its start block is all that is lost.
        ::TerminateThread(thread->m_hThread, 0);
        return status;
    }
    m_thread = std::move(thread);
    return {};
}

bool JoinableThread::Wait(DWORD milliseconds) const
{
    return !m_thread || ::WaitForSingleObject(m_thread->m_hThread, milliseconds) == WAIT_OBJECT_0;
}

void JoinableThread::Join()
{
    Wait(INFINITE);
    m_thread.reset();
}
