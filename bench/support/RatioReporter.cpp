/*
 * Collects the figures of finished runs by name and, after the usual console output, prints a
 * table comparing registered pairs. Pairs are held in a static list, filled before the run through
 * addRatio; figures belong to the reporter and are filled by ReportRuns. Finalize joins the two by
 * exact run name, so order of running does not matter.
 */
#include "bench/support/RatioReporter.h"

#include <cstdio>

namespace kybench {
namespace {

struct Pair {
    std::string label, numerator, denominator, counter;
};

// A function-local static exists from the first call, so pairs can be added even during static
// initialisation.
std::vector<Pair>& pairs() {
    static std::vector<Pair> registered;
    return registered;
}

// A time in nanoseconds as text in the largest unit that keeps it >= 1.
std::string readableTime(double ns) {
    static const struct {
        double scale;
        const char* unit;
    } units[] = {{1e9, "s"}, {1e6, "ms"}, {1e3, "us"}, {1.0, "ns"}};
    for (const auto& u : units) {
        // 1500000 ns becomes "1.500 ms"; below 1 ns the last unit is still taken, so 0.5 gives
        // "0.500 ns".
        if (ns >= u.scale || u.scale == 1.0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.3f %s", ns / u.scale, u.unit);
            return text;
        }
    }
    return {};
}

}  // namespace

void RatioReporter::addRatio(std::string label, std::string numerator, std::string denominator,
                             std::string counter) {
    pairs().push_back({std::move(label), std::move(numerator), std::move(denominator), std::move(counter)});
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
        if (run.error_occurred || run.iterations == 0) continue;
        // The adjusted time is in the run's own unit and is brought back to nanoseconds: 2.5 in a
        // millisecond run is stored as 2500000.
        Figure figure;
        figure.realTimeNs = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond   ? 1e6
                                                         : run.time_unit == benchmark::kMicrosecond ? 1e3
                                                         : run.time_unit == benchmark::kSecond      ? 1e9
                                                                                                    : 1.0);
        for (const auto& [name, counter] : run.counters) figure.counters[name] = counter.value;
        // A later run of the same name replaces the earlier figure.
        mFigures[run.benchmark_name()] = figure;
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    if (pairs().empty()) return;
    std::printf("\n%-48s %16s %16s %10s\n", "comparison", "ours", "peer", "ratio");
    for (const auto& pair : pairs()) {
        auto a = mFigures.find(pair.numerator);
        auto b = mFigures.find(pair.denominator);
        // Happens when a filter left one side out, or when a run was skipped with an error.
        if (a == mFigures.end() || b == mFigures.end()) {
            std::printf("%-48s (not run)\n", pair.label.c_str());
            continue;
        }
        const double ratio = [&] {
            // A counter the run did not report is created here as 0.
            const double x = pair.counter.empty() ? a->second.realTimeNs : a->second.counters[pair.counter];
            const double y = pair.counter.empty() ? b->second.realTimeNs : b->second.counters[pair.counter];
            // A zero denominator prints a ratio of 0 instead of infinity.
            return y != 0 ? x / y : 0.0;
        }();
        if (pair.counter.empty()) {
            std::printf("%-48s %16s %16s %10.3f\n", pair.label.c_str(),
                        readableTime(a->second.realTimeNs).c_str(),
                        readableTime(b->second.realTimeNs).c_str(), ratio);
        } else {
            std::printf("%-48s %16.3f %16.3f %10.3f\n", pair.label.c_str(), a->second.counters[pair.counter],
                        b->second.counters[pair.counter], ratio);
            std::printf("%-48s (figures are %s)\n", "", pair.counter.c_str());
        }
    }
    std::fflush(stdout);
}

int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows, so what remains is an unknown argument and ends the
    // program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace kybench
