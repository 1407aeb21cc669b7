// Media sources of a root whose decoded-frame cache is on: what they learn
// from the cache's record of their media, and the frames they take from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/KYPixelData.h"
#include "Render/Media/SourceData.h"
#include "Render/Media/SourceManager.h"
#include "Render/Media/VideoSequenceData.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GLPixels.h"
#include "tests/support/SourceTestRoot.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// A source test root whose cache is switched on and started.
class CachedRoot : public kytest::SourceTestRoot {
public:
    explicit CachedRoot(double fps = 25.0) : SourceTestRoot(320, 240, fps) {
        root().renderSettings()->setSourceManagerEnabled(true);
        root().startSourceManager();
    }
    SourceManager& cache() { return *root().sourceManager(); }
};

// Counts the texture uploads made through the engine's GL table while it
// lives.
class UploadCounter {
public:
    UploadCounter() : mGL(openGLSuite()), mSub(mGL->glTexSubImage2D), mImage(mGL->glTexImage2D) {
        sActive = this;
        mGL->glTexSubImage2D = &countSub;
        mGL->glTexImage2D = &countImage;
    }
    ~UploadCounter() {
        mGL->glTexSubImage2D = mSub;
        mGL->glTexImage2D = mImage;
        sActive = nullptr;
    }
    UploadCounter(const UploadCounter&) = delete;
    UploadCounter& operator=(const UploadCounter&) = delete;

    // Uploads that carried pixels (blank textures are made without any).
    int uploads() const { return mUploads; }

private:
    static void GLAPIENTRY countSub(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                                    GLenum format, GLenum type, const void* pixels) {
        if (pixels) ++sActive->mUploads;
        sActive->mSub(target, level, x, y, w, h, format, type, pixels);
    }
    static void GLAPIENTRY countImage(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h,
                                      GLint border, GLenum format, GLenum type, const void* pixels) {
        if (pixels) ++sActive->mUploads;
        sActive->mImage(target, level, internal, w, h, border, format, type, pixels);
    }

    static UploadCounter* sActive;
    OpenGLSuite* mGL;
    decltype(OpenGLSuite::glTexSubImage2D) mSub;
    decltype(OpenGLSuite::glTexImage2D) mImage;
    int mUploads = 0;
};
UploadCounter* UploadCounter::sActive = nullptr;

kytest::RgbaImage pictureOf(const KYPixelData& frame) {
    return kytest::RgbaImage::fromRows(frame.pixels(), frame.width(), frame.height(), frame.width() * 4);
}

}  // namespace

TEST(AVSourceCache, OpenTakesKindSizeAndValidityFromTheCacheRecord) {
    CachedRoot root;
    const std::vector<uint8_t> png = kytest::fileBytes(fixture("two_tone.png"));
    ASSERT_FALSE(png.empty());
    auto* video = new AVSource("video", &root.root(), fixture("clip320.mp4"), 0.0);
    auto* turned = new AVSource("turned", &root.root(), fixture("clip320_rotate270.mp4"), 0.0);
    auto* gif = new AVSource("gif", &root.root(), fixture("picture.gif"), 0.0);
    auto* image = new AVSource("image", &root.root(), fixture("two_tone.png"), 0.0);
    // One file as a list: the record is a still image, the source stays a
    // sequence.
    auto* single =
        new AVSource("single", &root.root(), std::vector<std::string>{fixture("two_tone.png")}, 0.0);
    auto* list = new AVSource("list", &root.root(),
                              std::vector<std::string>{fixture("two_tone.png"), fixture("marker.jpg")}, 0.0);
    auto* memory = new AVSource("memory", &root.root(), png.data(), png.size());
    auto* missing = new AVSource("missing", &root.root(), fixture("no_such_clip.mp4"), 0.0);
    auto* notAMovie = new AVSource("text", &root.root(), fixture("text.mp4"), 0.0);
    struct Case {
        AVSource* source;
        bool valid;
        int media, width, height;
        int recordKind;  // 0: no record
    };
    const Case cases[] = {
        {video, true, 1, 320, 240, SourceData::kVideo},  {turned, true, 1, 240, 320, SourceData::kVideo},
        {gif, true, 4, 32, 16, SourceData::kGif},        {image, true, 2, 32, 16, SourceData::kImage},
        {single, true, 3, 32, 16, SourceData::kImage},   {list, true, 3, 32, 16, SourceData::kImageSequence},
        {memory, true, 2, 32, 16, SourceData::kImage},   {missing, false, 0, 0, 0, 0},
        {notAMovie, false, 1, 0, 0, SourceData::kVideo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source->key());
        EXPECT_EQ(c.valid, c.source->isValid());
        EXPECT_EQ(c.media, c.source->mediaType());
        EXPECT_EQ(c.width, c.source->width(false));
        EXPECT_EQ(c.height, c.source->height(false));
        const SourceData* record = root.cache().recordOfKey(c.source->key());
        if (c.recordKind == 0) {
            EXPECT_EQ(nullptr, record);
            continue;
        }
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(c.recordKind, record->mKind);
        EXPECT_EQ(c.valid, record->mValid);
        EXPECT_EQ(1u, record->mUsers.count(c.source->key()));
        if (c.valid) {
            EXPECT_EQ(2, record->mPixelFormat);
        }
    }
    // The memory image's record holds its own copy of the bytes.
    EXPECT_EQ(png.size(), root.cache().recordOfKey("memory")->mImageData.size());

    // The turned video shows upright: the red top-left marker of the clip
    // ends in the top right corner.
    RenderLayer* layer = root.addLayer(turned);
    turned->prepareFrame(layer, TimeUnit(0.0, 25.0), true);
    const kytest::RgbaImage upright = kytest::texturePicture(turned->texture(), 240, 320);
    const uint8_t* marker = upright.at(240 - 10, 10);
    EXPECT_GT(marker[0], 200);
    EXPECT_LT(marker[1], 60);

    // A clip range is held to the duration the record knows.
    ZuReplaceableAssetInfo* info = video->assetInfo();
    info->mClipStart = 12.0;
    info->mClipEnd = -1.0;
    video->open();
    EXPECT_DOUBLE_EQ(4.0, info->mClipStart);
    EXPECT_DOUBLE_EQ(4.0, info->mClipEnd);
}

TEST(AVSourceCache, VideoFramesComeFromTheCacheAndAnUnchangedTimeIsNotUploadedAgain) {
    // A 100 fps root over a 25 fps clip: four layer frames show each frame
    // of the clip.
    CachedRoot root(100.0);
    auto* video = new AVSource("video", &root.root(), fixture("clip320.mp4"), 0.0);
    ASSERT_TRUE(video->isValid());
    RenderLayer* layer = root.addLayer(video);
    UploadCounter counter;
    const int64_t asked = root.cache().hitCount() + root.cache().missCount();

    video->prepareFrame(layer, TimeUnit(int64_t{0}, 100.0), true);
    EXPECT_EQ(1, counter.uploads());
    // The texture holds the cache's frame of that time.
    std::shared_ptr<KYPixelData> first = root.cache().frameAt("video", 0.0);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(video->texture().isFlipped()) << "decoded frames are stored top-down";
    EXPECT_LT(kytest::texturePicture(video->texture(), 320, 240).meanAbsDiff(pictureOf(*first)), 0.5);

    // The next three layer frames ask for times inside the same clip frame:
    // the cache is asked each time, the texture is not filled again.
    for (int64_t frame = 1; frame < 4; ++frame) video->prepareFrame(layer, TimeUnit(frame, 100.0), true);
    EXPECT_EQ(1, counter.uploads());
    EXPECT_EQ(asked + 5, root.cache().hitCount() + root.cache().missCount());

    video->prepareFrame(layer, TimeUnit(int64_t{4}, 100.0), true);
    EXPECT_EQ(2, counter.uploads());
    std::shared_ptr<KYPixelData> second = root.cache().frameAt("video", 0.04);
    ASSERT_NE(nullptr, second);
    EXPECT_NEAR(0.04, second->time().seconds(), 1e-6);
    const kytest::RgbaImage shown = kytest::texturePicture(video->texture(), 320, 240);
    EXPECT_LT(shown.meanAbsDiff(pictureOf(*second)), 0.5);
    EXPECT_GT(shown.meanAbsDiff(pictureOf(*first)), 0.5) << "the clip moves between its frames";
}

TEST(AVSourceCache, StillsAndSequencesUploadTheCachedPixelsRightWayUp) {
    CachedRoot root;
    auto* image = new AVSource("image", &root.root(), fixture("two_tone.png"), 0.0);
    auto* list = new AVSource("list", &root.root(),
                              std::vector<std::string>{fixture("marker.jpg"), fixture("two_tone.png")}, 0.0);
    RenderLayer* imageLayer = root.addLayer(image);
    RenderLayer* listLayer = root.addLayer(list);
    image->prepareFrame(imageLayer, TimeUnit(int64_t{3}, 25.0), true);
    // Frame 1 of the list is its second file.
    list->prepareFrame(listLayer, TimeUnit(int64_t{1}, 25.0), true);
    for (AVSource* source : {image, list}) {
        SCOPED_TRACE(source->key());
        ASSERT_FALSE(source->texture().isEmpty());
        const kytest::RgbaImage picture = kytest::texturePicture(source->texture(), 32, 16);
        // Red on top, blue below, in the colour order of the file.
        EXPECT_GT(picture.at(5, 2)[0], 240);
        EXPECT_LT(picture.at(5, 2)[2], 20);
        EXPECT_GT(picture.at(5, 13)[2], 240);
        EXPECT_LT(picture.at(5, 13)[0], 20);
    }
    // A still is uploaded once per release.
    UploadCounter counter;
    image->prepareFrame(imageLayer, TimeUnit(int64_t{4}, 25.0), true);
    list->prepareFrame(listLayer, TimeUnit(int64_t{5}, 25.0), true);  // file 1 again
    EXPECT_EQ(0, counter.uploads());
}

TEST(AVSourceCache, WithoutACachedFrameAVideoDropsItsTextureAndTheOthersKeepTheirs) {
    CachedRoot root;
    auto* video = new AVSource("video", &root.root(), fixture("clip320.mp4"), 0.0);
    auto* gif = new AVSource("gif", &root.root(), fixture("picture.gif"), 0.0);
    auto* image = new AVSource("image", &root.root(), fixture("two_tone.png"), 0.0);
    auto* list = new AVSource("list", &root.root(),
                              std::vector<std::string>{fixture("two_tone.png"), fixture("marker.jpg")}, 0.0);
    struct Case {
        AVSource* source;
        bool keepsTexture;
    };
    const Case cases[] = {{video, false}, {gif, true}, {image, true}, {list, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source->key());
        RenderLayer* layer = root.addLayer(c.source);
        c.source->prepareFrame(layer, TimeUnit(int64_t{0}, 25.0), true);
        const GLTexture shown = c.source->texture();
        ASSERT_NE(root.root().blankTexture(), shown);
        ASSERT_TRUE(kytest::isLiveTexture(shown.id()));

        // The cache no longer delivers for the key: every fetch comes back
        // empty.
        root.cache().removeSource(c.source->key());
        c.source->prepareFrame(layer, TimeUnit(int64_t{3}, 25.0), true);
        if (c.keepsTexture) {
            EXPECT_EQ(shown, c.source->texture());
            EXPECT_TRUE(kytest::isLiveTexture(shown.id()));
        } else {
            EXPECT_EQ(root.root().blankTexture(), c.source->texture());
            EXPECT_FALSE(kytest::isLiveTexture(shown.id()));
        }

        // Known again, the cache's frame of the first time is shown again,
        // also after an empty fetch.
        ASSERT_NE(nullptr, root.cache().sourceData(c.source));
        c.source->prepareFrame(layer, TimeUnit(int64_t{0}, 25.0), true);
        EXPECT_NE(root.root().blankTexture(), c.source->texture());
        EXPECT_TRUE(kytest::isLiveTexture(c.source->texture().id()));
    }
}

TEST(AVSourceCache, SequenceItemsOfAnotherSizeGetATextureOfTheirSize) {
    VideoSequenceData data;
    // 2 s of blue at 320 x 240, then 3 s of green at 160 x 120.
    data.mItems = {{fixture("seq_blue_2s.mp4"), 2.0}, {fixture("seq_green_3s.mp4"), 3.0}};
    struct Step {
        double seconds;
        int width, height;
        int channel;  // the one that is full
    };
    const Step steps[] = {{0.5, 320, 240, 2}, {2.5, 160, 120, 1}, {1.0, 320, 240, 2}};
    // The cache's road shows what the source's own provider shows.
    for (bool cacheOn : {false, true}) {
        SCOPED_TRACE(cacheOn ? "cache on" : "cache off");
        kytest::SourceTestRoot plain;
        CachedRoot cached;
        kytest::SourceTestRoot& root = cacheOn ? cached : plain;
        auto* sequence = new AVSource("sequence", &root.root(), data, nullptr);
        ASSERT_TRUE(sequence->isValid());
        RenderLayer* layer = root.addLayer(sequence);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.seconds);
            sequence->prepareFrame(layer, TimeUnit(step.seconds, 25.0), true);
            ASSERT_FALSE(sequence->texture().isEmpty());
            EXPECT_EQ(std::make_pair(step.width, step.height), kytest::textureSize(sequence->texture()));
            const kytest::RgbaImage picture =
                kytest::texturePicture(sequence->texture(), step.width, step.height);
            for (const auto& at : {std::make_pair(1, 1), std::make_pair(step.width - 2, step.height - 2)}) {
                const uint8_t* pixel = picture.at(at.first, at.second);
                EXPECT_GT(pixel[step.channel], 90) << at.first << "," << at.second;
                EXPECT_LT(pixel[step.channel == 1 ? 2 : 1], 40) << at.first << "," << at.second;
            }
        }
    }
}

TEST(AVSourceCache, TwoSourcesOfOneTurnedClipShowTheirOwnFrames) {
    // A paused layer keeps showing its own frame while another source of the
    // same turned clip plays on.
    CachedRoot root;
    auto* first = new AVSource("first", &root.root(), fixture("clip320_rotate270.mp4"), 0.0);
    auto* second = new AVSource("second", &root.root(), fixture("clip320_rotate270.mp4"), 0.0);
    RenderLayer* firstLayer = root.addLayer(first);
    RenderLayer* secondLayer = root.addLayer(second);
    first->prepareFrame(firstLayer, TimeUnit(0.0, 25.0), true);
    const kytest::RgbaImage shownFirst = kytest::texturePicture(first->texture(), 240, 320);
    second->prepareFrame(secondLayer, TimeUnit(2.0, 25.0), true);
    const kytest::RgbaImage shownSecond = kytest::texturePicture(second->texture(), 240, 320);
    ASSERT_GT(shownFirst.meanAbsDiff(shownSecond), 0.5) << "the clip moves between 0 s and 2 s";

    // The same frame again: nothing is fetched, and the picture is still the
    // one of 0 s.
    first->prepareFrame(firstLayer, TimeUnit(0.0, 25.0), true);
    EXPECT_LT(kytest::texturePicture(first->texture(), 240, 320).meanAbsDiff(shownFirst), 0.5);
    EXPECT_LT(kytest::texturePicture(second->texture(), 240, 320).meanAbsDiff(shownSecond), 0.5);

    // After a release the turned picture comes back.
    first->release(true);
    first->prepareFrame(firstLayer, TimeUnit(0.0, 25.0), true);
    EXPECT_EQ(240, first->width(false));
    EXPECT_LT(kytest::texturePicture(first->texture(), 240, 320).meanAbsDiff(shownFirst), 0.5);
}
