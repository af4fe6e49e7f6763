// The log of one uninstall for administrators (/LOG=<path>): UTF-8 lines, each with the local time and the
// process that wrote it. Both processes of an uninstall append to the same file, the first process with what
// it did before handing over, the copy with the rest; neither keeps the other out. Without a path nothing is
// written and every call costs nothing.
//
// We run elevated and the path is the caller's, so the log is written only where it was asked, as a plain
// file: its folder is opened first and must really be the folder asked for (no link or junction anywhere on
// the way); the name is then opened inside that held folder without following a link there; and the file
// opened must be a disk file with one name whose real path is the one asked for, outside the install folder.
// Anything else is refused before a byte is written: nothing is created through a link elsewhere, and no file
// of the system is appended to through a link or another name of it.
//
// Ownership: the object owns its file handle. Any thread may write a line; each line is one append.
#pragma once

#include "platform/status.h"
#include "platform/scoped_handle.h"
#include "worker/portable/uninstall_outcome.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

class UninstallLog {
public:
    UninstallLog() = default;
    // Opens path for appending, creating the file if needed, as described above. refusedFolder is the real
    // path of the install folder (verbatim, as read from a handle), inside which no log is written; empty for
    // none. A log that is refused or cannot be opened writes nothing, and Refusal() tells why.
    UninstallLog(const std::wstring& path, const std::wstring& refusedFolder);

    bool IsOpen() const { return m_file.IsValid(); }
    // Why the asked log is not written; empty when it is open or none was asked.
    const std::wstring& Refusal() const { return m_refusal; }
    void Line(const std::wstring& text) const;
    // "<what>: <path>: error <code> (<the system's text for it>)"
    void Failure(const std::wstring& what, const std::wstring& path, DWORD error) const;
    // The same, with the NTSTATUS appended where the status holds one: ", NTSTATUS 0xC0000022".
    void Failure(const std::wstring& what, const std::wstring& path, const Status& status) const;

private:
    ScopedHandle m_file;
    std::wstring m_refusal;
};

// The system's text for a Win32 error, without the line end.
std::wstring SystemErrorText(DWORD error);

// "error <code> (<the system's text for it>)", with ", NTSTATUS 0x..." where the status holds one.
std::wstring StatusText(const Status& status);

// Tells administrators that the log asked for was not written, and why: a warning in the Windows Application
// event log (source kEventSource), where a refusal is seen whatever the log's path was, and where tools that
// collect the logs of many computers find it.
inline constexpr wchar_t kEventSource[] = L"Brisklane Uninstaller";
Status ReportRefusedLog(const std::wstring& path, const std::wstring& reason);

// The one event of a run, written where the run ends, whatever it was started with: event ID kRunEndedEvent under
// kEventSource, with four strings, in this order, for tools that read them by position: the product, the
// uninstaller's version, the outcome in words (UninstallOutcomeName) and the exit code. Information for a
// removal (also one that waits for the restart) and for a window closed without removing; a warning for a run
// that found nothing to remove or stopped because something ran; an error for 1603.
inline constexpr WORD kRunEndedEvent = 2;
// exitCode is the one the run's end fixed for the outcome (UninstallSession), never worked out again here.
Status ReportRunEnded(const std::wstring& version, UninstallOutcome outcome, int exitCode);

}  // namespace derovavuruv
