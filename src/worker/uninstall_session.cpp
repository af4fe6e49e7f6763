#include "worker/uninstall_session.h"

#include <string>

namespace derovavuruv {

UninstallSession::Ending UninstallSession::Fix(UninstallOutcome outcome, bool toldEarly)
{
    const std::lock_guard<std::mutex> lock(m_endLock);
    if (m_ending)
        return *m_ending;
    m_ending = Ending{outcome, ExitCodeOf(outcome)};
    if (caller) {
        // Logged where the caller is let go before the process ends; at the end itself the exit code line says it.
        if (toldEarly)
            log.Line(L"telling the waiting first process its exit code " + std::to_wstring(m_ending->exitCode));
        caller->Tell(static_cast<DWORD>(m_ending->exitCode));
    }
    return *m_ending;
}

int UninstallSession::End(UninstallOutcome outcome)
{
    const Ending ending = Fix(outcome, false);
    log.Line(L"exit code " + std::to_wstring(ending.exitCode));
    const Status reported = ReportRunEnded(L"" DEROVAVURUV_PRODUCT_VERSION, ending.outcome, ending.exitCode);
    if (!reported.Ok())
        log.Line(L"the event of this run could not be written to the Application event log: error "
                 + std::to_wstring(reported.error));
    return ending.exitCode;
}

}  // namespace derovavuruv
