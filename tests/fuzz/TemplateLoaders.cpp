// Template documents as the engine reads them: a template folder's
// config.json (plain and in the scrambled asset form) through the template
// player, replace configurations through their readers and appliers,
// composition and layer JSON through a render root, and the data files the
// layers name.
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/AssetFileReader.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Graph/FrameRequestMap.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/Config.h"
#include "Render/Template/RenderContext.h"
#include "tests/fuzz/FuzzGraphRoot.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ReplaceFuzzGraph.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

const char* const kTemplates[] = {"plain_basic", "plain_no_main", "dynamic_basic", "dynamic_cycle",
                                  "dynamic_player"};

std::string templateFolder(const std::string& name) {
    return std::string(KY_SOURCE_DIR) + "/tests/data/templates/" + name;
}

uint64_t variantOf(const std::string& input) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : input) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// User media for dynamic templates: pictures and a video, in a number and
// order that the input picks.
std::vector<std::string> userMedia(uint64_t variant) {
    const std::string dir = KY_FIXTURE_DIR;
    const std::string files[] = {dir + "/fuzz_picture.png", dir + "/fuzz_clip.mp4", dir + "/fuzz_picture.jpg",
                                 dir + "/fuzz_clip.mp4", "/no/such/photo.png"};
    std::vector<std::string> media;
    const size_t count = variant % 7;
    for (size_t i = 0; i < count; ++i) media.push_back(files[(variant >> (3 * i + 3)) % 5]);
    return media;
}

// The template folder's config.json through Config and the template player.
void playTemplate(const std::string& folder, uint64_t variant) {
    Config config(folder);
    config.renderSettings()->setPreviewScale(5);
    (void)config.durationFrames();
    config.setUserMedia(userMedia(variant), (variant & 1) != 0);
    (void)config.durationFrames();
    const Config copy(config);
    (void)copy.assets().size();
    RenderContext context(&config, false, 0, -1);
    const double rate = context.frameRate() > 0.0 ? context.frameRate() : 25.0;
    for (const int64_t frame : {int64_t{0}, int64_t{30}}) {
        FrameRequestMap requests;
        context.collectSourceFrames(TimeUnit(frame, rate), requests);
    }
    (void)context.isAnimated();
    if (kytest::GLTestEnvironment::context() && kytest::worthDrawing(context)) {
        context.setCurrentTime(TimeUnit(int64_t{1}, rate));
        context.renderFrame(GLTexture());
    }
}

std::vector<std::string> plainConfigs() {
    std::vector<std::string> seeds;
    for (const char* name : kTemplates)
        seeds.push_back(kytest::fileString(templateFolder(name) + "/config.json"));
    return seeds;
}

std::vector<std::string> scrambledConfigs() {
    kytest::TempDir dir;
    std::vector<std::string> seeds;
    for (const char* name : kTemplates) {
        const std::string out = dir.file(std::string(name) + ".scrambled");
        if (AssetFileReader::writeAssetFile(AssetFileReader::kScrambled, templateFolder(name), "config.json",
                                            out))
            seeds.push_back(kytest::fileString(out));
    }
    return seeds;
}

std::vector<std::string> replaceSeeds() {
    std::vector<std::string> seeds = kytest::fuzzSeedFiles("replace_config");
    for (std::string& seed : seeds) seed = kytest::withFixtureFiles(seed);
    return seeds;
}

}  // namespace

KY_FUZZ_LOADER(config_plain, kytest::FuzzFormat::kJson, 150, plainConfigs)
(const std::string& input, kytest::FuzzScratch& scratch) {
    scratch.write("template/config.json", input);
    playTemplate(scratch.file("template"), variantOf(input));
}

KY_FUZZ_LOADER(config_scrambled, kytest::FuzzFormat::kBinary, 150, scrambledConfigs)
(const std::string& input, kytest::FuzzScratch& scratch) {
    scratch.write("template/config.json", input);
    playTemplate(scratch.file("template"), variantOf(input));
}

KY_FUZZ_LOADER(replace_config, kytest::FuzzFormat::kJson, 150, replaceSeeds)
(const std::string& input, kytest::FuzzScratch&) {
    kytest::ReplaceFuzzGraph plain(false);
    plain.run(input);
    kytest::ReplaceFuzzGraph dynamic(true);
    dynamic.run(input);
    // The readers of the template configuration, and a dynamic template
    // laid out for what it names.
    Config config(templateFolder("dynamic_basic"));
    config.readReplaceJson(input, true);
    (void)config.durationFrames();
    Config player(templateFolder("dynamic_player"));
    player.renderSettings()->setPreviewScale(5);
    if (player.readReplaceJson(input, (variantOf(input) & 1) != 0)) {
        RenderContext context(&player, false, 0, -1);
        context.applyReplaceConfig(nullptr);
    }
}

KY_FUZZ_LOADER(composition_json, kytest::FuzzFormat::kJson, 150,
               [] { return kytest::fuzzSeedFiles("composition"); })
(const std::string& input, kytest::FuzzScratch&) {
    kytest::FuzzGraphRoot root;
    root.load(input);
    root.exercise();
}

// The input is a data file; one composition names it from every reader that
// takes one (mask, layer styles, transform, remap, camera focal lengths), so
// each reader meets every form.
KY_FUZZ_LOADER(data_file, kytest::FuzzFormat::kJson, 120, [] { return kytest::fuzzSeedFiles("data_file"); })
(const std::string& input, kytest::FuzzScratch&) {
    kytest::FuzzGraphRoot root;
    root.tpl().writeData("data.json", input);
    root.load(R"({"fps": 25, "duration": 50, "layers": [
        {"type": 1, "source": "solid", "range": [0, 50], "mask": "data.json", "transform": "data.json",
         "remap": "data.json",
         "layerStyles": [{"name": "frameFX/enabled", "data": "data.json"},
                         {"name": "solidFill/enabled", "data": "data.json"}]},
        {"type": 4, "range": [0, 50], "focal": "data.json"},
        {"type": 65537, "source": "solid", "range": [0, 50]}]})");
    root.exercise();
}
