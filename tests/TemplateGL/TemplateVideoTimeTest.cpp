// A plain template's video asset drawn through EGL shows the frame of the
// time played, forwards and back again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Template/Config.h"
#include "Render/Template/RenderContext.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ReplaceTestTemplate.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;
using kytest::Rgba;
using kytest::rgbaNear;

// The clip and the config are written to a temporary folder, loaded as a template and drawn one
// frame at a time, with the centre pixel read back after each.
TEST(TemplateVideoTime, APlainTemplateShowsTheVideoFrameOfTheTimePlayed) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    constexpr int kSize = 64;
    kytest::TempDir dir;
    std::filesystem::create_directories(dir.file("assets"));
    std::filesystem::copy_file(kytest::fixtureFile("player_red_then_blue.mp4"), dir.file("assets/clip.mp4"));
    dir.write("config.json", R"({"version": "2.1.0", "type": 1, "fps": 25, "main": "main",
        "assets": [{"key": "shown", "type": 1, "name": "clip.mp4", "size": [64, 64]}],
        "comps": [{"name": "main", "size": [64, 64], "duration": 50,
                   "layers": [{"type": 1, "source": "shown", "range": [0, 0, 50]}]}]})");
    // The folder must be complete before this line, since the config is built from its path.
    auto config = std::make_unique<Config>(dir.path().string());
    auto root = std::make_unique<RenderContext>(config.get(), false, 0, -1);
    ASSERT_TRUE(root->isValid());

    // The order of the frames matters: 10 to 35 plays forwards, 5 jumps back and 45 goes forwards
    // again. At 25 fps these are 0.4, 1.4, 0.2 and 1.8 seconds, so a reader that only moved ahead
    // would still show blue at frame 5.
    const struct {
        int64_t frame;
        Rgba colour;
    } cases[] = {
        {10, {255, 0, 0, 255}}, {35, {0, 0, 255, 255}}, {5, {255, 0, 0, 255}}, {45, {0, 0, 255, 255}}};
    for (const auto& c : cases) {
        root->setCurrentTime(TimeUnit(c.frame, 25.0));
        root->renderFrame(GLTexture());
        const auto pixels = kytest::readTexturePixels(root->outputTexture().id(), kSize, kSize);
        // Four bytes a pixel in rows of 64: the centre pixel (32, 32) starts at (32 * 64 + 32) * 4
        // = 8320.
        const size_t at = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
        EXPECT_TRUE(rgbaNear(Rgba{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]}, c.colour, 12))
            << "frame " << c.frame;
    }
    // The context was handed a raw pointer to the config, so it goes first, while the config still
    // lives.
    root.reset();
    config.reset();
}
