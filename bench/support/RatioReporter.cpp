#include "bench/support/RatioReporter.h"

#include <cstdio>

namespace kybench {
namespace {

struct Pair {
    std::string label, numerator, denominator, counter;
};

std::vector<Pair>& pairs() {
    static std::vector<Pair> registered;
    return registered;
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
        Figure figure;
        figure.realTimeNs = run.GetAdjustedRealTime() *
                            (run.time_unit == benchmark::kMillisecond   ? 1e6
                             : run.time_unit == benchmark::kMicrosecond ? 1e3
                             : run.time_unit == benchmark::kSecond      ? 1e9
                                                                        : 1.0);
        for (const auto& [name, counter] : run.counters) figure.counters[name] = counter.value;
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
        if (a == mFigures.end() || b == mFigures.end()) {
            std::printf("%-48s (not run)\n", pair.label.c_str());
            continue;
        }
        double x = a->second.realTimeNs, y = b->second.realTimeNs;
        const char* unit = "ns";
        if (!pair.counter.empty()) {
            x = a->second.counters[pair.counter];
            y = b->second.counters[pair.counter];
            unit = pair.counter.c_str();
        }
        std::printf("%-48s %14.3f%-2s %14.3f%-2s %10.3f\n", pair.label.c_str(), x,
                    pair.counter.empty() ? unit : "", y, pair.counter.empty() ? unit : "",
                    y != 0 ? x / y : 0.0);
        if (!pair.counter.empty()) std::printf("%-48s (figures are %s)\n", "", unit);
    }
    std::fflush(stdout);
}

int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace kybench
