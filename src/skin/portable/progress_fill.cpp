#include "skin/portable/progress_fill.h"

#include <cstdint>

namespace derovavuruv::skin {

void ProgressFill::SetRange(int upper)
{
    m_lower = 0;
    m_upper = upper;
    // -INT_MIN does not exist; its magnitude is clamped to the largest int.
    m_range = upper < 0 ? (upper == INT32_MIN ? INT32_MAX : -upper) : upper;
    if (m_range == 0)
        m_range = 1;
}

void ProgressFill::SetPos(int pos)
{
    if (pos < m_lower)
        pos = m_lower;
    if (pos > m_upper)
        pos = m_upper;
    m_pos = pos;
}

int ProgressFill::FillWidth(int width) const
{
    const int64_t fill = static_cast<int64_t>(width) * m_pos / m_range;
    if (fill < 0)
        return 0;
    if (fill > width)
        return width;
    return static_cast<int>(fill);
}

}  // namespace derovavuruv::skin
