// The mutation harness over every reader of outside input: each loader of
// the registry (FuzzLoader.h) runs its seeds as they are, then mutated
// inputs made from them by the seeded generator, each under the watchdog's
// time limit. A crash, a sanitizer report, a time-out, an exception or a
// failed check names the loader and the input's index, which replays alone.
//
// KY_FUZZ_INPUTS   inputs per loader (default: each loader's own, small)
// KY_FUZZ_SECONDS  time limit of one input (default 60 s, 180 s under ASan)
// KY_FUZZ_REPLAY   runs only the input of that index
// KY_FUZZ_SAVE     a folder: every input run is written there first
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Render/log/LogSink.h"
#include "Render/log/corelog.h"
#include "tests/fuzz/FuzzLoader.h"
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

std::string inputOf(const FuzzLoader& loader, const std::vector<std::string>& seeds, int index) {
    const auto count = static_cast<int>(seeds.size());
    if (index < count) return seeds[static_cast<size_t>(index)];
    kytest::FuzzMutator mutator(loader.format, streamSeed(loader.name, index));
    return mutator.mutate(seeds[static_cast<size_t>(index % count)]);
}

void save(const std::string& folder, const FuzzLoader& loader, int index, const std::string& input) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + loader.name + "-" + std::to_string(index) + ".bin";
    std::ofstream(path, std::ios::binary) << input;
    std::fprintf(stderr, "fuzz loader %s, input %d: %zu bytes in %s\n", loader.name.c_str(), index,
                 input.size(), path.c_str());
}

class LoaderFuzz : public ::testing::TestWithParam<std::string> {};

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

}  // namespace

TEST_P(LoaderFuzz, MutatedInputsTakeTheFailurePathInBoundedTime) {
    const FuzzLoader* loader = findLoader(GetParam());
    ASSERT_NE(loader, nullptr);
    const std::vector<std::string> seeds = loader->seeds();
    ASSERT_FALSE(seeds.empty()) << loader->name << " has no seed inputs";
    for (size_t i = 0; i < seeds.size(); ++i) ASSERT_FALSE(seeds[i].empty()) << loader->name << " seed " << i;

    const long replay = environmentNumber("KY_FUZZ_REPLAY", -1);
    const int inputs = static_cast<int>(std::max<long>(
        environmentNumber("KY_FUZZ_INPUTS", loader->defaultInputs), static_cast<long>(seeds.size())));
    const int first = replay >= 0 ? static_cast<int>(replay) : 0;
    const int last = replay >= 0 ? first + 1 : inputs;
    const char* saveFolder = std::getenv("KY_FUZZ_SAVE");

    kytest::FuzzScratch scratch;
    CountingLogSink log;
    kytest::FuzzWatch watch(loader->name, secondsPerInput());
    const auto started = std::chrono::steady_clock::now();
    for (int index = first; index < last; ++index) {
        const std::string input = inputOf(*loader, seeds, index);
        if (saveFolder && *saveFolder) save(saveFolder, *loader, index, input);
        watch.begin(index);
        try {
            loader->run(input, scratch);
        } catch (const std::exception& e) {
            ADD_FAILURE() << kytest::FuzzWatch::describe(loader->name, index,
                                                         std::string("threw ") + e.what());
        } catch (...) {
            ADD_FAILURE() << kytest::FuzzWatch::describe(loader->name, index, "threw");
        }
        watch.end();
        if (HasFailure()) {
            FAIL() << kytest::FuzzWatch::describe(loader->name, index, "a check failed");
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("fuzz loader %s: %d inputs in %.2f s, %llu log lines\n", loader->name.c_str(), last - first,
                seconds, static_cast<unsigned long long>(log.lines()));
    RecordProperty("inputs", last - first);
    RecordProperty("milliseconds", static_cast<int>(seconds * 1000.0));
}

INSTANTIATE_TEST_SUITE_P(Loaders, LoaderFuzz, ::testing::ValuesIn(loaderNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
