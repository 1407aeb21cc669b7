/*
 * Drives StickerManager through the composition graph and checks where stickers land, which frame
 * their composition shows, how media slots are refilled and when a removal takes effect. The
 * fixture turns a JSON snippet into a template, adds it to the root and uses the returned name to
 * reach both the sticker's layer and its composition. Setting that composition's clock is what
 * moves the loops on, so the loop tests feed rising times and read the clock back. The manager
 * works on the caller's Config, and a removed sticker stays counted until processRemovals runs.
 */
#include <gtest/gtest.h>

#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/StickerConfig.h"
#include "Render/Template/StickerManager.h"
#include "tests/support/PlayerTemplates.h"

using namespace KYVideoEngine::Core;

namespace {

// The "type" value that addSticker accepts; the last test loads type 1 and gets an empty name
// back.
constexpr int kStickerType = 128;
// A replaceable solid slot ("ui") and the layer that shows it.
const char* const kSlotAsset =
    R"({"type": 4, "key": "slot", "name": "#0000FF", "size": [100, 50], "ui": {"key": "photo"}})";
const char* const kSlotLayer = R"({"type": 1, "uuid": "slot", "source": "slot", "range": [0, 0, 30]})";

std::string videoFixture() {
    return std::string(KY_FIXTURE_DIR) + "/template_video_4s.mp4";
}

class StickerManagerTest : public ::testing::Test {
protected:
    // A 100 x 50 sticker of `frames` frames with the "sticker" object given.
    Config& sticker(const std::string& settings, int frames = 30) {
        // The settings follow a leading comma and a key, so they must be one complete JSON value;
        // "{}" sets nothing. The returned reference has to survive later loads, since some tests
        // hold two or three at once.
        return tpl.load(kytest::oneCompTemplate(kStickerType, 100, 50, frames, kSlotLayer, kSlotAsset,
                                                R"(, "sticker": )" + settings));
    }
    // Works because the name a sticker gets is also the name of its composition. Gives null once
    // the sticker is destroyed.
    RenderComp* mainComp(const std::string& name) { return tpl.root().findComp(name); }
    // The composition frame the clock sets for each elapsed frame.
    std::vector<int64_t> framesShown(const std::string& name, int64_t from, int64_t to) {
        std::vector<int64_t> shown;
        RenderComp* comp = mainComp(name);
        for (int64_t f = from; f <= to; ++f) {
            // The composition may keep another frame than the one it is given: with 30 frames and
            // an interval of 10, 40 goes in and 0 comes out. The call also moves the loop state
            // on, so walking the same frames twice need not give the same list.
            comp->setCurrentTime(TimeUnit(f, 25.0));
            shown.push_back(comp->currentTime().frame());
        }
        return shown;
    }
    // Both ends are included: run(0, 29) has 30 values.
    static std::vector<int64_t> run(int64_t from, int64_t to) {
        std::vector<int64_t> values;
        for (int64_t v = from; v <= to; ++v) values.push_back(v);
        return values;
    }
    static std::vector<int64_t> repeat(int64_t value, size_t count) {
        return std::vector<int64_t>(count, value);
    }
    static std::vector<int64_t> join(std::initializer_list<std::vector<int64_t>> parts) {
        std::vector<int64_t> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    // Must stay above stickers: members are built in order and destroyed in reverse, so the root
    // exists before the manager takes its address and outlives it.
    kytest::PlayerTemplates tpl;
    StickerManager stickers{&tpl.root()};
};

TEST_F(StickerManagerTest, TheAnchorPointLandsOnThePosition) {
    // Anchors 1 to 9 go row by row through a 3 x 3 grid from the top left. 0 and 10 lie outside
    // the grid and count as the centre, like 5.
    const struct {
        int anchor;
        Vec3 point;  // in sticker pixels
    } cases[] = {{0, {50, 25, 0}}, {1, {0, 0, 0}},    {2, {50, 0, 0}},   {3, {100, 0, 0}},
                 {4, {0, 25, 0}},  {5, {50, 25, 0}},  {6, {100, 25, 0}}, {7, {0, 50, 0}},
                 {8, {50, 50, 0}}, {9, {100, 50, 0}}, {10, {50, 25, 0}}};
    for (const auto& c : cases) {
        Config& config =
            sticker(R"({"anchor": )" + std::to_string(c.anchor) + R"(, "position": [300.0, 200.0]})");
        const std::string name = stickers.addSticker(&config, 0, false);
        ASSERT_FALSE(name.empty());
        RenderAVLayer* layer = stickers.stickerLayer(name);
        // The layer's own anchor stays at its centre whatever the setting, and the position is
        // moved instead. With anchor 1 at (300, 200) the centre has to lie at (350, 225) for the
        // corner to land on the given point.
        EXPECT_EQ(layer->anchorAt(0), Vec3(50, 25, 0));
        const Vec3 landed = layer->layerPointToComp(c.point, RenderLayer::kPixelSpace, 0);
        EXPECT_NEAR(landed.x(), 300, 1e-3) << c.anchor;
        EXPECT_NEAR(landed.y(), 200, 1e-3) << c.anchor;
        EXPECT_FALSE(layer->isEnabled()) << "a new sticker waits to be shown";
    }
}

TEST_F(StickerManagerTest, ARelativePositionIsTurnedIntoPixelsOnce) {
    // The values are percentages of the root: 50 percent of 1280 x 720 is (640, 360).
    Config& config = sticker(R"({"absolute": false, "position": [50.0, 50.0]})");
    const std::string name = stickers.addSticker(&config, 0, false);
    EXPECT_EQ(stickers.stickerPosition(name), Vec3(640, 360, 0));
    stickers.setStickerScale(name, 2, 3);
    stickers.setStickerRotation(name, 45);
    stickers.setStickerPosition(name, 10, 10);
    // Setting x and y leaves z at 0, while a reset gives 1 on all three axes.
    EXPECT_EQ(stickers.stickerScale(name), Vec3(2, 3, 0));
    // Goes back to the converted pixels, not to the raw 50, 50 of the settings.
    stickers.resetStickerTransform(name);
    EXPECT_EQ(stickers.stickerPosition(name), Vec3(640, 360, 0));
    EXPECT_EQ(stickers.stickerScale(name), Vec3(1, 1, 1));
    EXPECT_EQ(stickers.stickerRotation(name), Vec3(0, 0, 0));
    // The same Config gives the same name and no second sticker. If 640 were taken as a percentage
    // again, x would become 6.4 x 1280 = 8192.
    EXPECT_EQ(stickers.addSticker(&config, 0, true), name);
    EXPECT_EQ(stickers.stickerPosition(name), Vec3(640, 360, 0)) << "adding again converts nothing again";
    EXPECT_EQ(stickers.stickerCount(), 1u);
    EXPECT_EQ(stickers.stickerPosition("no such sticker"), Vec3(0, 0, 0));
}

TEST_F(StickerManagerTest, LayerTimesFollowTheStartFrame) {
    Config& config = sticker("{}");
    const std::string name = stickers.insertSticker(&config, 100, 0);
    RenderAVLayer* layer = stickers.stickerLayer(name);
    EXPECT_EQ(layer->startTime().frame(), 100);
    EXPECT_EQ(layer->inPoint().frame(), 100);
    // The layer has a length of its own, not that of the 30-frame composition.
    EXPECT_EQ(layer->duration().frame(), 150);
    // The manager writes the start frame back into the caller's Config.
    EXPECT_EQ(config.stickerConfig()->mStartFrame, 100);
}

TEST_F(StickerManagerTest, WholeLoopPassesWithIntervalEndAfterTheLoopCount) {
    Config& config = sticker(R"({"loop_type": 1, "interval": 10, "loop_num": 2})");
    const std::string name = stickers.addSticker(&config, 0, false);
    // A new sticker is disabled, so without this the isEnabled checks below could not tell an
    // ended loop from a sticker that was never shown.
    stickers.setStickerVisible(name, true);
    // One pass is 30 frames plus the interval of 10. The clock is not held during the interval but
    // counts on to 39, and elapsed frame 40 starts the second pass at 0.
    EXPECT_EQ(framesShown(name, 0, 40), join({run(0, 29), run(30, 39), {0}}))
        << "the interval runs past the end";
    // Time jumps from 40 to 79, which is still in the second pass: 79 - 40 = 39. Frame 80 is the
    // first beyond 2 x 40.
    EXPECT_EQ(framesShown(name, 79, 79), std::vector<int64_t>{39});
    EXPECT_TRUE(stickers.stickerLayer(name)->isEnabled());
    EXPECT_EQ(framesShown(name, 80, 80), std::vector<int64_t>{0});
    EXPECT_FALSE(stickers.stickerLayer(name)->isEnabled()) << "the third pass hides it at once";
    // The end of the loops hides the sticker but does not destroy it, so its layer could still be
    // asked above.
    ASSERT_EQ(stickers.stickerCount(), 1u);
    stickers.processRemovals(false);
    EXPECT_EQ(stickers.stickerCount(), 0u);
    EXPECT_EQ(mainComp(name), nullptr);
    EXPECT_TRUE(tpl.root().sources().empty());
    EXPECT_EQ(tpl.root().layerCount(), 0u);
}

TEST_F(StickerManagerTest, SectionLoopPlaysIntroPassesAndOutro) {
    Config& config = sticker(
        R"({"loop_type": 0, "start_time": 10, "end_time": 20, "interval": 5, "loop_num": 2, "loop": false})",
        40);
    const std::string name = stickers.addSticker(&config, 0, false);
    // Elapsed 0 to 9 is the intro, 10 to 19 the section, 20 to 24 the interval held on frame 20,
    // and 25 to 34 the second pass from frame 10. With both passes used, 35 to 55 play from 20 to
    // 40 and the clock then stays there.
    EXPECT_EQ(framesShown(name, 0, 60),
              join({run(0, 19), repeat(20, 5), run(10, 19), run(20, 40), repeat(40, 5)}));

    Config& forever =
        sticker(R"({"loop_type": 0, "start_time": 10, "end_time": 30, "interval": 5, "loop": true})", 40);
    const std::string endless = stickers.addSticker(&forever, 0, false);
    // The section of 20 frames and the interval of 5 make a pass restart every 25 frames, at
    // elapsed 35 and 60. Frame 30 is already the first of the five interval frames, so only four
    // repeats follow.
    EXPECT_EQ(framesShown(endless, 0, 60),
              join({run(0, 30), repeat(30, 4), run(10, 30), repeat(30, 4), {10}}));

    Config& empty = sticker(R"({"loop_type": 0, "start_time": 10, "end_time": 10, "loop": true})", 40);
    const std::string still = stickers.addSticker(&empty, 0, false);
    EXPECT_EQ(framesShown(still, 11, 11), std::vector<int64_t>{0}) << "an empty pass shows frame 0";
}

TEST_F(StickerManagerTest, PauseKeepsTheFrameAndRestartRefillsTheLoops) {
    Config& config = sticker(R"({"loop_type": 1, "loop_num": 1})");
    const std::string name = stickers.addSticker(&config, 0, false);
    RenderComp* comp = mainComp(name);
    framesShown(name, 5, 5);
    stickers.pauseSticker(name);
    EXPECT_TRUE(stickers.isStickerPaused(name));
    // A paused composition reports success but ignores the time: 12 is asked for and 5 stays.
    EXPECT_TRUE(comp->setCurrentTime(TimeUnit(int64_t{12}, 25.0)));
    EXPECT_EQ(comp->currentTime().frame(), 5);
    stickers.resumeSticker(name);
    EXPECT_EQ(framesShown(name, 20, 20), std::vector<int64_t>{20}) << "no catching up";
    // Stands for a used-up loop count. The restart has to refill it from loop_num, here 1, and
    // lift the pause as well.
    config.stickerConfig()->mLoopBudget = 0;
    stickers.pauseSticker(name);
    stickers.restartSticker(name);
    EXPECT_FALSE(stickers.isStickerPaused(name));
    EXPECT_EQ(config.stickerConfig()->mLoopBudget, 1);
    EXPECT_FALSE(stickers.isStickerPaused("no such sticker"));
    // The root is not the composition of a sticker, so the manager answers false.
    EXPECT_FALSE(stickers.updateStickerTime(&tpl.root(), TimeUnit(int64_t{0}, 25.0)));
}

TEST_F(StickerManagerTest, AFailedReplacementLeavesNothingBehind) {
    Config& config = sticker("{}");
    const std::string name = stickers.addSticker(&config, 0, false);
    ASSERT_EQ(stickers.replaceableMediaCount(name), 1u);
    // Taken before the attempts, so a source added for a missing file and not withdrawn would show
    // in the count.
    const size_t sources = tpl.root().sources().size();
    // The cast relies on kSlotLayer being the template's single layer.
    auto* slot = static_cast<RenderAVLayer*>(mainComp(name)->layers().front());
    const std::string slotKey = slot->sourceKey();
    EXPECT_FALSE(stickers.replaceStickerMedia(name, tpl.dir().file("missing.mp4"), 0, true));
    EXPECT_FALSE(stickers.replaceStickerMediaDirect(name, tpl.dir().file("missing.png"), 0));
    // With one slot only index 0 exists, so even an existing file is refused at 1.
    EXPECT_FALSE(stickers.replaceStickerMedia(name, videoFixture(), 1, false)) << "no such slot";
    EXPECT_FALSE(stickers.replaceStickerMedia("no such sticker", videoFixture(), 0, false));
    EXPECT_EQ(tpl.root().sources().size(), sources);
    EXPECT_TRUE(stickers.replacedMediaFiles(name).empty());
    EXPECT_EQ(slot->sourceKey(), slotKey);
    EXPECT_EQ(stickers.replacedMediaLayer(name, 0), nullptr);

    Mat4 local;
    Mat4 full;
    EXPECT_FALSE(stickers.replacedMediaMatrices(name, 0, &local, &full));
}

TEST_F(StickerManagerTest, AFittedVideoCoversTheSlotAndItsMatrixCanBeSet) {
    Config& config = sticker("{}");
    const std::string name = stickers.addSticker(&config, 0, false);
    // With true as the last argument the slot shows a composition that holds the video, and
    // replacedMediaLayer gives the layer inside it.
    ASSERT_TRUE(stickers.replaceStickerMedia(name, videoFixture(), 0, true));
    EXPECT_EQ(stickers.replacedMediaFiles(name), (std::map<int, std::string>{{0, videoFixture()}}));
    auto* slot = static_cast<RenderAVLayer*>(mainComp(name)->layers().front());
    ASSERT_NE(slot->source(), nullptr);
    EXPECT_EQ(slot->source()->sourceType(), AVSource::kTypeComp);
    RenderAVLayer* fitted = stickers.replacedMediaLayer(name, 0);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->parentComp(), slot->source()->comp());
    // Both axes get 100 / 32 = 3.125, so the picture keeps its proportions. At that scale a source
    // height of 16 already fills the slot's 50 pixels.
    EXPECT_EQ(fitted->scaleAt(0), Vec3(100.0f / 32, 100.0f / 32, 1)) << "one scale that covers 100 x 50";

    Mat4 placed(true);
    placed.setToTranslation(Vec3(7, 9, 0));
    // The matrix replaces the fit instead of adding to it: a pure translation brings the scale
    // from 3.125 back to 1.
    ASSERT_TRUE(stickers.setReplacedMediaMatrix(name, 0, &placed));
    Mat4 local;
    Mat4 full;
    ASSERT_TRUE(stickers.replacedMediaMatrices(name, 0, &local, &full));
    const Vec3 origin = local.transformPoint(Vec3(0, 0, 0));
    EXPECT_NEAR(origin.x(), 7, 1e-3);
    EXPECT_NEAR(origin.y(), 9, 1e-3);
    EXPECT_EQ(fitted->scaleAt(0), Vec3(1, 1, 1));
    // In root pixels: the sticker is centred on (0, 0), so its own (0, 0)
    // lies at (-50, -25).
    const Vec3 inRoot = full.transformPoint(Vec3(0, 0, 0));
    EXPECT_NEAR(inRoot.x(), 7 - 50, 1e-3);
    EXPECT_NEAR(inRoot.y(), 9 - 25, 1e-3);

    // Destroying the sticker takes the fitted composition and both new
    // sources with it.
    const std::string fitName = fitted->parentComp()->name();
    // Asking twice must still destroy the sticker only once. The composition's name was copied
    // first because the fitted layer goes with the sticker.
    stickers.removeSticker(name);
    stickers.removeSticker(name);
    stickers.processRemovals(false);
    EXPECT_TRUE(tpl.root().sources().empty());
    EXPECT_EQ(tpl.root().findComp(fitName), nullptr);
}

TEST_F(StickerManagerTest, AVideoThatFollowsTheLoopsPlaysOnThroughEachPass) {
    Config& config = sticker(R"({"loop_type": 1, "interval": 10, "loop": true})");
    const std::string name = stickers.addSticker(&config, 0, false);
    ASSERT_TRUE(stickers.replaceStickerMedia(name, videoFixture(), 0, true));
    auto* slot = static_cast<RenderAVLayer*>(mainComp(name)->layers().front());
    AVSource* shown = slot->source();
    ASSERT_NE(shown, nullptr);
    // Kept now, because the slot gets other media below while the checks still look for this
    // video.
    const std::string videoKey = stickers.replacedMediaLayer(name, 0)->sourceKey();
    // The video time asked for at the start of the slot, in pass k: k passes
    // of 40 frames later.
    auto requestedAtStart = [&] {
        FrameRequestMap requests;
        shown->collectFrameRequests(slot, TimeUnit(int64_t{0}, 25.0), requests);
        // Indexing the map with a key it lacks adds an empty list, so -1 means no request and
        // cannot be mistaken for time 0.
        return requests[videoKey].empty() ? -1.0 : requests[videoKey].front();
    };
    framesShown(name, 0, 0);
    EXPECT_NEAR(requestedAtStart(), 0.0, 1e-6);
    framesShown(name, 45, 45);
    // Frame 45 is in the second pass, which began at 40, and 40 / 25 = 1.6 seconds.
    EXPECT_NEAR(requestedAtStart(), 1.6, 1e-6);

    // A still image put into the slot leaves the loops alone: the video's
    // composition keeps the offset of the pass it last saw.
    ASSERT_TRUE(stickers.replaceStickerMedia(name, std::string(KY_FIXTURE_DIR) + "/palette.png", 0, true));
    EXPECT_NE(slot->source(), shown);
    framesShown(name, 85, 85);
    // Frame 85 is in the third pass, where a video still following the loops would be asked for 80
    // / 25 = 3.2 seconds. The old source has left the slot but must still exist for this call.
    EXPECT_NEAR(requestedAtStart(), 1.6, 1e-6);
}

TEST_F(StickerManagerTest, TheLaterOfTwoOverlappingStickersIsHitFirst) {
    Config& first = sticker(R"({"anchor": 1, "position": [100.0, 100.0]})");
    Config& second = sticker(R"({"anchor": 1, "position": [150.0, 120.0]})");
    const std::string a = stickers.addSticker(&first, 0, false);
    const std::string b = stickers.addSticker(&second, 0, false);
    // Anchor 1 puts the top left corner on the position, so the first sticker covers x 100 to 200,
    // y 100 to 150 and the second x 150 to 250, y 120 to 170. This point is in both, (110, 110)
    // only in the first. Neither was made visible, so a hit does not depend on that.
    EXPECT_EQ(stickers.stickerAt(160, 130), b);
    EXPECT_EQ(stickers.stickerAt(110, 110), a);
    EXPECT_EQ(stickers.stickerAt(10, 10), "");
    stickers.swapStickers(a, b);
    EXPECT_EQ(stickers.stickerAt(160, 130), a);
    EXPECT_EQ(stickers.insertStickerBefore(&first, 0, "no such sticker"), "");
    // Covers the same area as the second, so only its place in the order decides; that order
    // becomes b, c, a.
    Config& third = sticker(R"({"anchor": 1, "position": [150.0, 120.0]})");
    const std::string c = stickers.insertStickerBefore(&third, 0, a);
    EXPECT_EQ(stickers.stickerAt(160, 130), a) << "inserted just before, so under it";
    stickers.removeAllStickers();
    EXPECT_EQ(stickers.stickerCount(), 3u);
    stickers.processRemovals(false);
    EXPECT_EQ(stickers.stickerCount(), 0u);
    EXPECT_EQ(stickers.stickerAt(160, 130), "");
}

TEST_F(StickerManagerTest, OnlyStickerTemplatesWithTheirMainCompositionAreAdded) {
    Config& plain = tpl.load(kytest::oneCompTemplate(1, 100, 50, 30, kSlotLayer, kSlotAsset));
    EXPECT_EQ(stickers.addSticker(&plain, 0, false), "");
    EXPECT_EQ(stickers.addSticker(nullptr, 0, false), "");
    // The type is right, but the main composition it names is not in the empty list.
    Config& bare = tpl.load(R"({"type": 128, "fps": 25, "main": "main", "comps": []})");
    EXPECT_EQ(stickers.addSticker(&bare, 0, false), "");
    EXPECT_EQ(tpl.root().layerCount(), 0u);
    EXPECT_EQ(stickers.stickerCount(), 0u);
}

}  // namespace
