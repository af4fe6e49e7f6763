// Marks in a wineserver trace (WINEDEBUG=+server, bench/run's count of requests) where the requests of one
// removal begin and end. A mark is a named event created and closed at once: the server's single thread
// writes its creation into the trace between the requests it serves, so it falls exactly where the bench
// stood. bench/count_requests reads the marks and counts, between them, the requests of the processes named.
#pragma once

#include <windows.h>

#include <string>

namespace bench {

// The span of one program's removal; one that was made empty marks nothing (the timed rounds).
class TraceSpan {
public:
    TraceSpan() = default;
    // `files`: the number the requests are divided by.
    TraceSpan(std::string label, int files);

    // From here on, the requests of `process` count (0: none already running), and those of every process
    // started from here on by the bench or by one that counts.
    void Begin(DWORD process) const;
    void End() const;

private:
    void Mark(const std::string& text) const;

    std::string m_label;
    int m_files = 0;
};

}  // namespace bench
