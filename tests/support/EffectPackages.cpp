/*
 * Builds config.json texts by joining strings, and writes them into numbered folders of a
 * temporary directory. Working packages, filters and most broken variants end in templateJson, so
 * they share one skeleton and differ in the layers, assets and main name handed to it. The free
 * functions keep no state; EffectPackages owns the directory and the folder counter, so a returned
 * path is good for as long as that object lives. Names, colours and effect names are inserted
 * without escaping, so a quote or backslash in them would change the JSON.
 */
#include "tests/support/EffectPackages.h"

#include <filesystem>

namespace kytest {

namespace {

std::string sizeText(int width, int height) {
    return "[" + std::to_string(width) + ", " + std::to_string(height) + "]";
}

// A plain template description: root "type" 1, the main composition "main"
// holding the layers, and the assets.
std::string templateJson(int modType, const std::string& mainName, int width, int height, int frames, int fps,
                         const std::string& layers, const std::string& assets) {
    return "{\"mod_type\": " + std::to_string(modType) +
           ", \"type\": 1, \"version\": \"2.0.0\", \"fps\": " + std::to_string(fps) + ", \"main\": \"" +
           mainName + "\", \"description\": \"generated\", " +
           "\"comps\": [{\"name\": \"main\", \"size\": " + sizeText(width, height) +
           ", \"duration\": " + std::to_string(frames) + ", \"layers\": [" + layers + "]}], \"assets\": [" +
           assets + "]}";
}

// The key serves as both the layer's uuid and its source, so an asset with the same "key" has to
// be in the asset list for the layer to find its content.
std::string layerJson(const std::string& key, int frames) {
    return "{\"type\": 1, \"uuid\": \"" + key + "\", \"source\": \"" + key + "\", \"range\": [0, 0, " +
           std::to_string(frames) + "]}";
}

}  // namespace

std::string packageConfigJson(int modType, const PackageTemplate& layout) {
    std::string layers;
    std::string assets;
    // Layer i and asset i share the key "fill" + i, and a separator goes before each element but
    // the first. Two layers give fill0 and fill1; zero layers leave both arrays empty, which still
    // parses.
    for (int i = 0; i < layout.layers; ++i) {
        const std::string key = "fill" + std::to_string(i);
        if (i > 0) {
            layers += ", ";
            assets += ", ";
        }
        layers += layerJson(key, layout.frames);
        assets += "{\"type\": 4, \"key\": \"" + key + "\", \"name\": \"" + layout.colour +
                  "\", \"size\": " + sizeText(layout.width, layout.height) + "}";
    }
    return templateJson(modType, "main", layout.width, layout.height, layout.frames, layout.fps, layers,
                        assets);
}

FilterLook FilterLook::warm() {
    FilterLook look;
    look.effect = "ADBE Tint";
    look.data = "[0.16, 0.06, 0, 1, 1, 0.86, 0.62, 1, 0.5]";
    return look;
}

FilterLook FilterLook::blackAndWhite() {
    FilterLook look;
    look.effect = "ZU_Hue_And_Saturation";
    look.data = "[0, 0]";
    return look;
}

// The data goes in without quotes, so it must be a complete JSON value by itself. A FilterLook
// with its default empty data would leave nothing after the colon, and the text would not parse.
std::string filterConfigJson(const FilterLook& look) {
    // No source: the adjustment layer takes the composition's size.
    const std::string layer = "{\"type\": 513, \"uuid\": \"look\", \"range\": [0, 0, " +
                              std::to_string(look.frames) + "], \"effects\": [{\"name\": \"" + look.effect +
                              "\", \"data\": " + look.data + "}]}";
    return templateJson(EffectPackages::kFilterModType, "main", look.width, look.height, look.frames,
                        look.fps, layer, "");
}

std::string brokenPackageConfigJson(int modType, BrokenPackage kind) {
    const PackageTemplate layout;
    switch (kind) {
        case BrokenPackage::kNoConfig:
            return {};
        case BrokenPackage::kUnparsable:
            // The text stops where a value is due, so a parser reaches the end of input inside an
            // open object.
            return "{\"mod_type\": " + std::to_string(modType) + ", \"type\": 1, \"comps\": [{\"name\": ";
        case BrokenPackage::kNoMainComp:
            // templateJson names its one composition "main" regardless of this argument, so
            // "elsewhere" matches none. The rest of the description stays well formed.
            return templateJson(modType, "elsewhere", layout.width, layout.height, layout.frames, layout.fps,
                                layerJson("fill0", layout.frames),
                                "{\"type\": 4, \"key\": \"fill0\", \"name\": \"#00FF00\", \"size\": [8, 8]}");
        // The zero size reaches the composition and its asset alike, as packageConfigJson uses one
        // size for both.
        case BrokenPackage::kZeroSize: {
            PackageTemplate empty = layout;
            empty.width = 0;
            empty.height = 0;
            return packageConfigJson(modType, empty);
        }
        case BrokenPackage::kMissingAsset:
            // Layer and asset agree on the key "picture", so the lookup by key succeeds and the
            // image file is the one thing absent.
            return templateJson(modType, "main", layout.width, layout.height, layout.frames, layout.fps,
                                layerJson("picture", layout.frames),
                                "{\"type\": 1, \"key\": \"picture\", \"name\": \"absent.png\", \"size\": " +
                                    sizeText(layout.width, layout.height) + "}");
    }
    return {};
}

std::vector<std::string> packageConfigSeeds(int modType) {
    // The second layout is filled by position: width, height, frames, fps, colour, layers.
    // Reordering the fields of PackageTemplate would change its meaning.
    std::vector<std::string> seeds{packageConfigJson(modType),
                                   packageConfigJson(modType, {32, 32, 10, 10, "#0000FF", 3})};
    // kNoConfig is not in this list, since it would add just an empty string. The result is six
    // seeds: two working packages, then four broken ones.
    for (BrokenPackage kind : {BrokenPackage::kUnparsable, BrokenPackage::kNoMainComp,
                               BrokenPackage::kZeroSize, BrokenPackage::kMissingAsset}) {
        seeds.push_back(brokenPackageConfigJson(modType, kind));
    }
    return seeds;
}

// The counter rises on each call, so folders are package0, package1 and so on, and two packages
// with equal configs still get separate folders. An empty config creates the folder without a
// config.json, which is how kNoConfig takes effect.
std::string EffectPackages::folder(const std::string& config) {
    const std::string name = "package" + std::to_string(mCount++);
    std::filesystem::create_directories(mDir.path() / name);
    if (!config.empty()) mDir.write(name + "/config.json", config);
    return mDir.file(name);
}

std::string EffectPackages::package(int modType, const PackageTemplate& layout) {
    return folder(packageConfigJson(modType, layout));
}

std::string EffectPackages::broken(int modType, BrokenPackage kind) {
    return folder(brokenPackageConfigJson(modType, kind));
}

}  // namespace kytest
