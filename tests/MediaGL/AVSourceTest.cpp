// Media sources of every kind: what they report, their users and release,
// copies, and the pictures they hand to their layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/BaseVideoSourceProvider.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GifWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTestRoot.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// A composition that draws a colour telling its frame (red = 10 per frame)
// into a destination of its own, and counts its renders.
class FrameColourComp : public RenderComp {
public:
    // The 50 is a length in frames: at 25 fps it gives the 2.0 seconds that the table of source
    // kinds expects for this composition.
    FrameColourComp(RenderComp* parent, const std::string& name) : RenderComp(parent, 8, 8, 50, name) {}

    // Frame 5 clears to 50/255 red, so a pixel read back names the frame that was drawn. Above
    // frame 25 the value passes 1.0 and is clamped, so frames beyond that can't be told apart by
    // colour.
    void render(GLTexture /*input*/, const TimeUnit& time) override {
        ++renders;
        // A destination that is already set is drawn into as it is; only a missing one is created
        // here.
        if (!destination()) setDestination(new GLRenderDestination(8, 8));
        destination()->bind();
        auto* gl = openGLSuite();
        gl->glClearColor(static_cast<float>(time.frame()) * 10.0f / 255.0f, 0.0f, 0.0f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        // Goes back to framebuffer 0 so that later GL calls don't draw into this composition's
        // destination by accident.
        gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Tells a frame taken from a cache from one drawn again, which the pixels alone can't show.
    int renders = 0;
};

// An outside provider without a known length whose first seek fails.
class EndlessProvider : public BaseVideoSourceProvider {
public:
    // The metadata gives a size and a rate but sets no duration, which is the case this provider
    // exists for.
    EndlessProvider() {
        mMetadata.mValid = true;
        mMetadata.mWidth = 4;
        mMetadata.mHeight = 2;
        mMetadata.mFrameRate = 25.0;
    }
    bool isValid() const override { return true; }
    std::string path() const override { return "camera"; }
    // Succeeds without leaving a trace, so only seeks and uploads can be asserted on.
    bool nextFrame(RenderManager*) override { return true; }
    // The time is recorded before the result is worked out: the first call sees a size of 1 and
    // fails, the second sees 2 and succeeds.
    bool seekTo(RenderManager*, const TimeUnit& time) override {
        seeks.push_back(time.seconds());
        return seeks.size() > 1;
    }
    // Reports success without touching the texture; the count is the only effect.
    bool uploadTexture(RenderManager*, GLTexture&) override {
        ++uploads;
        return true;
    }
    uint8_t* copyPixels() override { return nullptr; }
    int32_t pixelFormat() const override { return 2; }

    std::vector<double> seeks;
    int uploads = 0;
};

}  // namespace

TEST(AVSource, KindsSizesDurationsAndAnimation) {
    kytest::TempDir dir;
    // GIF delays are in hundredths of a second, so 20 and 30 add up to 0.5 s. Two frames in 0.5 s
    // give the average rate of 4.0 expected below.
    kytest::GifWriter gif(6, 4, {0xFF0000, 0x00FF00});
    gif.addFilledFrame(0, 20);
    gif.addFilledFrame(1, 30);
    ASSERT_TRUE(gif.write(dir.file("two.gif")));

    kytest::SourceTestRoot root;
    auto* video = new AVSource("video", &root.root(), fixture("clip320.mp4"), 0.0);
    auto* image = new AVSource("image", &root.root(), fixture("two_tone.png"), 0.0);
    // The same PNG as above, but passed as a list: a list of one file still counts as a sequence
    // (media 3), not as an image (media 2).
    auto* single =
        new AVSource("single", &root.root(), std::vector<std::string>{fixture("two_tone.png")}, 0.0);
    auto* animation = new AVSource("gif", &root.root(), dir.file("two.gif"), 0.0);
    auto* solid = new AVSource("solid", &root.root(), Color(0.0f, 1.0f, 0.0f, 1.0f), 16, 9);
    auto* comp = new AVSource("comp", &root.root(), new FrameColourComp(&root.root(), "inner"));
    struct Case {
        AVSource* source;
        int type, media, width, height;
        double seconds, rate;
        bool animated;
    };
    // Stills and the solid last one frame, 1/25 s. The composition lasts 50 frames, 2.0 s, yet
    // isn't reported as animated. The solid and the composition have media type 0 because no media
    // file is behind them.
    const Case cases[] = {
        {video, 1, 1, 320, 240, 4.0, 25.0, true},        {image, 1, 2, 32, 16, 1.0 / 25.0, 25.0, false},
        {single, 1, 3, 32, 16, 1.0 / 25.0, 25.0, false}, {animation, 1, 4, 6, 4, 0.5, 4.0, true},
        {solid, 4, 0, 16, 9, 1.0 / 25.0, 25.0, false},   {comp, 3, 0, 8, 8, 2.0, 25.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source->key());
        EXPECT_TRUE(c.source->isValid());
        // Construction alone registers a source with the root; nothing here adds it explicitly.
        EXPECT_EQ(c.source, root.root().findSource(c.source->key()));
        EXPECT_EQ(c.type, c.source->sourceType());
        EXPECT_EQ(c.media, c.source->mediaType());
        EXPECT_EQ(c.width, c.source->width(false));
        EXPECT_EQ(c.height, c.source->height(false));
        EXPECT_NEAR(c.seconds, c.source->duration().seconds(), 1e-6);
        EXPECT_DOUBLE_EQ(c.rate, c.source->duration().rate());
        EXPECT_EQ(c.animated, c.source->isAnimated());
        // Holds only because loop sources haven't been switched on yet; the end of the test does
        // that.
        EXPECT_EQ(0, c.source->assetInfo()->mLoop);
    }
    // The preview scale applies to scaled sizes.
    root.root().renderSettings()->setPreviewScale(50);
    // The scale is a percentage: 320 x 240 at 50 gives 160 x 120, while the unscaled width stays
    // 320.
    EXPECT_EQ(160, video->width(true));
    EXPECT_EQ(120, video->height(true));
    EXPECT_EQ(320, video->width(false));

    // A render setting can make new media sources loop (compositions keep
    // their own loop mode).
    root.root().renderSettings()->setLoopSources(true);
    EXPECT_EQ(1, (new AVSource("looping", &root.root(), fixture("clip320.mp4"), 0.0))->assetInfo()->mLoop);
    EXPECT_EQ(0, (new AVSource("comp2", &root.root(), new FrameColourComp(&root.root(), "other")))
                     ->assetInfo()
                     ->mLoop);
}

// Tests rotation in two ways: by the reported size, which swaps to 240 x 320 for quarter turns,
// and by where a marker lands in the pixels. The size alone couldn't tell 90 from 270 degrees, or
// 180 from none.
TEST(AVSource, RotatedVideosShowTheirPictureUpright) {
    // The display rotation of each file (ffmpeg writes a quarter turn's
    // display matrix the other way round) and the corner the red top-left
    // marker of the picture ends in.
    struct Case {
        const char* file;
        int width, height;
        // Flags rather than pixel positions: 0 is left or top, 1 is right or bottom.
        int markerX, markerY;
    };
    const Case cases[] = {
        {"clip320_rotate270.mp4", 240, 320, 1, 0},  // turned 90 degrees: top right
        {"clip320_rotate180.mp4", 320, 240, 1, 1},  // bottom right
        {"clip320_rotate90.mp4", 240, 320, 0, 1},   // turned 270 degrees: bottom left
        {"clip320.mp4", 320, 240, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new root for each case lets the key "clip" be used again with nothing carried over.
        kytest::SourceTestRoot root;
        auto* source = new AVSource("clip", &root.root(), fixture(c.file), 0.0);
        ASSERT_TRUE(source->isValid());
        EXPECT_EQ(c.width, source->width(false));
        EXPECT_EQ(c.height, source->height(false));
        RenderLayer* layer = root.addLayer(source);
        source->prepareFrame(layer, TimeUnit(0.0, 25.0), true);
        const kytest::RgbaImage shown = kytest::texturePicture(source->texture(), c.width, c.height);
        // Samples ten pixels in from the chosen corner. For the half turn that is (310, 230) in a
        // 320 x 240 picture.
        const uint8_t* marker = shown.at(c.markerX ? c.width - 10 : 10, c.markerY ? c.height - 10 : 10);
        // The limits are loose because video compression and colour conversion don't keep pure red
        // exact.
        EXPECT_GT(marker[0], 200);
        EXPECT_LT(marker[1], 60);
        EXPECT_LT(marker[2], 60);
        EXPECT_EQ(0u, kytest::boundFramebuffer());
    }
}

// The texture lives as long as at least one user layer is active. The test goes through release,
// revival and a layer leaving the source, in that order, and each part relies on the state the one
// before left behind.
TEST(AVSource, UsersKeepTheTextureUntilTheLastOneGoesInactive) {
    kytest::SourceTestRoot root;
    auto* source = new AVSource("image", &root.root(), fixture("two_tone.png"), 0.0);
    RenderAVLayer* first = root.addLayer(source);
    RenderAVLayer* second = root.addLayer(source);
    // Attaching a layer is enough to make it a user; no frame has been prepared yet.
    EXPECT_EQ(2u, source->users().size());
    // Only the first layer prepares a frame, yet the second counts as active too, as the next
    // deactivation shows.
    source->prepareFrame(first, TimeUnit(0.0, 25.0), true);
    // The name is kept apart because texture() returns something else once the source has let go.
    const uint32_t name = source->texture().id();
    ASSERT_TRUE(kytest::isLiveTexture(name));
    EXPECT_FALSE(source->texture().isFlipped()) << "decoded images are stored bottom-up";
    // The picture is 16 rows high, so row 2 lies in the upper half and row 13 in the lower.
    const kytest::RgbaImage picture = kytest::texturePicture(source->texture(), 32, 16);
    EXPECT_GT(picture.at(5, 2)[0], 240) << "red on top";
    EXPECT_GT(picture.at(5, 13)[2], 240) << "blue below";

    source->deactivate(first);
    EXPECT_TRUE(kytest::isLiveTexture(name)) << "the second layer still shows it";
    // Deactivating the same layer twice must count once. A plain counter would fall from 2 to 0
    // here and drop a texture the second layer still needs.
    source->deactivate(first);
    EXPECT_TRUE(kytest::isLiveTexture(name));
    source->deactivate(second);
    EXPECT_FALSE(kytest::isLiveTexture(name));
    // After the release the source hands out the root's blank texture, not the dead name.
    EXPECT_EQ(root.root().blankTexture(), source->texture());

    // Either layer's next frame brings it back, and it is active again.
    source->prepareFrame(second, TimeUnit(0.0, 25.0), true);
    EXPECT_TRUE(kytest::isLiveTexture(source->texture().id()));
    // The first layer has been inactive since its deactivation above, so this changes nothing; the
    // second one, just prepared, keeps the texture.
    source->deactivate(first);
    EXPECT_TRUE(kytest::isLiveTexture(source->texture().id()));

    // An inactive layer that stops showing the source no longer counts: the
    // last active one releases it alone.
    first->setSource(nullptr);
    EXPECT_EQ(1u, source->users().size());
    // Read again because the earlier texture was released and the new one may have another name.
    const uint32_t again = source->texture().id();
    source->deactivate(second);
    EXPECT_FALSE(kytest::isLiveTexture(again));
}

TEST(AVSource, CopiesTakeANewKeyAndStartWithoutUsersOrTexture) {
    kytest::SourceTestRoot root;
    // Here the last argument is an override of the frame rate, which the copy must take over.
    auto* source = new AVSource("video", &root.root(), fixture("clip320.mp4"), 30.0);
    ZuReplaceableAssetInfo info(0.0f);
    info.mLoop = 1;
    // The range 1 to 2 s lies inside the 4 s clip, so clamping leaves it alone and the copy can be
    // compared with the values set here.
    info.mClipStart = 1.0;
    info.mClipEnd = 2.0;
    source->setAssetInfo(info);
    // The JSON is copied word for word, so the copy's text still names "video" although its own
    // key differs.
    source->setAssetJson("{\"key\":\"video\"}");
    RenderLayer* layer = root.addLayer(source);
    // Gives the original a user and a texture first; otherwise finding none on the copy would
    // prove nothing.
    source->prepareFrame(layer, TimeUnit(0.0, 25.0), true);
    ASSERT_FALSE(source->texture().isEmpty());

    const std::string key = root.root().copySource("video");
    ASSERT_FALSE(key.empty());
    EXPECT_NE("video", key);
    AVSource* copy = root.root().findSource(key);
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->users().empty());
    EXPECT_TRUE(copy->texture().isEmpty());
    EXPECT_TRUE(copy->isValid());
    EXPECT_EQ(320, copy->width(false));
    EXPECT_EQ(fixture("clip320.mp4"), copy->filePath());
    EXPECT_EQ("{\"key\":\"video\"}", copy->assetJson());
    EXPECT_DOUBLE_EQ(30.0, copy->frameRate());
    EXPECT_EQ(1, copy->assetInfo()->mLoop);
    EXPECT_DOUBLE_EQ(2.0, copy->assetInfo()->mClipEnd);
    // It plays by itself.
    RenderLayer* copyLayer = root.addLayer(copy);
    copy->prepareFrame(copyLayer, TimeUnit(0.5, 25.0), true);
    EXPECT_FALSE(copy->texture().isEmpty());
    // Separate textures mean that playing the copy can't change the picture the original shows.
    EXPECT_NE(source->texture(), copy->texture());
}

// The copy must bring its own composition, with its own name and layers. If both sources shared
// one, moving the time of either would move the other.
TEST(AVSource, ACopiedCompositionSourceShowsAClone) {
    kytest::SourceTestRoot root;
    auto* inner = new FrameColourComp(&root.root(), "inner");
    auto* solid = new AVSource("solid", &root.root(), Color(1.0f, 0.0f, 0.0f, 1.0f), 8, 8);
    auto* layer = new RenderAVLayer(inner);
    layer->setSource(solid);
    inner->addLayer(layer, false, LayerGroupType::Content);
    new AVSource("comp", &root.root(), inner);

    const std::string key = root.root().copySource("comp");
    AVSource* copy = root.root().findSource(key);
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(nullptr, copy->comp());
    EXPECT_NE(inner, copy->comp());
    EXPECT_NE("inner", copy->comp()->name());
    // The clone is registered under its new name, so the root can find it next to the original.
    EXPECT_EQ(copy->comp(), root.root().findComp(copy->comp()->name()));
    EXPECT_EQ(8, copy->width(false));
    ASSERT_EQ(1u, copy->comp()->layers().size());
    // layers() yields base class pointers, and only the derived layer type gives access to its
    // source.
    auto* clonedLayer = dynamic_cast<RenderAVLayer*>(copy->comp()->layers().front());
    ASSERT_NE(nullptr, clonedLayer);
    EXPECT_NE(nullptr, clonedLayer->source());
}

TEST(AVSource, ASolidSourceReadsBackItsColour) {
    kytest::SourceTestRoot root;
    auto* solid = new AVSource("solid", &root.root(), Color(0.2f, 0.4f, 0.6f, 1.0f), 8, 4);
    RenderLayer* layer = root.addLayer(solid);
    solid->prepareFrame(layer, TimeUnit(0.0, 25.0), true);
    const GLTexture texture = solid->texture();
    ASSERT_FALSE(texture.isEmpty());
    const kytest::RgbaImage picture = kytest::texturePicture(texture, 8, 4);
    // Reads the four corners of the 8 x 4 picture, so a fill that misses an edge is noticed. The
    // colour parts times 255 give 51, 102 and 153.
    for (int y : {0, 3})
        for (int x : {0, 7}) {
            EXPECT_NEAR(51, picture.at(x, y)[0], 1);
            EXPECT_NEAR(102, picture.at(x, y)[1], 1);
            EXPECT_NEAR(153, picture.at(x, y)[2], 1);
            EXPECT_EQ(255, picture.at(x, y)[3]);
        }
    EXPECT_EQ(0u, kytest::boundFramebuffer()) << "the solid leaves no framebuffer bound";
    // Made once: later frames keep it.
    solid->prepareFrame(layer, TimeUnit(1.0, 25.0), true);
    EXPECT_EQ(texture, solid->texture());
}

// Follows one cached composition through a first render, a revisit, a dirty revisit and a frame
// prepared without rendering. The render count carries on from step to step, so the order matters.
TEST(AVSource, CompositionFrameCacheRendersEachFrameOnceUntilDirty) {
    kytest::SourceTestRoot root;
    auto* comp = new FrameColourComp(&root.root(), "inner");
    auto* source = new AVSource("comp", &root.root(), comp);
    source->setFrameCache(true);
    RenderLayer* layer = root.addLayer(source);

    source->prepareFrame(layer, TimeUnit(0.2, 25.0), true);
    EXPECT_EQ(1, comp->renders);
    // Rendering clears the dirty flag; if it stayed set, the revisit below would render again.
    EXPECT_FALSE(comp->isDirty());
    const GLTexture frame5 = source->texture();
    // 0.2 s at 25 fps is frame 5, which draws red 5 x 10 = 50.
    EXPECT_NEAR(50, kytest::texturePicture(frame5, 8, 8).at(2, 2)[0], 1);
    source->prepareFrame(layer, TimeUnit(0.4, 25.0), true);
    EXPECT_EQ(2, comp->renders);
    const GLTexture frame10 = source->texture();
    // Each cached frame has a texture of its own, so frame 10 doesn't overwrite frame 5.
    EXPECT_NE(frame5, frame10);

    // Revisited and clean: from the cache.
    source->prepareFrame(layer, TimeUnit(0.2, 25.0), true);
    EXPECT_EQ(2, comp->renders);
    EXPECT_EQ(frame5, source->texture());
    // Dirty: rendered again into the same cached texture.
    comp->setDirty(true);
    source->prepareFrame(layer, TimeUnit(0.2, 25.0), true);
    EXPECT_EQ(3, comp->renders);
    EXPECT_EQ(frame5, source->texture());

    // Drawn collapsed: the time moves, nothing renders, the flag clears.
    comp->setDirty(true);
    source->prepareFrame(layer, TimeUnit(0.8, 25.0), false);
    EXPECT_EQ(3, comp->renders);
    // 0.8 s at 25 fps is frame 20: the composition's time is set even though no render takes
    // place.
    EXPECT_EQ(20, comp->currentTime().frame());
    EXPECT_FALSE(comp->isDirty());

    source->setFrameCache(false);
    // Switching the cache off releases the textures of all cached frames, not just the one shown
    // last.
    EXPECT_FALSE(kytest::isLiveTexture(frame5.id()));
    EXPECT_FALSE(kytest::isLiveTexture(frame10.id()));
}

TEST(AVSource, ClipRangesAreClampedToTheMedia) {
    // The clip lasts 4 s. An end of -1 stands for the end of the media, so 2.0 .. -1 becomes 2.0
    // .. 4.0. A start of 12 is pulled back to 4.0, which leaves an empty range, and a start of -3
    // is raised to 0.
    const struct {
        double start, end;
        double clampedStart, clampedEnd;
    } cases[] = {
        {2.0, -1.0, 2.0, 4.0}, {12.0, -1.0, 4.0, 4.0},     {-3.0, 2.5, 0.0, 2.5},
        {1.0, 9.0, 1.0, 4.0},  {0.0, 0.0005, 0.0, 0.0005},  // no clip range: left as given
    };
    kytest::SourceTestRoot root;
    auto* source = new AVSource("clip", &root.root(), fixture("clip320.mp4"), 0.0);
    for (const auto& c : cases) {
        // The source is shared by the cases, so each starts from new info to keep the previous
        // range out.
        ZuReplaceableAssetInfo info(0.0f);
        info.mClipStart = c.start;
        info.mClipEnd = c.end;
        source->setAssetInfo(info);
        EXPECT_NEAR(c.clampedStart, source->assetInfo()->mClipStart, 1e-9) << c.start << " .. " << c.end;
        EXPECT_NEAR(c.clampedEnd, source->assetInfo()->mClipEnd, 1e-9) << c.start << " .. " << c.end;
    }
}

TEST(AVSource, SettersOfOtherKindsChangeNothing) {
    kytest::SourceTestRoot root;
    auto* image = new AVSource("image", &root.root(), fixture("two_tone.png"), 0.0);
    // The numbers 77 and 78 are only compared, never drawn, so no GL textures need to exist under
    // them.
    image->setTexture(GLTexture(77, true));
    EXPECT_TRUE(image->texture().isEmpty());
    auto* comp = new FrameColourComp(&root.root(), "inner");
    auto* source = new AVSource("comp", &root.root(), comp);
    // A null composition is ignored, and the source keeps the one it was built with.
    source->setComp(nullptr);
    EXPECT_EQ(comp, source->comp());
    auto* outside = new AVSource("texture", &root.root(), GLTexture(77, true), 2, 4, 4);
    outside->setTexture(GLTexture(78, false));
    EXPECT_EQ(GLTexture(78, false), outside->texture());
    // Even a full release leaves the outside texture in place, since the source didn't create it.
    outside->release(true);
    EXPECT_EQ(GLTexture(78, false), outside->texture()) << "an outside texture is not the source's";
}

TEST(AVSource, ReplacingTheFileReopensTheSource) {
    kytest::SourceTestRoot root;
    // Must exist before the source, because the missing file is logged while the constructor runs.
    kytest::LogCapture log;
    auto* source = new AVSource("media", &root.root(), fixture("no_such_file.mp4"), 0.0);
    EXPECT_FALSE(source->isValid());
    EXPECT_TRUE(log.contains("File not found: " + fixture("no_such_file.mp4")));
    // The media type is worked out again from the new file: a source made for an .mp4 path becomes
    // an image under the same key.
    source->setFilePath(fixture("two_tone.png"));
    EXPECT_TRUE(source->isValid());
    EXPECT_EQ(AVSource::kMediaImage, source->mediaType());
    EXPECT_EQ(32, source->width(false));
}

TEST(AVSource, AnOutsideProviderWithoutLengthRestartsWhenItCannotGoOn) {
    // The provider outlives the root that deletes the source.
    EndlessProvider provider;
    kytest::SourceTestRoot root;
    auto* source = new AVSource("camera", &root.root(), &provider, 0.0);
    ASSERT_TRUE(source->isValid());
    EXPECT_EQ(AVSource::kTypeProvider, source->sourceType());
    EXPECT_EQ(4, source->width(false));
    // Counts as animated although its length isn't known.
    EXPECT_TRUE(source->isAnimated());
    RenderLayer* layer = root.addLayer(source);
    source->prepareFrame(layer, TimeUnit(1.0, 25.0), true);
    // The seek to 1.0 fails, so the source tries again from 0.0, which succeeds. Only then is a
    // picture uploaded, hence one upload for two seeks.
    EXPECT_EQ((std::vector<double>{1.0, 0.0}), provider.seeks);
    EXPECT_EQ(1, provider.uploads);
    // Every frame is fetched, also an unchanged one.
    source->prepareFrame(layer, TimeUnit(1.0, 25.0), true);
    EXPECT_EQ(2, provider.uploads);
    // The provider is the caller's: released, not deleted.
    source->release(true);
    // 1.04 s is frame 26, one after the frame shown before. The upload that follows shows that the
    // provider can still be used after the release.
    source->prepareFrame(layer, TimeUnit(1.04, 25.0), true);
    EXPECT_EQ(3, provider.uploads);
}
