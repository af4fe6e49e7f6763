// Rounds and figures: each program under measurement (a contender) runs once per round, the programs in
// turns, and its figure is the median of its rounds, so that neither one slow run nor a change in the
// machine's load during the run decides a ratio.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace bench {

// One run of one program: its seconds (negative when there is no figure), its peak working set when
// measured, and what went wrong.
struct Sample {
    double seconds = -1;
    SIZE_T peakWorkingSet = 0;
    // Of a silent removal: when the started process ended, if that was before the removal's end.
    double startedProcessEnded = -1;
    std::wstring problem;
};

Sample Failed(const std::wstring& problem);

// A program under measurement and its figures over the rounds.
struct Contender {
    Contender(std::string label, std::function<Sample()> measure);

    std::string label;
    std::function<Sample()> measure;
    std::vector<double> seconds;
    std::vector<SIZE_T> peaks;
    std::vector<double> startedProcessEnds;
    std::vector<std::wstring> problems;

    // Negative when no round gave a figure.
    double Median() const;
    // In bytes; 0 when no round measured it.
    double MedianPeak() const;
};

// Runs every contender once per round; each round starts with the next one, so that none always follows
// the same. A failed round is reported as it happens.
void RunRounds(const std::vector<Contender*>& contenders, int rounds);

void PrintFigure(const Contender& contender);
// The ratio of the two medians; `target` may be empty.
void PrintRatio(const char* label, const Contender& numerator, const Contender& denominator, const char* target);

// The ratio of the two median peak working sets; `target` may be empty.
void PrintPeakRatio(const char* label, const Contender& numerator, const Contender& denominator, const char* target);

// True when no round of any of them failed.
bool AllMeasured(const std::vector<const Contender*>& contenders);

}  // namespace bench
