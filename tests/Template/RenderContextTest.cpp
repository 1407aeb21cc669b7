/*
 * Lays user media out over dynamic templates and checks the resulting timeline: which compositions
 * are used, where their pieces start, which composition and layer show each medium, and how long
 * the whole runs. Player ties a Config and a RenderContext together, and the timeline is complete
 * once it is constructed, so the tests only read. They follow a root layer through its source to
 * the composition it shows and compare that with the context's own records. Larger cases use the
 * example folder, while edge cases write a small description into a temporary folder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicComp.h"
#include "Render/Template/DynamicEntranceComp.h"
#include "Render/Template/DynamicExitComp.h"
#include "Render/Template/DynamicSegmentComp.h"
#include "Render/Template/DynamicSourceComp.h"
#include "Render/Template/RenderContext.h"
#include "tests/Template/TemplateFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReplaceTestTemplate.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;
using kytest::fixtureFile;

namespace {

// Six distinct still images.
std::vector<std::string> sixImages() {
    // The tests look compositions up by media path, so a file listed twice would make the answer
    // ambiguous.
    return {fixtureFile("cache_still1080.png"), fixtureFile("two_tone.png"), fixtureFile("two_tone.bmp"),
            fixtureFile("palette.png"),         fixtureFile("marker.jpg"),   fixtureFile("player_photo.png")};
}

// Gives null for a null layer as well as for a layer of another kind, which lets shownComp pass
// its argument on unchecked.
RenderAVLayer* avLayer(RenderLayer* layer) {
    return dynamic_cast<RenderAVLayer*>(layer);
}

// The composition a root layer shows.
RenderComp* shownComp(RenderLayer* layer) {
    // Each step may end in null: the layer may be of another kind, have no source, or have a
    // source without a composition.
    RenderAVLayer* av = avLayer(layer);
    AVSource* source = av ? av->source() : nullptr;
    return source ? source->comp() : nullptr;
}

// The unprefixed name of the composition a composition copy was made from
// is unknown; the copy's parts tell it apart instead.
std::vector<int64_t> startsOf(const std::vector<RenderLayer*>& layers) {
    // The start frames come in layer order, not sorted by time, so comparing them also checks the
    // stacking.
    std::vector<int64_t> starts;
    for (RenderLayer* layer : layers) starts.push_back(layer->startTime().frame());
    return starts;
}

class Player {
public:
    // The folder's template with the media laid out.
    Player(const std::string& folder, const std::vector<std::string>& media, bool spread = false)
        : mConfig(std::make_unique<Config>(folder)) {
        // The media must be set before the context is built, because the tests read the finished
        // timeline without any further call.
        mConfig->setUserMedia(media, spread);
        mContext = std::make_unique<RenderContext>(mConfig.get(), false, 0, -1);
    }
    ~Player() {
        // The context was built on a raw pointer to the configuration, so it is released first.
        mContext.reset();
        mConfig.reset();
    }
    Config& config() { return *mConfig; }
    RenderContext& context() { return *mContext; }
    // Composition names carry a prefix of their configuration, so a bare name from the description
    // has to be extended before a lookup.
    std::string name(const std::string& bare) const { return mConfig->namePrefix() + bare; }

private:
    std::unique_ptr<Config> mConfig;
    std::unique_ptr<RenderContext> mContext;
};

class RenderContextTest : public ::testing::Test {
protected:
    // A template folder of its own for the description.
    std::string folder(const std::string& description) {
        // The directory object is kept in the fixture, so the folder outlasts this call and stays
        // available to the Player built on the returned path.
        mDirs.push_back(std::make_unique<kytest::TempDir>());
        mDirs.back()->write("config.json", description);
        return mDirs.back()->path().string();
    }

    kytest::LogCapture mLog;
    std::vector<std::unique_ptr<kytest::TempDir>> mDirs;
};

// One single-slot segment of `frames` frames shifted by `offset`, whose
// slot shows as many frames of its medium; optionally a background and a
// foreground of their own lengths.
std::string singleSegmentTemplate(int frames, int offset, int background = -1, int foreground = -1) {
    std::string text = R"({"type": 2, "version": "2.0.0", "fps": 25, "size": [64, 64], "expand": 0,
        "offsets": {"seg": )" +
                       std::to_string(offset) +
                       R"(},
        "assets": [{"key": "slot", "type": 3, "name": "src"}],
        "sources": [{"name": "src", "duration": )" +
                       std::to_string(frames) + R"(,
                     "layers": [{"type": 1, "ui_key": "_dynamic_img_", "range": [0, 0, )" +
                       std::to_string(frames) + R"(]}]}],
        "segments": [{"name": "seg", "duration": )" +
                       std::to_string(frames) +
                       R"(, "layers": [{"type": 1, "source": "slot", "range": [0, 0, )" +
                       std::to_string(frames) + "]}]}]";
    // A negative length leaves the part out altogether, whereas 0 writes a part without any
    // length, which is a case of its own.
    if (background >= 0)
        text += R"(, "background": {"name": "bg", "duration": )" + std::to_string(background) + "}";
    if (foreground >= 0)
        text += R"(, "foreground": {"name": "fg", "duration": )" + std::to_string(foreground) + "}";
    return text + "}";
}

}  // namespace

TEST_F(RenderContextTest, SixImagesOverTheDynamicExample) {
    const std::vector<std::string> media = sixImages();
    Player player(kytest::templateFolder("dynamic_player"), media);
    RenderContext& root = player.context();
    ASSERT_TRUE(root.isValid());
    ASSERT_NE(root.entranceComp(), nullptr);
    ASSERT_NE(root.exitComp(), nullptr);
    ASSERT_EQ(root.segments().size(), 2u);
    EXPECT_EQ(root.sourceComps().size(), 4u);
    // The exit piece starts at frame 305, as checked below, and the timeline ends 40 frames later.
    EXPECT_EQ(root.frameCount(), 345u);
    EXPECT_EQ(player.config().durationFrames(), 345u) << "the template's own estimate agrees";
    EXPECT_EQ(root.width(false), 720);

    // Offsets: integers and "time"/"style" objects; other values are passed over.
    DynamicSegmentComp* segA = root.segments()[0];
    DynamicSegmentComp* segB = root.segments()[1];
    EXPECT_EQ(segA->offset(), -15);
    EXPECT_EQ(segA->dynamicStyle(), 0);
    EXPECT_EQ(segB->offset(), -15);
    EXPECT_EQ(segB->dynamicStyle(), 1);
    EXPECT_EQ(root.backgroundComp()->offset(), 0);
    EXPECT_EQ(root.backgroundComp()->dynamicStyle(), 0);
    EXPECT_EQ(root.entranceComp()->offset(), 99) << "read, but the entrance always starts at 0";

    // The pieces: segment B goes in front of what was placed before it.
    const std::vector<RenderComp*>& used = root.usedComps();
    // Only compositions that took a medium are listed: the entrance and four segment copies. The
    // exit is missing here although it has a piece on the timeline.
    ASSERT_EQ(used.size(), 5u) << "the exit took no media";
    EXPECT_EQ(used[0], root.entranceComp());
    // The background and foreground tiles are filtered out, which leaves the entrance, the segment
    // copies and the exit.
    std::vector<RenderLayer*> pieces;
    for (RenderLayer* layer : root.layers()) {
        RenderComp* comp = shownComp(layer);
        if (comp != root.backgroundComp() && comp != root.foregroundComp()) pieces.push_back(layer);
    }
    ASSERT_EQ(pieces.size(), 6u);
    // In time the pieces start at 0, 35, 95, 180, 240 and 305. The one at 95 is the copy of
    // segment B, and it leads the list because it was inserted before the entrance and the piece
    // at 35.
    EXPECT_EQ(startsOf(pieces), (std::vector<int64_t>{95, 0, 35, 180, 240, 305}));
    EXPECT_EQ(shownComp(pieces[0]), used[2]);
    EXPECT_EQ(shownComp(pieces[1]), root.entranceComp());
    EXPECT_EQ(shownComp(pieces[5]), root.exitComp());
    for (size_t i = 1; i < used.size(); ++i) {
        // Each use of a segment is a copy, so one segment can appear several times with different
        // media while the template's own part stays unfilled.
        auto* copy = dynamic_cast<DynamicSegmentComp*>(used[i]);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, segA);
        EXPECT_NE(copy, segB);
    }
    EXPECT_EQ(dynamic_cast<DynamicSegmentComp*>(used[2])->sourceCount(), 2u);

    // One record per medium, with the composition and layer that show it.
    const auto& results = root.constructResults();
    ASSERT_EQ(results.size(), 6u);
    // Maps a medium's index to its place in the used compositions. Media 2 and 3 share place 2,
    // since that copy has two slots.
    const std::vector<size_t> compOf = {0, 1, 2, 2, 3, 4};
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i].mAsset.mPath, media[i]);
        ASSERT_EQ(results[i].mComps.size(), 1u);
        EXPECT_EQ(results[i].mComps[0], used[compOf[i]]);
        ASSERT_EQ(results[i].mLayers.size(), 1u);
        ASSERT_NE(results[i].mLayers[0], nullptr);
        // The addresses are compared: the lookup returns the stored record itself, not a copy of
        // it.
        EXPECT_EQ(root.replaceableAsset(i), &results[i]);
        EXPECT_EQ(root.usedCompForMedia(static_cast<int>(i)), used[compOf[i]]);
        EXPECT_EQ(root.usedCompShowing(media[i]), used[compOf[i]]);
        auto* slot = dynamic_cast<DynamicSourceComp*>(root.sourceCompShowing(media[i]));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->mediaPath(), media[i]);
        // A medium is reached in two steps: the record's layer shows the slot's composition, and
        // that composition's media layer shows the file. Replacing a medium therefore concerns the
        // inner layer, while the recorded one places the slot.
        EXPECT_EQ(shownComp(results[i].mLayers[0]), slot);
        // "expand" 3 fits the width of the 720-wide slot.
        RenderAVLayer* mediaLayer = slot->mediaLayer();
        ASSERT_NE(mediaLayer, nullptr);
        // A picture 1440 wide, for instance, would be scaled by 0.5.
        EXPECT_NEAR(mediaLayer->scaleAt(0).x(),
                    720.0f / static_cast<float>(mediaLayer->source()->width(false)), 1e-4f);
    }
    // Slot 2 of segment B is reached through the nested composition.
    EXPECT_NE(results[3].mLayers[0]->parentComp(), used[2]);
    // Six media have the indices 0 to 5, so 6 is the first one outside; both it and -1 give null.
    EXPECT_EQ(root.replaceableAsset(6), nullptr);
    EXPECT_EQ(root.usedCompForMedia(6), nullptr);
    EXPECT_EQ(root.usedCompForMedia(-1), nullptr);
    // An empty path must match nothing, even though unfilled slots report an empty path
    // themselves.
    EXPECT_EQ(root.usedCompShowing(""), nullptr);
    std::vector<RenderComp*> showing;
    root.usedCompsShowing(media[2], showing);
    EXPECT_EQ(showing, (std::vector<RenderComp*>{used[2]}));
    EXPECT_EQ(root.sourceCompNamed(player.name("src_a")), root.sourceComps()[1]);
    // The original parts keep their own empty slots.
    EXPECT_TRUE(segA->sourceComps().front()->mediaPath().empty());
    EXPECT_FALSE(mLog.contains("[ERROR]"));
}

TEST_F(RenderContextTest, TheBackgroundTilesUnderAndTheForegroundOverEverything) {
    Player player(kytest::templateFolder("dynamic_player"), sixImages());
    RenderContext& root = player.context();
    const std::vector<RenderLayer*> layers = root.layers();
    // Four background tiles, the six pieces and three foreground tiles, in this order.
    ASSERT_EQ(layers.size(), 4u + 6u + 3u);
    std::vector<RenderLayer*> below(layers.begin(), layers.begin() + 4);
    std::vector<RenderLayer*> above(layers.end() - 3, layers.end());
    for (RenderLayer* layer : below) EXPECT_EQ(shownComp(layer), root.backgroundComp());
    for (RenderLayer* layer : above) EXPECT_EQ(shownComp(layer), root.foregroundComp());
    // The background repeats every 100 frames and needs four tiles to cover 345, the foreground
    // every 150 and needs three. Later background tiles come earlier in the list, while later
    // foreground tiles are appended, so the two start lists run in opposite directions.
    EXPECT_EQ(startsOf(below), (std::vector<int64_t>{300, 200, 100, 0}));
    EXPECT_EQ(startsOf(above), (std::vector<int64_t>{0, 150, 300}));
    // One composition source serves every tile.
    EXPECT_EQ(avLayer(below[0])->sourceKey(), avLayer(below[3])->sourceKey());
}

TEST_F(RenderContextTest, WithoutMediaThereIsNoTimeline) {
    Player player(kytest::templateFolder("dynamic_player"), {});
    EXPECT_TRUE(player.context().constructResults().empty());
    EXPECT_TRUE(player.context().usedComps().empty());
    // The background and foreground are not tiled either, as there is no length to cover.
    EXPECT_TRUE(player.context().layers().empty()) << "no media: no timeline";
}

TEST_F(RenderContextTest, AnEntranceWithMoreSlotsThanMediaStaysEmptyButCounts) {
    const std::string description = R"({"type": 2, "version": "2.0.0", "fps": 25, "size": [64, 64],
        "assets": [{"key": "s1", "type": 3, "name": "src1"}, {"key": "s2", "type": 3, "name": "src2"}],
        "sources": [{"name": "src1", "duration": 10, "layers": [{"type": 1, "range": [0, 0, 10]}]},
                    {"name": "src2", "duration": 10, "layers": [{"type": 1, "range": [0, 0, 10]}]}],
        "entrance": {"name": "entrance", "duration": 50,
                     "layers": [{"type": 1, "source": "s1", "range": [0, 0, 50]},
                                {"type": 1, "source": "s2", "range": [0, 0, 50]}]},
        "segments": [{"name": "seg", "duration": 30, "layers": [{"type": 1, "source": "s1", "range": [0, 0, 30]}]}]})";
    // One medium meets an entrance with two slots, so the slots cannot all be filled.
    Player player(folder(description), {fixtureFile("two_tone.png")});
    RenderContext& root = player.context();
    ASSERT_EQ(root.constructResults().size(), 1u);
    EXPECT_EQ(root.constructResults()[0].mComps, (std::vector<RenderComp*>{root.entranceComp()}));
    // The medium counts as used by the entrance but has no layer that shows it. Code reading these
    // records must expect a null entry in mLayers.
    EXPECT_EQ(root.constructResults()[0].mLayers, (std::vector<RenderAVLayer*>{nullptr}));
    EXPECT_TRUE(root.entranceComp()->sourceComps().front()->mediaPath().empty());
    ASSERT_EQ(root.layerCount(), 1u) << "no segment: the media went to the entrance";
    EXPECT_EQ(root.layers()[0]->startTime().frame(), 0);
    // The entrance alone sets the length, its own 50 frames.
    EXPECT_EQ(root.frameCount(), 50u);
}

TEST_F(RenderContextTest, LongVideosPlayOnAcrossSingleSlotSegments) {
    const std::string video = fixtureFile("template_video_4s.mp4");
    // The same video is listed twice on purpose: each entry gets a record of its own and starts
    // again at 0. The last argument spreads a long video over several segments.
    Player player(folder(singleSegmentTemplate(75, -15)), {video, video, fixtureFile("two_tone.png")}, true);
    RenderContext& root = player.context();
    const auto& results = root.constructResults();
    ASSERT_EQ(results.size(), 3u);
    // 3 s pieces that wind back 0.6 s: 0 and 2.4 s, after which less than
    // 0.2 s of the 4 s video would be left.
    for (size_t v = 0; v < 2; ++v) {
        SCOPED_TRACE(v);
        ASSERT_EQ(results[v].mComps.size(), 2u);
        std::vector<double> starts;
        std::vector<int32_t> loops;
        for (RenderComp* comp : results[v].mComps) {
            auto* copy = dynamic_cast<DynamicSegmentComp*>(comp);
            ASSERT_NE(copy, nullptr);
            // Each copy has its own media source, so the clip start can differ between two pieces
            // of one file.
            AVSource* source = copy->sourceComps().front()->mediaLayer()->source();
            starts.push_back(source->assetInfo()->mClipStart);
            loops.push_back(source->assetInfo()->mLoop);
        }
        EXPECT_NEAR(starts[0], 0.0, 1e-6);
        EXPECT_NEAR(starts[1], 2.4, 1e-3);
        // The second piece lasts 3 s from 2.4 s on and so reaches past the end of the 4 s video,
        // yet it is not set to loop.
        EXPECT_EQ(loops[1], 0);
    }
    // A still image has no running time to continue, so it takes a single piece.
    EXPECT_EQ(results[2].mComps.size(), 1u);
    EXPECT_EQ(root.usedComps().size(), 5u);
    // Five pieces follow each other in steps of 75 - 15 = 60 frames. The last starts at 240 and
    // ends at 315.
    EXPECT_EQ(root.frameCount(), 315u);
    EXPECT_EQ(player.config().durationFrames(), root.frameCount());
}

TEST_F(RenderContextTest, PartsThatDoNotMoveTheTimelineOnStillEnd) {
    const std::string video = fixtureFile("template_video_4s.mp4");
    // A piece shorter than its negative offset would wind the video back
    // for ever; zero-length background and foreground tile nothing.
    Player player(folder(singleSegmentTemplate(10, -20, 0, 0)), {video, fixtureFile("two_tone.png")}, true);
    RenderContext& root = player.context();
    ASSERT_EQ(root.constructResults().size(), 2u);
    EXPECT_EQ(root.constructResults()[0].mComps.size(), 1u);
    size_t tiles = 0;
    for (RenderLayer* layer : root.layers()) {
        RenderComp* comp = shownComp(layer);
        if (comp && (comp == root.backgroundComp() || comp == root.foregroundComp())) ++tiles;
    }
    // Each of the two zero-length parts is placed once and not repeated, because a repeat would
    // never get any further along the timeline.
    EXPECT_EQ(tiles, 2u);
    // Both pieces start at 0: the offset never moves a piece before it.
    EXPECT_EQ(root.frameCount(), 10u);
}
