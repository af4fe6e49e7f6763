// Thread: the owner of one thread that runs one function; the owner joins it.
//
// Conventions: the object owns the thread's handle and waits for the thread to end whenever it lets go of
// it: at its destruction, when it is moved onto, when it starts another and in Join. So a thread never runs
// on past its owner into the end of the process. It can be moved, not copied. The function is moved onto the
// new thread, which owns it and reads nothing of the creator's after its start; it must not let a C++
// exception escape (the program is built without them). The owner is used by one thread at a time.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/scoped_handle.h"

namespace derovavuruv::frame {

class Thread {
public:
    Thread() = default;
    ~Thread() { Join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    Thread(Thread&& other) noexcept = default;
    Thread& operator=(Thread&& other) noexcept;

    // Joins the thread held, then runs body on a new one. False, and nothing started, when the system
    // cannot create a thread.
    bool Start(std::function<void()> body);
    // True when no thread is held or the one held has ended within milliseconds; the owner keeps it.
    bool Wait(DWORD milliseconds) const;
    // Waits for the thread held to end and lets go of it.
    void Join();
    bool Started() const { return m_thread.IsValid(); }

private:
    ScopedHandle m_thread;
};

}  // namespace derovavuruv::frame
