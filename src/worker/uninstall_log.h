// The log of one uninstall for administrators (/LOG=<path>): UTF-8 lines, each with the local time and the
// process that wrote it. Both processes of an uninstall append to the same file, the first process with what
// it did before handing over, the copy with the rest; neither keeps the other out. Without a path nothing is
// written and every call costs nothing.
//
// Ownership: the object owns its file handle. Any thread may write a line; each line is one append.
#pragma once

#include "framework/scoped_handle.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

class UninstallLog {
public:
    UninstallLog() = default;
    // Opens the file for appending, creating it if needed; a log that cannot be opened writes nothing.
    explicit UninstallLog(const std::wstring& path);

    bool IsOpen() const { return m_file.IsValid(); }
    void Line(const std::wstring& text) const;
    // "<what>: <path>: error <code> (<the system's text for it>)"
    void Failure(const std::wstring& what, const std::wstring& path, DWORD error) const;

private:
    ScopedHandle m_file;
};

}  // namespace derovavuruv
