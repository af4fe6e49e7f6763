/*
 * Resamples a picture from tables worked out in advance: Taps finds, once per column and once per
 * row, the two source pixels a destination pixel lies between and their weights. Resample then
 * combines them pixel by pixel, Smooth blending the four neighbours and Nearest copying one of
 * them unchanged. Both modes share the same taps, so a mask and a face of equal size stay aligned
 * after scaling.
 */
#include "skin/portable/dpi_scale.h"

#include <algorithm>
#include <cmath>

namespace derovavuruv::skin {

namespace {

// Weights in 1/256: the resampling runs once per picture while the window opens, in integers.
constexpr int kOne = 256;

// Where the centre of destination pixel d falls in the source: the pixel left of it (clamped to the
// picture) and the weight of the one right of it.
struct Tap {
    int first;
    int second;
    int weight;
};

std::vector<Tap> Taps(int sourceSize, int destinationSize)
{
    std::vector<Tap> taps(static_cast<size_t>(destinationSize));
    for (int d = 0; d < destinationSize; ++d) {
        // Pixel centres lie at half units, hence the 0.5 added and taken off. From 2 pixels to 4,
        // d = 1 gives 0.25: pixels 0 and 1, weight 64. d = 0 gives -0.25: left is -1 and both taps
        // clamp to pixel 0.
        const double centre = (d + 0.5) * sourceSize / destinationSize - 0.5;
        const int left = static_cast<int>(std::floor(centre));
        int weight = static_cast<int>(std::lround((centre - left) * kOne));
        int first = std::clamp(left, 0, sourceSize - 1);
        int second = std::clamp(left + 1, 0, sourceSize - 1);
        // A fraction just below 1 rounds up to 256; moving to the second pixel keeps weights
        // within 0..255.
        if (weight == kOne) {
            first = second;
            weight = 0;
        }
        taps[static_cast<size_t>(d)] = Tap{first, second, weight};
    }
    return taps;
}

uint32_t Blend(uint32_t a, uint32_t b, int weight)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        // The two weights add up to 256, so a channel stays within 0..255 and cannot spill into
        // its neighbour; the added half rounds to nearest.
        result |= static_cast<uint32_t>((ca * (kOne - weight) + cb * weight + kOne / 2) / kOne) << shift;
    }
    return result;
}

}  // namespace

Pixels Resample(const Pixels& source, int width, int height, Resampling how)
{
    Pixels out;
    out.width = std::max(width, 1);
    out.height = std::max(height, 1);
    out.data.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // An empty source gives zeroed pixels of the requested size; the clamps in Taps need at least
    // one source pixel.
    if (source.width <= 0 || source.height <= 0)
        return out;
    const std::vector<Tap> columns = Taps(source.width, out.width);
    const std::vector<Tap> rows = Taps(source.height, out.height);
    auto sourceRow = [&](int y) { return &source.data[static_cast<size_t>(y) * static_cast<size_t>(source.width)]; };
    for (int y = 0; y < out.height; ++y) {
        const Tap& row = rows[static_cast<size_t>(y)];
        const uint32_t* upper = sourceRow(row.first);
        const uint32_t* lower = sourceRow(row.second);
        uint32_t* target = &out.data[static_cast<size_t>(y) * static_cast<size_t>(out.width)];
        for (int x = 0; x < out.width; ++x) {
            const Tap& column = columns[static_cast<size_t>(x)];
            if (how == Resampling::Nearest) {
                // The nearer of the two taps, in both directions.
                const uint32_t* nearestRow = row.weight < kOne / 2 ? upper : lower;
                target[x] = nearestRow[column.weight < kOne / 2 ? column.first : column.second];
                continue;
            }
            const uint32_t top = Blend(upper[column.first], upper[column.second], column.weight);
            const uint32_t bottom = Blend(lower[column.first], lower[column.second], column.weight);
            target[x] = Blend(top, bottom, row.weight);
        }
    }
    return out;
}

}  // namespace derovavuruv::skin
