// The template player drawn through EGL: plain templates end to end, the
// cached drawing of a dynamic template's still media slots, and the release
// pass of its replace configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicEntranceComp.h"
#include "Render/Template/DynamicSourceComp.h"
#include "Render/Template/RenderContext.h"
#include "Render/Template/ReplaceConfigApplier.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ReplaceTestTemplate.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;
using kytest::fixtureFile;
using kytest::Rgba;
using kytest::rgbaNear;

namespace {

// The template text below repeats this size as a literal 64, and the pixel readback relies on it,
// so the two have to change together.
constexpr int kSize = 64;

// A plain template of one 64 x 64 main composition whose one layer shows
// the asset.
std::string plainTemplate(const std::string& asset) {
    return R"({"version": "2.1.0", "type": 1, "fps": 25, "main": "main", "assets": [)" + asset +
           R"(], "comps": [{"name": "main", "size": [64, 64], "duration": 50,
                          "layers": [{"type": 1, "source": "shown", "range": [0, 0, 50]}]}]})";
}

class TemplatePlayerDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    // The context was given a plain pointer to the Config, so it has to go first.
    void TearDown() override {
        mContext.reset();
        mConfig.reset();
    }
    // The template in a folder of its own, its asset files copied to "assets/".
    RenderContext& play(const std::string& description, const std::vector<std::string>& assets = {}) {
        // copy_file throws when the target folder is missing, so a test creates "assets" before it
        // calls this. The files and the description are in place before the Config is given the
        // folder.
        for (const std::string& file : assets)
            std::filesystem::copy_file(
                file, mDir.file("assets/" + std::filesystem::path(file).filename().string()));
        mDir.write("config.json", description);
        mConfig = std::make_unique<Config>(mDir.path().string());
        mContext = std::make_unique<RenderContext>(mConfig.get(), false, 0, -1);
        return *mContext;
    }
    // Draws the given frame, counted at 25 per second, and returns the middle pixel. Frame 10 is
    // at 10/25 = 0.4 s, and with four bytes per pixel the offset is (32 * 64 + 32) * 4 = 8320.
    Rgba centre(int64_t frame) {
        mContext->setCurrentTime(TimeUnit(frame, 25.0));
        mContext->renderFrame(GLTexture());
        const std::vector<uint8_t> pixels =
            kytest::readTexturePixels(mContext->outputTexture().id(), kSize, kSize);
        const size_t at = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
        return Rgba{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    kytest::TempDir mDir;
    std::unique_ptr<Config> mConfig;
    std::unique_ptr<RenderContext> mContext;
};

// Counts the frames the slot really draws.
class CountingSourceComp : public DynamicSourceComp {
public:
    using DynamicSourceComp::DynamicSourceComp;
    // Counts first and then draws as the base class does, so a frame served from the cache without
    // a call to draw leaves the counter alone.
    void draw(GLTexture input, const TimeUnit& time) override {
        ++mDraws;
        DynamicSourceComp::draw(input, time);
    }
    int mDraws = 0;
};

}  // namespace

TEST_F(TemplatePlayerDraw, APlainTemplateShowsItsSolidAsset) {
    std::filesystem::create_directories(mDir.file("assets"));
    // The colour is written with alpha first: FF, then 00 FF 00, which is the opaque green
    // expected below.
    RenderContext& root =
        play(plainTemplate(R"({"key": "shown", "type": 4, "name": "#FF00FF00", "size": [64, 64]})"));
    ASSERT_TRUE(root.isValid());
    EXPECT_TRUE(rgbaNear(centre(0), Rgba{0, 255, 0, 255}));
}

TEST_F(TemplatePlayerDraw, APlainTemplateShowsTheFrameOfItsVideoAsset) {
    std::filesystem::create_directories(mDir.file("assets"));
    RenderContext& root =
        play(plainTemplate(R"({"key": "shown", "type": 1, "name": "player_blue.mp4", "size": [64, 64]})"),
             {fixtureFile("player_blue.mp4")});
    ASSERT_TRUE(root.isValid());
    // Decoded video does not give back exact colours, hence the tolerance of 12.
    EXPECT_TRUE(rgbaNear(centre(10), Rgba{0, 0, 255, 255}, 12));
}

TEST_F(TemplatePlayerDraw, AStillSlotDrawsOnceAndAVideoSlotEveryFrame) {
    kytest::DrawTestRoot scene(kSize, kSize);
    RenderManager& root = scene.root();
    auto* slot = new CountingSourceComp(&root, kSize, kSize, 50, "slot");
    slot->setStyle(0);
    scene.layer(root.addCompSource(slot, "slot-source", ""));
    TimeUnit start;
    ZuReplaceableAssetInfo still;
    still.mPath = fixtureFile("player_photo.png");
    ASSERT_NE(slot->replaceFile(still, start), nullptr);
    // Five frames with an unchanged still cost one real draw; the others come from the cache.
    for (int64_t frame = 0; frame < 5; ++frame) scene.renderFrame(frame, false);
    EXPECT_EQ(slot->mDraws, 1);
    EXPECT_TRUE(slot->isCached());

    ZuReplaceableAssetInfo video;
    video.mPath = fixtureFile("player_blue.mp4");
    TimeUnit videoStart;
    ASSERT_NE(slot->replaceFile(video, videoStart), nullptr);
    // The cache is dropped by the replacement itself, before another frame is drawn. Otherwise the
    // old photo would stay on screen in place of the video.
    EXPECT_FALSE(slot->isCached());
    slot->mDraws = 0;
    for (int64_t frame = 5; frame < 10; ++frame) scene.renderFrame(frame, false);
    EXPECT_EQ(slot->mDraws, 5);
    // The counter shows only that draw was called, so one more frame is drawn and its middle pixel
    // is compared with the blue of the video.
    scene.renderFrame(10);
    EXPECT_TRUE(rgbaNear(scene.pixel(kSize / 2, kSize / 2), Rgba{0, 0, 255, 255}, 12));
}

TEST_F(TemplatePlayerDraw, AReplaceTextThatDoesNotParseStillReleasesUnusedSources) {
    const std::vector<std::string> media(6, fixtureFile("player_photo.png"));
    mConfig = std::make_unique<Config>(std::string(KY_SOURCE_DIR) + "/tests/data/templates/dynamic_player");
    mConfig->setUserMedia(media, false);
    mContext = std::make_unique<RenderContext>(mConfig.get(), false, 0, -1);
    mContext->setCurrentTime(TimeUnit(int64_t{10}, 25.0));
    mContext->renderFrame(GLTexture());
    RenderComp* entrance = mContext->entranceComp();
    ASSERT_NE(entrance->destination(), nullptr) << "the entrance was drawn";
    // Takes the entrance composition away from each layer of the context that shows it, so that it
    // counts as unused. The cast gives null for layers of other kinds, which are passed over.
    for (RenderLayer* layer : mContext->layers()) {
        auto* av = dynamic_cast<RenderAVLayer*>(layer);
        if (av && av->source() && av->source()->comp() == entrance) av->clearSource();
    }
    // Clearing the layers alone does not free the drawn picture, so its absence after the next
    // call is the work of the release pass.
    ASSERT_NE(entrance->destination(), nullptr);
    // The text "[{" cannot be parsed, yet the release pass must still run. It drops the
    // destination, while the composition itself stays and can be asked for it afterwards.
    applyRenderContextReplaceConfig(mContext.get(), "[{", nullptr);
    EXPECT_EQ(entrance->destination(), nullptr);
}
