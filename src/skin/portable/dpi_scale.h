// Sizes and pictures at a screen's DPI, without Windows. The skin is drawn for 96 DPI (100 %); at any other
// DPI every length is scaled by DPI / 96 and every picture resampled once to the scaled size.
#pragma once

#include <cstdint>
#include <vector>

namespace derovavuruv::skin {

constexpr unsigned kSkinDpi = 96;

// value × dpi / 96, rounded half away from zero as MulDiv rounds; unchanged at 96.
constexpr int ScaleToDpi(int value, unsigned dpi)
{
    const int64_t product = static_cast<int64_t>(value) * static_cast<int64_t>(dpi);
    const int64_t half = kSkinDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kSkinDpi : -((-product + half) / kSkinDpi));
}

enum class Resampling {
    // Bilinear: pictures, whose edges and lettering should stay smooth.
    Smooth,
    // The nearest pixel: masks, in which only pure white lies outside and no new colour may appear.
    Nearest,
};

// 32-bit pixels, top row first, without padding; width × height of them. The top byte is carried along
// untouched by Nearest and averaged by Smooth.
struct Pixels {
    std::vector<uint32_t> data;
    int width = 0;
    int height = 0;
};

// The picture resampled to width × height (each at least 1), pixel centres aligned.
Pixels Resample(const Pixels& source, int width, int height, Resampling how);

}  // namespace derovavuruv::skin
