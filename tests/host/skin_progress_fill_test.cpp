#include "skin/portable/progress_fill.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using derovavuruv::skin::ProgressFill;

constexpr int kBarWidth = 700;

TEST(ProgressFill, FillOfTheBarForRangeAndPosition)
{
    struct Case {
        int upper;
        int pos;
        int fill;
    };
    const Case cases[] = {
        {3, 1, 233},
        {3, 2, 466},
        {100, 50, 350},
        {100, 99, 693},
        {100, 100, 700},
        {0, 5, 0},     // range 0: divisor 1, position clamped to 0
        {100, -5, 0},  // negative position
        {100, 101, 700},
        {7, INT_MAX, 700},              // above the upper bound
        {-10, 3, 0},                    // a negative upper bound never fills
        {2000000000, 1999999999, 699},  // no wrap of width × position
        {1, 1, 700},
    };
    for (const Case& c : cases) {
        ProgressFill bar;
        bar.SetRange(c.upper);
        bar.SetPos(c.pos);
        EXPECT_EQ(bar.FillWidth(kBarWidth), c.fill) << "range 0.." << c.upper << ", position " << c.pos;
        EXPECT_GE(bar.Range(), 1);
    }
}

TEST(ProgressFill, StartsEmptyOverZeroToHundred)
{
    ProgressFill bar;
    EXPECT_EQ(bar.Upper(), 100);
    EXPECT_EQ(bar.FillWidth(kBarWidth), 0);
}

TEST(ProgressFill, ANewRangeDoesNotClampThePositionAgain)
{
    ProgressFill bar;
    bar.SetPos(50);
    bar.SetRange(10);
    EXPECT_EQ(bar.Pos(), 50);
    EXPECT_EQ(bar.FillWidth(kBarWidth), 700);  // until the next position arrives
    bar.SetPos(5);
    EXPECT_EQ(bar.FillWidth(kBarWidth), 350);
}

// The native control takes its bounds as 16-bit halves of one LPARAM (70,000 arrives as 4,464); the skin
// paints with the full value.
TEST(ProgressFill, PaintsWithTheFullUpperBoundPastSixteenBits)
{
    ProgressFill bar;
    bar.SetRange(70000);
    bar.SetPos(35000);
    EXPECT_EQ(bar.FillWidth(kBarWidth), 350);
}

}  // namespace
