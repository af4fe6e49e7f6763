/*
 * Checks the rule that sorts mask pixels into inside and outside, and the scan that turns a mask
 * into runs of either side. Small masks are drawn as text and handed to the scan as a view of
 * their pixels. The expected lists fix the order of the runs as well as their bounds, since the
 * two sides are scanned in opposite row orders.
 */
#include "skin/portable/mask_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using derovavuruv::skin::IsOutsidePixel;
using derovavuruv::skin::MaskPixels;
using derovavuruv::skin::MaskRun;
using derovavuruv::skin::MaskSide;
using derovavuruv::skin::ScanMaskRuns;

constexpr uint32_t W = 0x00FFFFFF;  // pure white: outside
constexpr uint32_t B = 0x00000000;  // black: inside

// A mask drawn as text, top row first: '#' black, '.' white.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // The width comes from the first row alone, so there must be at least one row and the others
    // must be as long; otherwise the pixels no longer match width times height.
    explicit Mask(const std::vector<std::string>& rows)
        : width(static_cast<int>(rows.at(0).size())), height(static_cast<int>(rows.size()))
    {
        for (const std::string& row : rows)
            for (char c : row)
                pixels.push_back(c == '.' ? W : B);
    }
    // The view points into this mask's own vector, so the Mask must outlive it.
    MaskPixels View() const { return MaskPixels{pixels.data(), width, height}; }
};

TEST(MaskRule, OnlyPureWhiteIsOutsideWhateverTheUnusedTopByte)
{
    struct Case {
        uint32_t bgra;
        bool outside;
    };
    const Case cases[] = {
        {0x00FFFFFF, true},  {0xFFFFFFFF, true},  // the fourth byte of a 32-bit DIB pixel is not colour
        {0x00FEFFFF, false}, {0x00FFFEFF, false}, {0x00FFFFFE, false},  // one channel at 254
        {0x00F9F9F9, false}, {0x00808080, false}, {0x00000000, false}, {0xFF000000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOutsidePixel(c.bgra), c.outside) << std::hex << c.bgra;
}

// A run is {left, top, right, bottom} with right and bottom exclusive, and rows are numbered from
// the top: "###." gives {0, 0, 3, 1}. Runs in neighbouring rows are not merged, even where they
// cover the same columns.
TEST(MaskRuns, InsideRunsOfCraftedRows)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<MaskRun> insideRuns;  // bottom row first
    };
    const Case cases[] = {
        {"no white pixel", {"###", "###"}, {{0, 1, 3, 2}, {0, 0, 3, 1}}},
        {"all white", {"...", "..."}, {}},
        {"white black white black", {".#.#"}, {{1, 0, 2, 1}, {3, 0, 4, 1}}},
        {"run ends before a white last column", {"###."}, {{0, 0, 3, 1}}},
        {"only the last pixel inside, then a row starting inside", {"...#", "#..."}, {{0, 1, 1, 2}, {3, 0, 4, 1}}},
        {"a run reaching the right edge does not continue into the next row",
         {"..##", "##.."},
         {{0, 1, 2, 2}, {2, 0, 4, 1}}},
        {"single column", {"#", ".", "#"}, {{0, 2, 1, 3}, {0, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        Mask mask(c.rows);
        EXPECT_EQ(ScanMaskRuns(mask.View(), MaskSide::Inside), c.insideRuns) << c.name;
    }
}

TEST(MaskRuns, NearWhitesInsideAMaskAreInside)
{
    // A black row with near-white pixels, and one pure white pixel at the end.
    const std::vector<uint32_t> row = {B, 0x00FEFFFF, 0x00FFFEFF, 0x00FFFFFE, 0x00F9F9F9, W};
    const MaskPixels mask{row.data(), 6, 1};
    EXPECT_EQ(ScanMaskRuns(mask, MaskSide::Inside), (std::vector<MaskRun>{{0, 0, 5, 1}}));
    EXPECT_EQ(ScanMaskRuns(mask, MaskSide::Outside), (std::vector<MaskRun>{{5, 0, 6, 1}}));
}

// The opposite of the inside order: rows go downwards here.
TEST(MaskRuns, OutsideRunsComeTopRowFirst)
{
    Mask mask({"..#", "#.#", "##."});
    EXPECT_EQ(ScanMaskRuns(mask.View(), MaskSide::Outside),
              (std::vector<MaskRun>{{0, 0, 2, 1}, {1, 1, 2, 2}, {2, 2, 3, 3}}));
}

TEST(MaskRuns, MoreRunsThanTheFirstBlockOfForty)
{
    // A pill-like mask of 48 rows, one inside run per row, then a striped row of 50 runs.
    std::vector<std::string> rows;
    for (int y = 0; y < 48; ++y) {
        // The inset is 3, 2, 1 for rows 0 to 2 and 1, 2, 3 for rows 45 to 47, and 0 between them.
        int inset = y < 3 ? 3 - y : (y > 44 ? y - 44 : 0);
        rows.push_back(std::string(inset, '.') + std::string(100 - 2 * inset, '#') + std::string(inset, '.'));
    }
    std::string striped;
    // Fifty pairs make 100 columns, as wide as the rows above, with black in the even ones.
    for (int i = 0; i < 50; ++i)
        striped += "#.";
    rows.push_back(striped);
    Mask mask(rows);

    std::vector<MaskRun> runs = ScanMaskRuns(mask.View(), MaskSide::Inside);
    // Stops the test here if the count is off, as the loops below index the list unchecked.
    ASSERT_EQ(runs.size(), 48u + 50u);
    // The striped row is the bottom one, row 48, so its runs come first.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(runs[static_cast<size_t>(i)], (MaskRun{2 * i, 48, 2 * i + 1, 49}));
    for (int y = 47; y >= 0; --y) {
        // The rows then climb: row 47 is at index 50 and row 0 at index 97.
        const MaskRun& run = runs[static_cast<size_t>(50 + 47 - y)];
        const std::string& row = rows[static_cast<size_t>(y)];
        EXPECT_EQ(run, (MaskRun{static_cast<int>(row.find('#')), y, static_cast<int>(row.rfind('#')) + 1, y + 1}));
    }
}

}  // namespace
