#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kybench {

// Prints Google Benchmark's usual table, then one line per registered pair:
// the two figures (time per iteration, or a named counter) and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // ratio = numerator / denominator of the runs' real time per iteration
    // (or of the named counter when counter is not empty).
    static void addRatio(std::string label, std::string numerator, std::string denominator,
                         std::string counter = {});

private:
    struct Figure {
        double realTimeNs = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Figure> mFigures;
};

// Runs every registered benchmark with the ratio reporter.
int runBenchmarks(int argc, char** argv);

}  // namespace kybench

#define KY_BENCHMARK_MAIN()                        \
    int main(int argc, char** argv) {              \
        return kybench::runBenchmarks(argc, argv); \
    }
