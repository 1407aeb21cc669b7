#pragma once

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace kytest {

// The template of a generated package: a main composition of width x
// height and frames at fps, filled by `layers` solid layers of the colour
// (each a layer over an asset of its own, all of the package's size).
struct PackageTemplate {
    int width = 64;
    int height = 36;
    int frames = 50;
    int fps = 25;
    std::string colour = "#FF0000";
    int layers = 1;
};

// Ways a package folder can be broken.
enum class BrokenPackage {
    kNoConfig,     // the folder holds no config.json
    kUnparsable,   // config.json is not JSON
    kNoMainComp,   // "main" names no composition of "comps"
    kZeroSize,     // the main composition is 0 x 0
    kMissingAsset  // its one layer shows an image file that is not there
};

// The config.json of a package of the "mod_type" with the template.
std::string packageConfigJson(int modType, const PackageTemplate& layout = {});
// The config.json (or, for kNoConfig, nothing) of a broken package.
std::string brokenPackageConfigJson(int modType, BrokenPackage kind);
// Every package description above for the "mod_type": the working one
// and each broken one, for seeds.
std::vector<std::string> packageConfigSeeds(int modType);

// A filter package ("mod_type" 2) that changes the colours of the picture it
// lies over: its main composition holds one adjustment layer, over the
// whole template and all its frames, with one colour effect.
struct FilterLook {
    int width = 64;
    int height = 36;
    int frames = 50;
    int fps = 25;
    std::string effect;
    // The JSON value of the effect's "data".
    std::string data;

    // Warm: the picture half tinted from a dark brown to a cream white.
    static FilterLook warm();
    // Black and white: no saturation left.
    static FilterLook blackAndWhite();
};

std::string filterConfigJson(const FilterLook& look);

// Package folders written at test time under a temporary folder of their
// own, removed with it.
class EffectPackages {
public:
    static constexpr int kFilterModType = 2;

    // A new folder holding the package; its path.
    std::string package(int modType, const PackageTemplate& layout = {});
    std::string broken(int modType, BrokenPackage kind);
    std::string filter(const PackageTemplate& layout = {}) { return package(kFilterModType, layout); }
    std::string filter(const FilterLook& look) { return folder(filterConfigJson(look)); }
    std::string brokenFilter(BrokenPackage kind) { return broken(kFilterModType, kind); }
    const TempDir& dir() const { return mDir; }

private:
    std::string folder(const std::string& config);

    TempDir mDir;
    int mCount = 0;
};

}  // namespace kytest
