// The benchmark's clock and its statistics: seconds from the performance counter, and the median of the
// rounds that produced a figure (a failed round gives none and does not count).
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace bench {

inline double Now()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

// Negative when there is no figure at all.
inline double Median(std::vector<double> figures)
{
    if (figures.empty())
        return -1;
    std::sort(figures.begin(), figures.end());
    const size_t middle = figures.size() / 2;
    return figures.size() % 2 ? figures[middle] : (figures[middle - 1] + figures[middle]) / 2;
}

}  // namespace bench
