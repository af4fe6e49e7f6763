// The first process of an unattended uninstall (/S, /WAIT) waits for the outcome and ends with its exit code,
// so that a deployment tool waiting for it learns what happened. Its own executable usually lies in the
// install folder and runs until it is told: the copy removes everything else, then moves that executable out
// of the install folder (into its private folder), finishes, tells the final exit code, waits for the caller
// to end and deletes the moved executable. Where it cannot be moved there (another volume, or no private
// folder), it is held where it is through a handle that deletes it, and goes with its folders once the caller
// has ended, just the same (kept_for_last.h). Where another program holds it, the caller is told after the last
// step all the same, and its executable is what stays.
//
// The channel is an unnamed event and an unnamed 4-byte mapping, made by the first process before it starts the
// copy and handed to the copy by inheritance alone, their handle values told on its command line beside the
// starter (app/portable/command_line.h). Having no names, they cannot be made first, opened or squatted by any
// other program, in any session: no user can make a waiting run fail by taking their names.
//
// Ownership: each end owns its handles. The copy's end may be used from any of its threads; it is told by the
// run's one end alone (UninstallSession), which tells it once.
#pragma once

#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

namespace derovavuruv {

struct MadeChannel;

// The first process's end.
class OutcomeChannel {
public:
    // For this process. No channel when it cannot be made.
    static MadeChannel Create();

    // The two handles the copy is handed: the event set once the code is written, and the mapping that holds it.
    HANDLE Told() const { return m_told.Get(); }
    HANDLE Code() const { return m_mapping.Get(); }

    // Waits until the copy tells the outcome or ends without telling; the exit code to end with: the one told,
    // or 1603 for a copy that ended without telling, whatever its own exit code.
    DWORD WaitForOutcome(HANDLE copyProcess) const;

    ~OutcomeChannel();

private:
    OutcomeChannel() = default;

    ScopedHandle m_told;
    ScopedHandle m_mapping;
    DWORD* m_code = nullptr;
};

struct MadeChannel {
    std::unique_ptr<OutcomeChannel> channel;
    Status status;
};

// The copy's end: the parent process that waits for it.
class WaitingCaller {
public:
    // The channel whose handle values the copy was told (0 when none): taken only when they are the objects a
    // waiting first process hands down (an event not yet set, a mapping that holds the code), and only while the
    // parent that handed them is there. Null otherwise. Called at the copy's start, before it opens anything
    // but what judging the started uninstaller takes, so that the values cannot name handles of its own making.
    static std::unique_ptr<WaitingCaller> Handed(std::uintptr_t told, std::uintptr_t code);
    ~WaitingCaller();

    // The parent's executable in verbatim real form, the file the removal leaves for last.
    const std::wstring& ExecutablePath() const { return m_executable; }
    // The waiting process's ID: this uninstall's own, never a program that holds the install.
    DWORD ProcessId() const;
    // Tells the exit code; the run's end (UninstallSession) tells it once.
    void Tell(DWORD exitCode);
    // True when the parent has ended within the time.
    bool WaitForEnd(DWORD milliseconds) const;

private:
    WaitingCaller() = default;

    ScopedHandle m_process;
    ScopedHandle m_event;
    ScopedHandle m_mapping;
    DWORD* m_code = nullptr;
    std::wstring m_executable;
};

}  // namespace derovavuruv
