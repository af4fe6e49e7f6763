/*
 * Pins how an uninstall's result is derived from two flags, which exit code a caller sees for it,
 * and that the table of outcomes can be indexed by the enumeration's values.
 */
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
    // The first flag outweighs the second, so this pair ends in 1603 and not in 3010.
    EXPECT_EQ(OutcomeOfRemoval(true, true), UninstallOutcome::Failed);
}

// Every outcome has exactly one row, in the order of the enumeration, so that none falls back to Failed's.
TEST(UninstallOutcome, EveryOutcomeHasItsOwnRow)
{
    using derovavuruv::kOutcomes;
    using derovavuruv::RowOf;
    using derovavuruv::UninstallOutcome;
    const size_t rows = sizeof(kOutcomes) / sizeof(kOutcomes[0]);
    for (size_t index = 0; index < rows; ++index) {
        // The cast holds only while the enumeration counts up from zero without gaps.
        const auto outcome = static_cast<UninstallOutcome>(index);
        EXPECT_EQ(RowOf(outcome).outcome, outcome) << index;
        EXPECT_NE(RowOf(outcome).words, nullptr);
    }
    // The loop takes its bound from the table itself, so it cannot notice rows missing at the end;
    // requiring Failed last does.
    EXPECT_EQ(kOutcomes[rows - 1].outcome, UninstallOutcome::Failed);
    EXPECT_FALSE(RowOf(UninstallOutcome::Unreachable).removalRan);
    EXPECT_TRUE(RowOf(UninstallOutcome::Failed).removalRan);
}

}  // namespace
