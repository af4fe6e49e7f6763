// The mask rule without Windows: which mask pixels lie outside a skinned window, and the horizontal runs
// of one kind of pixel, from which the window's region is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace derovavuruv::skin {

// A pixel as 32-bit BGRA (blue in the low byte, as GetDIBits writes 32-bit rows); the top byte is ignored.
// Only pure white is outside: near-whites and the grey edges of anti-aliased glyphs are inside.
constexpr bool IsOutsidePixel(uint32_t bgra)
{
    return (bgra & 0x00FFFFFFu) == 0x00FFFFFFu;
}

// A mask's pixels, top row first, `width` pixels per row without padding.
struct MaskPixels {
    const uint32_t* pixels;
    int width;
    int height;
    uint32_t At(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// A maximal horizontal sequence of pixels of one kind in one row, one pixel high; right and bottom are
// exclusive, as in a Win32 RECT.
struct MaskRun {
    int left;
    int top;
    int right;
    int bottom;
    friend bool operator==(const MaskRun& a, const MaskRun& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

enum class MaskSide { Inside, Outside };

// The runs of inside or of outside pixels. Inside runs come bottom row first, as the control regions have
// always been built; outside runs top row first. Within a row, left to right. A run never spans two rows.
std::vector<MaskRun> ScanMaskRuns(const MaskPixels& mask, MaskSide side);

}  // namespace derovavuruv::skin
