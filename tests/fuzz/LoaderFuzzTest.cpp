// The mutation harness over every reader of outside input: each loader of
// the registry (FuzzLoader.h) runs its seeds as they are, then mutated
// inputs made from them by the seeded generator, each under the watchdog's
// time limit. A crash, a sanitizer report, a time-out, an exception or a
// failed check names the loader and the input's index, which replays alone.
// In the round-trip mode every reader that has a writer reads its inputs the
// same way, writes what it read, reads that and writes again: the two
// written forms must be equal, or differ only where the short list of
// FuzzRoundTrip.cpp names the difference and its reason.
//
// KY_FUZZ_INPUTS   inputs per loader (default: each loader's own, small)
// KY_FUZZ_SECONDS  time limit of one input (default 60 s, 180 s under ASan)
// KY_FUZZ_REPLAY   runs only the input of that index
// KY_FUZZ_SAVE     a folder: every input run is written there first
// KY_FUZZ_LEAKS    1: every loader's inputs are checked for leaks one by
//                  one under LeakSanitizer, not only the loaders that ask
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Render/log/LogSink.h"
#include "Render/log/corelog.h"
#include "tests/fuzz/FuzzLeakCheck.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/fuzz/FuzzRoundTrip.h"
#include "tests/fuzz/FuzzWatch.h"

namespace {

using kytest::FuzzLoader;

// Bad input makes the engine log a warning or an error for nearly every
// input: counted, not printed.
class CountingLogSink : public KYVideoEngine::Core::LogSink {
public:
    CountingLogSink() : mPrevious(KYVideoEngine::Core::setLogSink(this)) {}
    ~CountingLogSink() override { KYVideoEngine::Core::setLogSink(mPrevious); }
    CountingLogSink(const CountingLogSink&) = delete;
    CountingLogSink& operator=(const CountingLogSink&) = delete;
    void write(std::string_view) override { ++mLines; }
    uint64_t lines() const { return mLines; }

private:
    std::atomic<uint64_t> mLines{0};
    KYVideoEngine::Core::LogSink* mPrevious;
};

long environmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' && value >= 0 ? value : fallback;
}

double secondsPerInput() {
    if (const char* text = std::getenv("KY_FUZZ_SECONDS"); text && *text) return std::atof(text);
        // A limit for hangs, with room for a machine busy with other builds.
#if defined(__SANITIZE_ADDRESS__)
    return 180.0;
#else
    return 60.0;
#endif
}

// The stream of a loader: fixed by its name, so adding a loader changes no
// other loader's inputs.
uint64_t streamSeed(const std::string& name, int index) {
    uint64_t hash = 1469598103934665603ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash ^ (static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull);
}

std::string inputOf(const std::string& name, kytest::FuzzFormat format, const std::vector<std::string>& seeds,
                    int index) {
    const auto count = static_cast<int>(seeds.size());
    if (index < count) return seeds[static_cast<size_t>(index)];
    kytest::FuzzMutator mutator(format, streamSeed(name, index));
    return mutator.mutate(seeds[static_cast<size_t>(index % count)]);
}

void save(const std::string& folder, const std::string& name, int index, const std::string& input) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + "-" + std::to_string(index) + ".bin";
    std::ofstream(path, std::ios::binary) << input;
    std::fprintf(stderr, "fuzz loader %s, input %d: %zu bytes in %s\n", name.c_str(), index, input.size(),
                 path.c_str());
}

// Runs one reader's inputs: its seeds, then mutated ones, each under the
// watchdog; stops at the first input with a failure.
void runInputs(const std::string& name, kytest::FuzzFormat format, int defaultInputs,
               const std::vector<std::string>& seeds,
               const std::function<void(const std::string& input, kytest::FuzzScratch& scratch)>& run) {
    ASSERT_FALSE(seeds.empty()) << name << " has no seed inputs";
    for (size_t i = 0; i < seeds.size(); ++i) ASSERT_FALSE(seeds[i].empty()) << name << " seed " << i;

    const long replay = environmentNumber("KY_FUZZ_REPLAY", -1);
    const int inputs = static_cast<int>(
        std::max<long>(environmentNumber("KY_FUZZ_INPUTS", defaultInputs), static_cast<long>(seeds.size())));
    const int first = replay >= 0 ? static_cast<int>(replay) : 0;
    const int last = replay >= 0 ? first + 1 : inputs;
    const char* saveFolder = std::getenv("KY_FUZZ_SAVE");

    kytest::FuzzScratch scratch;
    CountingLogSink log;
    kytest::FuzzWatch watch(name, secondsPerInput());
    kytest::FuzzLeakCheck leaks(name);
    const auto started = std::chrono::steady_clock::now();
    for (int index = first; index < last; ++index) {
        const std::string input = inputOf(name, format, seeds, index);
        if (saveFolder && *saveFolder) save(saveFolder, name, index, input);
        watch.begin(index);
        try {
            run(input, scratch);
        } catch (const std::exception& e) {
            ADD_FAILURE() << kytest::FuzzWatch::describe(name, index, std::string("threw ") + e.what());
        } catch (...) {
            ADD_FAILURE() << kytest::FuzzWatch::describe(name, index, "threw");
        }
        watch.end();
        if (!leaks.inputLeakedNothing()) {
            ADD_FAILURE() << kytest::FuzzWatch::describe(name, index,
                                                         "leaked (LeakSanitizer's report above)");
        }
        if (::testing::Test::HasFailure()) {
            FAIL() << kytest::FuzzWatch::describe(name, index, "a check failed");
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("fuzz loader %s: %d inputs in %.2f s, %llu log lines\n", name.c_str(), last - first, seconds,
                static_cast<unsigned long long>(log.lines()));
    ::testing::Test::RecordProperty("inputs", last - first);
    ::testing::Test::RecordProperty("milliseconds", static_cast<int>(seconds * 1000.0));
}

class LoaderFuzz : public ::testing::TestWithParam<std::string> {};
class LoaderFuzzRoundTrip : public ::testing::TestWithParam<std::string> {};

const FuzzLoader* findLoader(const std::string& name) {
    for (const FuzzLoader& loader : kytest::fuzzLoaders()) {
        if (loader.name == name) return &loader;
    }
    return nullptr;
}

std::vector<std::string> loaderNames() {
    std::vector<std::string> names;
    for (const FuzzLoader& loader : kytest::fuzzLoaders()) names.push_back(loader.name);
    return names;
}

const kytest::FuzzRoundTrip* findRoundTrip(const std::string& name) {
    for (const kytest::FuzzRoundTrip& reader : kytest::fuzzRoundTrips()) {
        if (reader.name == name) return &reader;
    }
    return nullptr;
}

std::vector<std::string> roundTripNames() {
    std::vector<std::string> names;
    for (const kytest::FuzzRoundTrip& reader : kytest::fuzzRoundTrips()) names.push_back(reader.name);
    return names;
}

}  // namespace

TEST_P(LoaderFuzz, MutatedInputsTakeTheFailurePathInBoundedTime) {
    const FuzzLoader* loader = findLoader(GetParam());
    ASSERT_NE(loader, nullptr);
    runInputs(loader->name, loader->format, loader->defaultInputs, loader->seeds(), loader->run);
}

TEST_P(LoaderFuzzRoundTrip, WhatIsReadIsWrittenBackUnchanged) {
    const kytest::FuzzRoundTrip* reader = findRoundTrip(GetParam());
    ASSERT_NE(reader, nullptr);
    int refused = 0;
    int stable = 0;
    int known = 0;
    runInputs(reader->name, reader->format, reader->defaultInputs, reader->seeds(),
              [&](const std::string& input, kytest::FuzzScratch& scratch) {
                  const std::optional<std::string> first = reader->read(input, scratch);
                  if (!first) {
                      ++refused;
                      return;
                  }
                  const std::optional<std::string> second = reader->read(*first, scratch);
                  ASSERT_TRUE(second.has_value()) << "what it wrote is refused: " << *first;
                  const std::string difference =
                      kytest::writtenFormsDiffer(reader->name, reader->format, *first, *second);
                  EXPECT_TRUE(difference.empty()) << "written twice, the forms differ at " << difference;
                  if (*first == *second) {
                      ++stable;
                  } else if (difference.empty()) {
                      ++known;
                  }
              });
    std::printf("fuzz round trip %s: %d refused, %d written identically, %d with a known difference\n",
                reader->name.c_str(), refused, stable, known);
}

INSTANTIATE_TEST_SUITE_P(Loaders, LoaderFuzz, ::testing::ValuesIn(loaderNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(RoundTrips, LoaderFuzzRoundTrip, ::testing::ValuesIn(roundTripNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
