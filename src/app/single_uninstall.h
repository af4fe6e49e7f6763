// One uninstall at a time on the machine: a second uninstaller started while one runs, in any mode, ends with
// "busy" and touches nothing.
//
// Two mutexes, one for first processes and one for copies, because a mutex belongs to the thread that holds it
// and cannot be handed from the first process to the copy. A first process takes its own and finds the copies'
// free; a copy takes the copies' for its whole run; an interactive first process, which ends at once, stays
// until its copy holds its mutex, so that no other uninstaller can start in between. Abandoned mutexes (a
// process that crashed) count as free.
//
// Nobody below Administrators may take or make these names first, or every uninstall would end "busy" for as
// long as they liked. So they live in a private namespace whose boundary holds the Administrators SID: only a
// token in which that group is enabled can create it, and its access list lets only Administrators and SYSTEM
// open it. A namespace that can be neither made nor opened is a failure to report, never "busy". Where the
// system has no private namespaces (Wine), the names are global ones made with that same access list, and one
// found there already that Administrators or SYSTEM do not own is likewise a failure, not "busy".
//
// Ownership: the object holds what it took until it is destroyed, on the thread that took it.
#pragma once

#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

namespace derovavuruv {

class SingleUninstall {
public:
    enum class Claim { Taken, Busy, Failed };

    // name: the namespace and the mutexes are named after it; the product key (kProductKey), a test's own elsewhere.
    explicit SingleUninstall(const wchar_t* name);
    ~SingleUninstall();
    SingleUninstall(const SingleUninstall&) = delete;
    SingleUninstall& operator=(const SingleUninstall&) = delete;

    // The first process: Busy when another first process or a copy holds its mutex.
    Claim TakeAsFirstProcess();
    // The first process, after starting its copy: returns once the copy holds the copies' mutex, or has
    // ended, or the time is up.
    void WaitUntilCopyHolds(HANDLE copyProcess, DWORD milliseconds);
    // The copy: Busy when another copy holds the copies' mutex for longer than the time.
    Claim TakeAsCopy(DWORD milliseconds);
    // Why a claim Failed: making or opening the namespace or a mutex.
    const Status& Failure() const { return m_failure; }

private:
    bool IsReady() const { return m_firstProcesses.IsValid() && m_copies.IsValid(); }

    HANDLE m_namespace = nullptr;
    ScopedHandle m_firstProcesses;
    ScopedHandle m_copies;
    bool m_holdsFirst = false;
    bool m_holdsCopies = false;
    Status m_failure;
};

}  // namespace derovavuruv
