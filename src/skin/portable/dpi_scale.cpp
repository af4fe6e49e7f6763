#include "skin/portable/dpi_scale.h"

#include <algorithm>
#include <cmath>

namespace derovavuruv::skin {

namespace {

// Where the centre of destination pixel d falls in the source, in source pixel units.
double SourceCentre(int d, int sourceSize, int destinationSize)
{
    return (d + 0.5) * sourceSize / destinationSize - 0.5;
}

uint32_t Blend(uint32_t a, uint32_t b, double t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        const auto c = static_cast<uint32_t>(std::lround(ca + (cb - ca) * t));
        result |= std::min<uint32_t>(c, 0xFF) << shift;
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
    if (source.width <= 0 || source.height <= 0)
        return out;
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, source.width - 1);
        y = std::clamp(y, 0, source.height - 1);
        return source.data[static_cast<size_t>(y) * static_cast<size_t>(source.width) + static_cast<size_t>(x)];
    };
    for (int y = 0; y < out.height; ++y) {
        const double sy = SourceCentre(y, source.height, out.height);
        uint32_t* row = &out.data[static_cast<size_t>(y) * static_cast<size_t>(out.width)];
        for (int x = 0; x < out.width; ++x) {
            const double sx = SourceCentre(x, source.width, out.width);
            if (how == Resampling::Nearest) {
                row[x] = at(static_cast<int>(std::floor(sx + 0.5)), static_cast<int>(std::floor(sy + 0.5)));
                continue;
            }
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const double tx = sx - x0, ty = sy - y0;
            const uint32_t top = Blend(at(x0, y0), at(x0 + 1, y0), tx);
            const uint32_t bottom = Blend(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
            row[x] = Blend(top, bottom, ty);
        }
    }
    return out;
}

}  // namespace derovavuruv::skin
