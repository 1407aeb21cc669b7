/*
 * Reads seed inputs from disk and keeps two registries, one of loaders and one of round-trip
 * readers. Registration runs from static initialisers in other .cpp files, so each list is a
 * function-local static, built on first use whatever order those files start in. Both lists stay
 * sorted by name because every insertion goes to its lower bound.
 */
#include "tests/fuzz/FuzzLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/FileBytes.h"

namespace kytest {

std::vector<std::string> fuzzSeedFiles(const std::string& folder) {
    std::vector<std::string> paths;
    const std::filesystem::path dir = std::filesystem::path(KY_SOURCE_DIR) / "tests/fuzz/seeds" / folder;
    // A missing folder throws here instead of giving an empty seed list.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file()) paths.push_back(entry.path().string());
    }
    // Directory iteration has no fixed order; sorting gives a seed the same index on every
    // machine.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> seeds;
    for (const std::string& path : paths) seeds.push_back(fileString(path));
    return seeds;
}

std::vector<FuzzLoader>& fuzzLoaders() {
    static std::vector<FuzzLoader> loaders;
    return loaders;
}

bool registerFuzzLoader(FuzzLoader loader) {
    std::vector<FuzzLoader>& loaders = fuzzLoaders();
    const auto at =
        std::lower_bound(loaders.begin(), loaders.end(), loader.name,
                         [](const FuzzLoader& l, const std::string& name) { return l.name < name; });
    // In a sorted list an equal name can only stand at the lower bound, so one comparison finds a
    // duplicate.
    if (at != loaders.end() && at->name == loader.name) {
        std::fprintf(stderr, "fuzz loader %s is registered twice\n", loader.name.c_str());
        std::abort();
    }
    loaders.insert(at, std::move(loader));
    return true;
}

std::vector<FuzzRoundTrip>& fuzzRoundTrips() {
    static std::vector<FuzzRoundTrip> readers;
    return readers;
}

bool registerFuzzRoundTrip(FuzzRoundTrip reader) {
    std::vector<FuzzRoundTrip>& readers = fuzzRoundTrips();
    const auto at =
        std::lower_bound(readers.begin(), readers.end(), reader.name,
                         [](const FuzzRoundTrip& r, const std::string& name) { return r.name < name; });
    if (at != readers.end() && at->name == reader.name) {
        std::fprintf(stderr, "fuzz round-trip reader %s is registered twice\n", reader.name.c_str());
        std::abort();
    }
    readers.insert(at, std::move(reader));
    return true;
}

}  // namespace kytest
