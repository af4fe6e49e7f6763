/*
 * Collects samples from a list of contenders and prints their medians and ratios. RunRounds calls
 * each contender's measure function and sorts the parts of the returned Sample into the
 * contender's own vectors. The print functions and AllMeasured only read those vectors, so they
 * have to come after RunRounds. A missing figure travels as a negative time or a zero peak, which
 * the printers turn into "no figure" or leave out.
 */
#include "bench_rounds.h"

#include "bench_clock.h"

#include <cstdio>
#include <utility>

namespace bench {

Sample Failed(const std::wstring& problem)
{
    // The defaults stay in place (seconds -1, peak 0), so RunRounds records the problem and no
    // figure.
    Sample sample;
    sample.problem = problem;
    return sample;
}

Contender::Contender(std::string label, std::function<Sample()> measure)
    : label(std::move(label)), measure(std::move(measure))
{}

double Contender::Median() const
{
    // The qualifier is needed: inside the member, plain Median would find the member itself.
    return bench::Median(seconds);
}

double Contender::MedianPeak() const
{
    return peaks.empty() ? 0 : bench::Median(std::vector<double>(peaks.begin(), peaks.end()));
}

void RunRounds(const std::vector<Contender*>& contenders, int rounds)
{
    const size_t count = contenders.size();
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < count; ++i) {
            // With three contenders, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0. An empty list
            // never reaches the modulo.
            Contender& contender = *contenders[(round + i) % count];
            const Sample sample = contender.measure();
            // Each part is tested on its own, so the vectors can differ in length and an index in
            // one need not match the same round in another.
            if (sample.seconds >= 0)
                contender.seconds.push_back(sample.seconds);
            if (sample.peakWorkingSet)
                contender.peaks.push_back(sample.peakWorkingSet);
            if (sample.startedProcessEnded >= 0)
                contender.startedProcessEnds.push_back(sample.startedProcessEnded);
            if (!sample.problem.empty()) {
                contender.problems.push_back(sample.problem);
                std::printf("  round %d, %s: %ls\n", round + 1, contender.label.c_str(), sample.problem.c_str());
            }
            std::fflush(stdout);
        }
    }
}

void PrintFigure(const Contender& contender)
{
    const double median = contender.Median();
    if (median < 0) {
        std::printf("  %-52s no figure (%zu failed)\n", contender.label.c_str(), contender.problems.size());
        return;
    }
    std::printf("  %-52s %8.3f s", contender.label.c_str(), median);
    if (!contender.peaks.empty())
        std::printf("  peak working set %.1f MiB", contender.MedianPeak() / (1024.0 * 1024.0));
    std::printf("   rounds:");
    for (double seconds : contender.seconds)
        std::printf(" %.3f", seconds);
    if (!contender.problems.empty())
        std::printf("  (%zu failed)", contender.problems.size());
    std::printf("\n");
    if (!contender.startedProcessEnds.empty())
        std::printf("  %-52s in %zu of %zu rounds the started process ended before its copy, after %.3f s\n", "",
                    contender.startedProcessEnds.size(), contender.seconds.size(),
                    bench::Median(contender.startedProcessEnds));
}

void PrintRatio(const char* label, const Contender& numerator, const Contender& denominator, const char* target)
{
    const double top = numerator.Median(), bottom = denominator.Median();
    // A zero numerator still gives a ratio, a zero denominator can't. Medians of 1.5 s and 2.0 s
    // print 0.75.
    if (top < 0 || bottom <= 0) {
        std::printf("  %-52s no figure\n", label);
        return;
    }
    std::printf("  %-52s %8.2f%s%s\n", label, top / bottom, *target ? "   target " : "", target);
}

void PrintPeakRatio(const char* label, const Contender& numerator, const Contender& denominator, const char* target)
{
    const double top = numerator.MedianPeak(), bottom = denominator.MedianPeak();
    // Here zero means not measured, so it rules out either side.
    if (top <= 0 || bottom <= 0) {
        std::printf("  %-52s no figure\n", label);
        return;
    }
    std::printf("  %-52s %8.2f%s%s\n", label, top / bottom, *target ? "   target " : "", target);
}

bool AllMeasured(const std::vector<const Contender*>& contenders)
{
    // Contenders that have not run, or an empty list, also give true.
    for (const Contender* contender : contenders)
        if (!contender->problems.empty())
            return false;
    return true;
}

}  // namespace bench
