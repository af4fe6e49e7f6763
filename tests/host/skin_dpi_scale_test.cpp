#include "skin/portable/dpi_scale.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using derovavuruv::skin::Pixels;
using derovavuruv::skin::Resample;
using derovavuruv::skin::Resampling;
using derovavuruv::skin::ScaleToDpi;

TEST(DpiScale, LengthsScaleByDpiOver96AndStayAt96)
{
    struct Case {
        int value;
        unsigned dpi;
        int scaled;
    };
    const Case cases[] = {
        {760, 96, 760},  {424, 96, 424},   {760, 120, 950}, {424, 120, 530}, {760, 144, 1140},
        {424, 144, 636}, {760, 192, 1520}, {424, 192, 848}, {15, 120, 19},  // 18.75 rounds up
        {17, 144, 26},  // 25.5 rounds away from zero, as MulDiv does
        {-3, 144, -5},   {0, 192, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.scaled, ScaleToDpi(c.value, c.dpi)) << c.value << " at " << c.dpi;
}

Pixels Picture(int width, int height, std::initializer_list<uint32_t> pixels)
{
    Pixels p;
    p.width = width;
    p.height = height;
    p.data.assign(pixels);
    return p;
}

// Masks keep their colours exactly: pure white stays pure white and nothing in between appears, so the
// outline at any DPI is the outline of the mask.
TEST(DpiScale, NearestKeepsAMasksColoursAndDoublesItsPixels)
{
    const uint32_t W = 0xFFFFFF, B = 0x000000, G = 0x808080;
    const Pixels mask = Picture(3, 1, {W, B, G});
    const Pixels doubled = Resample(mask, 6, 2, Resampling::Nearest);
    const uint32_t row[] = {W, W, B, B, G, G};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(row[x], doubled.data[static_cast<size_t>(y * 6 + x)]) << x << "," << y;
    const Pixels oneAndAHalf = Resample(Picture(2, 2, {W, B, B, W}), 3, 3, Resampling::Nearest);
    for (uint32_t p : oneAndAHalf.data)
        EXPECT_TRUE(p == W || p == B);
}

// Pictures are interpolated between neighbours, and a plain area stays exactly its colour (the skin's
// pure-white and panel areas do not shift).
TEST(DpiScale, SmoothInterpolatesAndKeepsPlainAreas)
{
    const Pixels plain = Resample(Picture(2, 2, {0x212121, 0x212121, 0x212121, 0x212121}), 5, 5, Resampling::Smooth);
    for (uint32_t p : plain.data)
        EXPECT_EQ(0x212121u, p);
    const Pixels edge = Resample(Picture(2, 1, {0x000000, 0xFFFFFF}), 4, 1, Resampling::Smooth);
    EXPECT_EQ(0x000000u, edge.data[0]);
    EXPECT_EQ(0xFFFFFFu, edge.data[3]);
    EXPECT_GT(edge.data[2] & 0xFF, edge.data[1] & 0xFF);
    EXPECT_GT(edge.data[1] & 0xFF, 0u);
    EXPECT_LT(edge.data[2] & 0xFF, 0xFFu);
}

TEST(DpiScale, EmptySourceGivesAnEmptyPictureOfTheSize)
{
    const Pixels out = Resample(Pixels{}, 3, 2, Resampling::Smooth);
    EXPECT_EQ(3, out.width);
    EXPECT_EQ(2, out.height);
    EXPECT_EQ(6u, out.data.size());
}

}  // namespace
