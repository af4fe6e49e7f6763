// What the first process hands its copy so that the copy knows, from no text anyone could write, which
// uninstaller was started: a handle on the first process's own executable file, inherited by the copy and by
// no other program, its value told on the copy's command line (command_line.h; the copy judges it in
// worker/started_uninstaller.h).
//
// Ownership: the handle is the caller's (a ScopedHandle); InheritOnly owns its attribute list and refers to the
// handle, which must outlive it. Used by the first process's main thread as it starts its copy.
#pragma once

#include "platform/scoped_handle.h"

#include <windows.h>

#include <vector>

namespace derovavuruv {

// The running executable's own file, opened for reading, inheritable, and checked to be the very file the system
// started this process from (platform/process_image.h). Shared for reading and deletion: the copy's removal moves the
// started uninstaller out of the install folder at its end, which a handle without delete sharing would stop.
// Empty when it cannot be had.
ScopedHandle OpenOwnImageToHandOn();

// Extended start-up information that lets CreateProcess (inheriting handles, EXTENDED_STARTUPINFO_PRESENT) hand
// the one handle down and no other inheritable handle of this process.
class InheritOnly {
public:
    explicit InheritOnly(HANDLE handle);
    ~InheritOnly();
    InheritOnly(const InheritOnly&) = delete;
    InheritOnly& operator=(const InheritOnly&) = delete;

    // False when the list could not be made: then nothing may be started with it.
    bool IsReady() const { return m_ready; }
    STARTUPINFOEXW& Startup() { return m_startup; }

private:
    HANDLE m_handle;
    std::vector<char> m_list;
    STARTUPINFOEXW m_startup{};
    bool m_ready = false;
};

}  // namespace derovavuruv
