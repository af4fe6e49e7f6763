// What one process of an uninstall shares across its run: the log, the caller that waits for the outcome (if
// any), the outcome of its runs and the one end of the whole. Made by start-up before the first worker and kept
// (shared) by each worker until it ends, so that a worker never outlives what it writes to.
#pragma once

#include "worker/holding_notice.h"
#include "worker/portable/uninstall_outcome.h"
#include "worker/started_uninstaller.h"
#include "worker/uninstall_log.h"
#include "worker/waiting_caller.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace derovavuruv {

class UninstallSession {
public:
    UninstallLog log;
    // Null when nobody waits for the outcome.
    std::unique_ptr<WaitingCaller> caller;
    // The uninstaller that started this copy, judged at the copy's start from the file the first process handed
    // it (IdentifyStartedUninstaller) and proven by the first run that checks the install folder; not known,
    // and then nothing is removed, when the copy was handed nothing fit.
    StartedUninstaller startedUninstaller;
    // The programs holding the install that the window has named, across the runs of this process.
    HoldingNotice holding;

    // The outcome of the latest run; a run that stopped at a check is replaced by the next one.
    void Settle(UninstallOutcome outcome) { m_outcome.store(static_cast<int>(outcome)); }
    // The process's outcome: the latest run's, or `otherwise` when no run has ended yet.
    UninstallOutcome Outcome(UninstallOutcome otherwise) const
    {
        const int outcome = m_outcome.load();
        return outcome < 0 ? otherwise : static_cast<UninstallOutcome>(outcome);
    }
    bool RemovalRan() const { return RanToEnd(Outcome(UninstallOutcome::UserClosed)); }

    // A window of the run could not be created (the main dialog, or the message why a run stopped): nobody saw
    // it, so the process ends as a failure, never as closed by the user.
    void NoteWindowFailed() { m_windowFailed.store(true); }
    bool WindowFailed() const { return m_windowFailed.load(); }

    // The outcome is final: a removal's last step is done. Its exit code is fixed here, once, and a waiting
    // caller is told it at once, so that the caller is not held up by what follows (the farewell, the deletion
    // of its own moved executable). Later calls, and End, keep what the first fixed. Any thread.
    int Finish(UninstallOutcome outcome) { return Fix(outcome, true).exitCode; }
    // The one end of the process's run: the outcome fixed (unless a removal finished already) and told to a
    // waiting caller, its exit code logged and the run's event written (ReportRunEnded). The exit code the
    // process ends with. Called once, by the thread that ends the process.
    int End(UninstallOutcome outcome);

private:
    struct Ending {
        UninstallOutcome outcome;
        int exitCode;
    };
    Ending Fix(UninstallOutcome outcome, bool toldEarly);

    std::atomic<int> m_outcome{-1};
    std::atomic<bool> m_windowFailed{false};
    std::mutex m_endLock;
    std::optional<Ending> m_ending;
};

}  // namespace derovavuruv
