// What a call that can fail tells its caller: the Win32 error, and the native status where the failing call
// gave one, so that the log can name exactly what the system said. Carried unchanged from the call that failed
// up to whoever reports it; a plain value, for any thread.
#pragma once

#include <windows.h>

#include <string>

namespace derovavuruv {

struct Status {
    DWORD error = ERROR_SUCCESS;  // the Win32 error; ERROR_SUCCESS when the call succeeded
    LONG ntStatus = 0;            // the NTSTATUS behind it, when the failing call was a native one; else 0

    bool Ok() const { return error == ERROR_SUCCESS; }

    static Status Win32(DWORD error) { return Status{error, 0}; }
    // The calling thread's last error, read at once after the call that failed; never success, as a failed call
    // that set none would otherwise pass for one.
    static Status LastError();
    // A native call's status, with the Win32 error the system maps it to.
    static Status Native(LONG ntStatus);
};

// An entry that stayed, and why.
struct EntryStatus {
    std::wstring path;
    Status status;
};

}  // namespace derovavuruv
