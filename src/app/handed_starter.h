// What the first process hands its copy so that the copy knows, from no text anyone could write, which
// uninstaller was started: a handle on the first process's own executable file (the one OpenOwnRunningImage
// holds and proves, platform/process_image.h), inherited by the copy and by no other program, its value told on
// the copy's command line (command_line.h; the copy judges it in worker/started_uninstaller.h). A first process
// that waits for the outcome hands its outcome channel the same way (worker/waiting_caller.h).
//
// Ownership: the handles are the caller's (ScopedHandles); InheritOnly owns its attribute list and refers to the
// handles, which must outlive it. Used by the first process's main thread as it starts its copy.
#pragma once

#include "platform/scoped_handle.h"

#include <windows.h>

#include <vector>

namespace derovavuruv {

// Extended start-up information that lets CreateProcess (inheriting handles, EXTENDED_STARTUPINFO_PRESENT) hand
// these handles down and no other inheritable handle of this process. They are inheritable while the object
// lives, and no longer: a process started later by other means gets nothing.
class InheritOnly {
public:
    explicit InheritOnly(std::vector<HANDLE> handles);
    ~InheritOnly();
    InheritOnly(const InheritOnly&) = delete;
    InheritOnly& operator=(const InheritOnly&) = delete;

    // False when the list could not be made: then nothing may be started with it.
    bool IsReady() const { return m_ready; }
    STARTUPINFOEXW& Startup() { return m_startup; }

private:
    std::vector<HANDLE> m_handles;
    std::vector<HANDLE> m_madeInheritable;
    std::vector<char> m_list;
    STARTUPINFOEXW m_startup{};
    bool m_ready = false;
};

}  // namespace derovavuruv
