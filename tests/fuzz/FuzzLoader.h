#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzMutator.h"
#include "tests/support/TempDir.h"

namespace kytest {

// What a loader's run may use besides its input: a folder of its own that
// lives as long as the loader's whole run (files in it may be overwritten by
// the next input).
class FuzzScratch {
public:
    // Writes bytes to the named file of the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const {
        return mDir.write(name, bytes);
    }
    std::string file(const std::string& name) const { return mDir.file(name); }
    const TempDir& dir() const { return mDir; }

private:
    TempDir mDir;
};

// One reader of outside input in the harness: its seed inputs, the kind of
// mutations that suit them, how many inputs a default run makes, and what it
// does with one input. The run must not keep state from one input to the
// next (an input index replays alone) and must return in bounded time; it
// may fail in any way the engine fails on bad input (false, null, invalid,
// a log line), never by crashing.
struct FuzzLoader {
    std::string name;
    FuzzFormat format;
    int defaultInputs;
    std::function<std::vector<std::string>()> seeds;
    std::function<void(const std::string& input, FuzzScratch& scratch)> run;
};

// A reader that has a writer, in the harness's round-trip mode: read takes
// one input the way the engine reads such a file and returns what the engine
// then writes of it, or nothing when it refuses the input. The harness reads
// a mutated input, writes it, reads what was written and writes again: the
// two written forms must be equal. Like a loader's run, read keeps no state
// from one call to the next.
struct FuzzRoundTrip {
    std::string name;
    FuzzFormat format;
    int defaultInputs;
    std::function<std::vector<std::string>()> seeds;
    std::function<std::optional<std::string>(const std::string& input, FuzzScratch& scratch)> read;
};

// The committed seed files of tests/fuzz/seeds/<folder>/, in name order.
std::vector<std::string> fuzzSeedFiles(const std::string& folder);

// The loaders and the round-trip readers of the harness, in name order.
std::vector<FuzzLoader>& fuzzLoaders();
bool registerFuzzLoader(FuzzLoader loader);
std::vector<FuzzRoundTrip>& fuzzRoundTrips();
bool registerFuzzRoundTrip(FuzzRoundTrip reader);

}  // namespace kytest

// Adds a loader to the harness from any .cpp file in tests/fuzz/:
//
//   KY_FUZZ_LOADER(shape_json, kytest::FuzzFormat::kJson, 400, [] { return std::vector<std::string>{...}; })
//   (const std::string& input, kytest::FuzzScratch& scratch) {
//       ... read input the way the engine reads such a file ...
//   }
//
// The name (letters, digits and '_') becomes the test LoaderFuzz/<name>;
// the last argument, which may hold commas, gives the seeds.
#define KY_FUZZ_LOADER(loaderName, loaderFormat, loaderInputs, ...)                                \
    static void kyFuzzRun_##loaderName(const std::string&, kytest::FuzzScratch&);                  \
    [[maybe_unused]] static const bool kyFuzzRegistered_##loaderName = kytest::registerFuzzLoader( \
        {#loaderName, loaderFormat, loaderInputs, __VA_ARGS__, &kyFuzzRun_##loaderName});          \
    static void kyFuzzRun_##loaderName

// Adds a round-trip reader to the harness from any .cpp file in tests/fuzz/:
//
//   KY_FUZZ_ROUND_TRIP(resource_json, kytest::FuzzFormat::kJson, 300, [] { return ...seeds...; })
//   (const std::string& input, kytest::FuzzScratch& scratch) {
//       ... read input as the engine does, return what it writes (nullopt: refused) ...
//   }
//
// The name becomes the test LoaderFuzzRoundTrip/<name>; a round-trip reader
// of a loader's name gets the loader's inputs.
#define KY_FUZZ_ROUND_TRIP(readerName, readerFormat, readerInputs, ...)                             \
    static std::optional<std::string> kyFuzzRoundTrip_##readerName(const std::string&,              \
                                                                   kytest::FuzzScratch&);           \
    [[maybe_unused]] static const bool kyFuzzRoundTripRegistered_##readerName =                     \
        kytest::registerFuzzRoundTrip(                                                              \
            {#readerName, readerFormat, readerInputs, __VA_ARGS__, &kyFuzzRoundTrip_##readerName}); \
    static std::optional<std::string> kyFuzzRoundTrip_##readerName
