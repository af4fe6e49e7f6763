#include "ui/outcome_message.h"

#include "resource.h"

namespace derovavuruv {
namespace {

struct OutcomeMessage {
    UninstallOutcome outcome;
    UINT message;
};

constexpr OutcomeMessage kMessages[] = {
    {UninstallOutcome::Removed, 0},
    {UninstallOutcome::UserClosed, 0},
    {UninstallOutcome::Busy, IDS_PROGRAM_RUNNING},
    {UninstallOutcome::NoRecord, IDS_NO_INSTALL_RECORD},
    // A folder that cannot be reached is told as no record: nothing of it can be removed from here.
    {UninstallOutcome::Unreachable, IDS_NO_INSTALL_RECORD},
    // A removal that left something says so before the farewell: what waits for the restart, or that a second
    // run finishes what stayed.
    {UninstallOutcome::RemovedAtRestart, IDS_REMOVED_AT_RESTART},
    {UninstallOutcome::Failed, IDS_SOMETHING_STAYED},
};

}  // namespace

UINT StopMessageOf(UninstallOutcome outcome)
{
    for (const OutcomeMessage& row : kMessages)
        if (row.outcome == outcome)
            return row.message;
    return IDS_SOMETHING_STAYED;
}

}  // namespace derovavuruv
