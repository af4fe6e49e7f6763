/*
 * Turns a position into a fill width: SetRange sets bounds and divisor, SetPos clamps to those
 * bounds, and FillWidth scales.
 */
#include "skin/portable/progress_fill.h"

#include <cstdint>

namespace derovavuruv::skin {

void ProgressFill::SetRange(int upper)
{
    m_nLower = 0;
    m_nUpper = upper;
    // -INT_MIN does not exist; its magnitude is clamped to the largest int.
    m_nRange = upper < 0 ? (upper == INT32_MIN ? INT32_MAX : -upper) : upper;
    if (m_nRange == 0)
        m_nRange = 1;
}

void ProgressFill::SetPos(int pos)
{
    if (pos < m_nLower)
        pos = m_nLower;
    if (pos > m_nUpper)
        pos = m_nUpper;
    m_nPos = pos;
}

int ProgressFill::FillWidth(int width) const
{
    const int64_t fill = static_cast<int64_t>(width) * m_nPos / m_nRange;
    if (fill < 0)
        return 0;
    // Reached when the range shrank after SetPos: position 100 over range 50 gives 400 for width
    // 200, cut to 200.
    if (fill > width)
        return width;
    return static_cast<int>(fill);
}

}  // namespace derovavuruv::skin
