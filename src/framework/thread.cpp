/*
 * Runs a function on a new thread and waits for that thread before dropping its handle. Start
 * passes the function by raw pointer to Entry, which frees it after the call.
 */
#include "framework/thread.h"

#include <process.h>

#include <memory>
#include <utility>

namespace derovavuruv::frame {
namespace {

unsigned __stdcall Entry(void* body)
{
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
    (*owned)();
    return 0;
}

}  // namespace

Thread& Thread::operator=(Thread&& other) noexcept
{
    if (this != &other) {
        // Without this join, the move would close the handle of a thread still running.
        Join();
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

bool Thread::Start(std::function<void()> body)
{
    Join();
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    // _beginthreadex rather than CreateThread: the thread uses the C run-time.
    const uintptr_t handle = _beginthreadex(nullptr, 0, &Entry, owned.get(), 0, nullptr);
    // On failure owned still holds the function and frees it on return.
    if (!handle)
        return false;
    // From here the function is the thread's.
    owned.release();
    m_thread.Reset(reinterpret_cast<HANDLE>(handle));
    return true;
}

bool Thread::Wait(DWORD milliseconds) const
{
    return !m_thread.IsValid() || ::WaitForSingleObject(m_thread.Get(), milliseconds) == WAIT_OBJECT_0;
}

// Called from the held thread itself, this would wait forever.
void Thread::Join()
{
    if (!m_thread.IsValid())
        return;
    ::WaitForSingleObject(m_thread.Get(), INFINITE);
    m_thread.Close();
}

}  // namespace derovavuruv::frame
