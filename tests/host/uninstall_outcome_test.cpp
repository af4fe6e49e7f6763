#include "worker/portable/uninstall_outcome.h"

#include <gtest/gtest.h>

namespace {

TEST(UninstallOutcome, ExitCodesAreTheWindowsInstallersOwn)
{
    using derovavuruv::ExitCodeOf;
    using derovavuruv::OutcomeOfRemoval;
    using derovavuruv::UninstallOutcome;
    EXPECT_EQ(ExitCodeOf(UninstallOutcome::Removed), 0);
    EXPECT_EQ(ExitCodeOf(UninstallOutcome::RemovedAtRestart), 3010);
    EXPECT_EQ(ExitCodeOf(UninstallOutcome::UserClosed), 1602);
    EXPECT_EQ(ExitCodeOf(UninstallOutcome::Failed), 1603);
    EXPECT_EQ(ExitCodeOf(UninstallOutcome::NoRecord), 1605);
    EXPECT_EQ(ExitCodeOf(UninstallOutcome::Busy), 1618);
    EXPECT_EQ(OutcomeOfRemoval(false, false), UninstallOutcome::Removed);
    EXPECT_EQ(OutcomeOfRemoval(false, true), UninstallOutcome::RemovedAtRestart);
    EXPECT_EQ(OutcomeOfRemoval(true, true), UninstallOutcome::Failed);
}

}  // namespace
