// The skin progress bar's numbers without Windows: its range and position as the bar paints them, and the
// upper bound as the native control receives it.
#pragma once

namespace derovavuruv::skin {

class ProgressFill {
public:
    // Lower bound 0. The divisor is |upper|, and 1 for 0, so painting never divides by zero.
    void SetRange(int upper);
    // Clamped to the range in force now; a later range does not clamp it again.
    void SetPos(int pos);

    int Upper() const { return m_nUpper; }
    int Pos() const { return m_nPos; }
    int Range() const { return m_nRange; }

    // Pixels of the full-bar picture shown in a bar `width` pixels wide: width × pos / range, truncated.
    // Worked out in 64 bits so that a file count in the millions cannot wrap; kept within 0..width.
    int FillWidth(int width) const;

private:
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nRange = 100;
    int m_nPos = 0;
};

}  // namespace derovavuruv::skin
