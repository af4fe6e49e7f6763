// One uninstall at a time on the machine: a second uninstaller started while one runs, in any mode, ends with
// "busy" and touches nothing.
//
// Two named mutexes in the global namespace, one for first processes and one for copies, because a mutex
// belongs to the thread that holds it and cannot be handed from the first process to the copy. A first
// process takes its own and finds the copies' free; a copy takes the copies' for its whole run; an
// interactive first process, which ends at once, stays until its copy holds its mutex, so that no other
// uninstaller can start in between. Abandoned mutexes (a process that crashed) count as free.
//
// Ownership: the object holds what it took until it is destroyed, on the thread that took it.
#pragma once

#include "framework/scoped_handle.h"

#include <windows.h>

namespace derovavuruv {

class SingleUninstall {
public:
    explicit SingleUninstall(const wchar_t* productKey);
    ~SingleUninstall();
    SingleUninstall(const SingleUninstall&) = delete;
    SingleUninstall& operator=(const SingleUninstall&) = delete;

    // The first process: false when another first process or a copy holds its mutex.
    bool TakeAsFirstProcess();
    // The first process, after starting its copy: returns once the copy holds the copies' mutex, or has
    // ended, or the time is up.
    void WaitUntilCopyHolds(HANDLE copyProcess, DWORD milliseconds);
    // The copy: false when another copy holds the copies' mutex for longer than the time.
    bool TakeAsCopy(DWORD milliseconds);

private:
    ScopedHandle m_firstProcesses;
    ScopedHandle m_copies;
    bool m_holdsFirst = false;
    bool m_holdsCopies = false;
};

}  // namespace derovavuruv
