// The render root's pool beyond adding and finding: replacing and purging
// sources, and the hand-off of sound to the audio engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Audio/AudioTrack.h"
#include "Render/Audio/AudioTrackManager.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/SourceData.h"
#include "Render/Media/SourceManager.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicSourceComp.h"
#include "Render/Template/TemplateAudioTrack.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;
using KYVideoEngine::Audio::AudioTrack;

namespace {

// KY_FIXTURE_DIR is a macro the build has to define. The slash is added here, so name carries none
// in front.
std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// A solid source that tells when it goes.
class NoticedSource : public AVSource {
public:
    // The base constructor asks root to pool the new source under key, so making one with new is
    // enough and the pool then owns it. The flag behind gone must outlive the source, because the
    // destructor writes through the pointer.
    NoticedSource(const std::string& key, RenderManager* root, bool* gone)
        : AVSource(key, root, Color(1, 0, 0, 1), 8, 8), mGone(gone) {}
    ~NoticedSource() override { *mGone = true; }

private:
    bool* mGone;
};

// Root and configuration shared by the tests that need no special settings. Tests that change
// render settings or run several cases build their own pair instead.
class RenderManagerPool : public ::testing::Test {
protected:
    // A layer of comp showing key from seconds in for seconds long.
    RenderAVLayer* layer(RenderComp* comp, const std::string& key, double in = 0.0, double length = 4.0) {
        // The key need not name a pooled source: a layer can be built for one that does not exist.
        // Times are given in seconds and become frames at 25 per second, so an in point of 1.0 is
        // frame 25. The tests leave the layer to its composition and do not delete it.
        auto* layer = new RenderAVLayer(comp);
        layer->setInPoint(TimeUnit(in, 25.0));
        layer->setDuration(TimeUnit(length, 25.0));
        comp->addLayer(layer, false, LayerGroupType::Content);
        layer->setSourceKey(key, true);
        return layer;
    }

    // 250 frames at 25 per second make a timeline of 10 s. The configuration is declared before
    // root because root is built from its address and keeps that pointer; members are destroyed in
    // reverse order, so it also outlives root.
    Config config{64, 64, 25.0, 250, "main", 1};
    RenderManager root{&config, false, 0, -1};
};

TEST_F(RenderManagerPool, AReplacementTakesTheOldKeyAndEveryUser) {
    bool oldGone = false;
    // No add call follows: construction alone pools the source, which the check on first->source()
    // below relies on.
    auto* old = new NoticedSource("old", &root, &oldGone);
    // The replacement must already be pooled under a key of its own. Its width of 16 against the
    // old 8 lets the layers' widths show which source they read.
    ASSERT_EQ(root.addSolidSource(Color(0, 0, 1, 1), 16, 16, "new", ""), "new");
    AVSource* replacement = root.findSource("new");
    RenderAVLayer* first = layer(&root, "old");
    RenderAVLayer* second = layer(&root, "old");
    ASSERT_EQ(first->source(), old);

    // From here on old points to a deleted object, so the checks use only the flag and the keys.
    root.replaceSource(old, replacement);
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(root.findSource("old"), replacement);
    EXPECT_EQ(root.findSource("new"), nullptr);
    EXPECT_EQ(replacement->key(), "old");
    for (RenderAVLayer* user : {first, second}) {
        EXPECT_EQ(user->source(), replacement);
        EXPECT_EQ(user->sourceKey(), "old");
        EXPECT_EQ(user->width(false), 16);
    }
    // Both layers are registered with the replacement, each of them once.
    EXPECT_EQ(replacement->users().size(), 2u);
}

TEST_F(RenderManagerPool, TheCacheFollowsAReplacementUnderTheOldKey) {
    Config cached(64, 64, 25.0, 250, "main", 1);
    // The switch has to be set before the root is built, because the root takes its own copy of
    // the render settings then.
    cached.renderSettings()->setSourceManagerEnabled(true);
    RenderManager r(&cached, false, 0, -1);
    r.startSourceManager();
    SourceManager* cache = r.sourceManager();
    ASSERT_NE(cache, nullptr);
    const std::string first = fixture("template_video_4s.mp4");
    const std::string second = fixture("clip320.mp4");
    ASSERT_EQ(r.addFileSource(first, "old", 0.0, ""), "old");
    ASSERT_EQ(r.addFileSource(second, "new", 0.0, ""), "new");
    // This layer makes "old" a source in use, so the replacement has a user to move from the first
    // file to the second.
    RenderAVLayer* user = layer(&r, "old");
    ASSERT_NE(cache->recordOfKey("old"), nullptr);
    // Records are reached in two ways: findRecord by file path, recordOfKey by source key. Holding
    // the pointer across the replacement lets the test show that "old" ends up at this same
    // record.
    const SourceData* secondRecord = cache->findRecord(second);
    ASSERT_NE(secondRecord, nullptr);

    r.replaceSource(r.findSource("old"), r.findSource("new"));
    EXPECT_EQ(user->source()->filePath(), second);
    EXPECT_EQ(cache->recordOfKey("old"), secondRecord);
    // The key "new" is given up in the cache as well as in the pool.
    EXPECT_EQ(cache->recordOfKey("new"), nullptr);
    // The first file has no user left.
    EXPECT_EQ(cache->findRecord(first) ? cache->findRecord(first)->mUsers.size() : 0u, 0u);
}

TEST_F(RenderManagerPool, PurgingDropsUnusedSourcesAndWithCompositionsTheirCompositionsToo) {
    // A purge changes the graph, so each mode starts from a fresh root.
    for (const bool withComps : {false, true}) {
        SCOPED_TRACE(withComps ? "with compositions" : "sources only");
        Config cfg(64, 64, 25.0, 250, "main", 1);
        RenderManager r(&cfg, false, 0, -1);
        ASSERT_EQ(r.createComp(32, 32, 100, 25.0, "inner"), "inner");
        RenderComp* inner = r.findComp("inner");
        // Only the inner composition shows "deep": it goes with it.
        ASSERT_EQ(r.addSolidSource(Color(1, 1, 1, 1), 8, 8, "deep", ""), "deep");
        // The layer in the inner composition counts as a user, so "deep" is in use for as long as
        // that composition exists.
        layer(inner, "deep");
        // This source wraps the inner composition, but no layer shows it, so it counts as unused
        // in both modes.
        ASSERT_EQ(r.addCompSource(inner, "unused comp", ""), "unused comp");
        ASSERT_EQ(r.addSolidSource(Color(1, 1, 1, 1), 8, 8, "unused", ""), "unused");
        ASSERT_EQ(r.addSolidSource(Color(1, 1, 1, 1), 8, 8, "used", ""), "used");
        layer(&r, "used");

        // With compositions, "unused comp" goes and takes "inner" along; the layer inside dies
        // with it, "deep" loses its only user and is purged too. With sources only, "inner" stays
        // and its layer keeps "deep" alive.
        r.purgeUnusedSources(withComps);
        EXPECT_EQ(r.findSource("unused comp"), nullptr);
        EXPECT_EQ(r.findSource("unused"), nullptr);
        EXPECT_NE(r.findSource("used"), nullptr);
        EXPECT_EQ(r.findComp("inner") != nullptr, !withComps);
        // The walk started again once the composition had gone.
        EXPECT_EQ(r.findSource("deep") != nullptr, !withComps);
    }
}

TEST_F(RenderManagerPool, ARemovedSourceLeavesNoPointerBehindInItsLayers) {
    ASSERT_EQ(root.addSolidSource(Color(1, 0, 0, 1), 8, 8, "s", ""), "s");
    RenderAVLayer* user = layer(&root, "s");
    ASSERT_NE(user->source(), nullptr);
    // The second argument asks for the source to be destroyed. The layer is still in the tree, so
    // its pointer has to be cleared or the frame collection below would follow a dead one.
    root.removeSource("s", true);
    EXPECT_EQ(user->source(), nullptr);
    FrameRequestMap requests;
    // The walk still reaches the layer, but without a source it adds no request.
    root.collectSourceFrames(TimeUnit(int64_t{0}, 25.0), requests);
    EXPECT_TRUE(requests.empty());
    // A new source under the key is found afresh.
    ASSERT_EQ(root.addSolidSource(Color(0, 1, 0, 1), 4, 4, "s", ""), "s");
    // The layer kept its key when it lost its source, so it finds the new one without another
    // setSourceKey.
    EXPECT_EQ(user->source(), root.findSource("s"));
}

TEST_F(RenderManagerPool, VideosHandTheirSoundOverOncePerDistinctStretch) {
    const std::string video = fixture("audio_sounding_video_4s.mp4");
    ASSERT_EQ(root.addFileSource(video, "video", 0.0, ""), "video");
    AVSource* source = root.findSource("video");
    ASSERT_EQ(source->mediaType(), AVSource::kMediaVideo);
    // Template media is silent until it is given a volume, as user media is.
    ZuReplaceableAssetInfo audible = *source->assetInfo();
    // The asset info is changed in a copy and takes effect only when it is handed back with
    // setAssetInfo.
    audible.mVolume = 1.0f;
    source->setAssetInfo(audible);
    // The same file, silent; and a video without sound.
    ASSERT_EQ(root.addFileSource(video, "muted", 0.0, ""), "muted");
    const std::string silent = fixture("template_video_4s.mp4");
    ASSERT_EQ(root.addFileSource(silent, "silent", 0.0, ""), "silent");
    ZuReplaceableAssetInfo silentInfo = *root.findSource("silent")->assetInfo();
    // The volume is raised here too, so that the lack of sound in the file is what keeps this
    // source out, not its volume.
    silentInfo.mVolume = 1.0f;
    root.findSource("silent")->setAssetInfo(silentInfo);
    ASSERT_EQ(root.addFileSource(fixture("two_tone.png"), "image", 0.0, ""), "image");
    // Six layers give two tracks. The first two show the same source from 1 s to 3 s and share
    // one; the third, from 5 s to 6 s, gets its own. "muted" has no volume, "silent" has no sound
    // and "image" is not a video.
    layer(&root, "video", 1.0, 2.0);
    layer(&root, "video", 1.0, 2.0);
    layer(&root, "video", 5.0, 1.0);
    layer(&root, "muted");
    layer(&root, "silent");
    layer(&root, "image");

    // The list starts with an entry to show that new ids are appended: one before and two added
    // make three.
    std::vector<std::string> ids{"earlier"};
    root.addVideoAudio(ids);
    ASSERT_NE(root.audioTrackManager(), nullptr);
    // The tracks are held in a local vector, so the reference taken to its first element below
    // stays valid.
    const std::vector<AudioTrack> tracks = root.audioTrackManager()->tracks();
    ASSERT_EQ(tracks.size(), 2u);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], "earlier");
    // The manager names the tracks it is handed without an id.
    EXPECT_EQ(ids[1], tracks[0].mId);
    EXPECT_EQ(ids[2], tracks[1].mId);
    EXPECT_NE(ids[1], ids[2]);
    const AudioTrack& track = tracks[0];
    EXPECT_EQ(track.mPath, video);
    EXPECT_FLOAT_EQ(track.mInPoint, 1.0f);
    // The out point is a time on the timeline, not a length: in at 1 s plus 2 s shown gives 3 s.
    EXPECT_FLOAT_EQ(track.mOutPoint, 3.0f);
    EXPECT_FLOAT_EQ(track.mVolume, 1.0f);
    // The manager opened the file itself: the sound's whole length.
    EXPECT_NEAR(track.mDuration, 4.0f, 0.05f);
    EXPECT_FLOAT_EQ(tracks[1].mInPoint, 5.0f);
}

TEST_F(RenderManagerPool, TemplateAudioEntriesGoOverWithTheirReaders) {
    const std::string readable = fixture("audio_half3s.wav");
    TemplateAudioTrack whole;
    whole.mPath = readable;
    // mDuration is left unset here, which stands for playing the file to its end.
    whole.mStart = 2.0f;
    TemplateAudioTrack part = whole;
    part.mDuration = 1.5f;
    part.mClipStart = 0.5f;
    TemplateAudioTrack missing;
    missing.mPath = "/music/missing.aac";
    // The root already exists when the entries are added, so addAudioTrack has to read them from
    // the configuration at the time of the call. The unreadable entry sits in the middle to show
    // that the one after it is still handed over.
    for (TemplateAudioTrack* entry : {&whole, &missing, &part}) config.addAudioTrack(*entry);

    // The capture has to exist before the call whose messages it is to hold.
    kytest::LogCapture log;
    root.addAudioTrack();
    EXPECT_TRUE(log.contains("Invalid audio track file : /music/missing.aac"));
    EXPECT_TRUE(log.contains("Could not open audio input file '/music/missing.aac'"));
    ASSERT_NE(root.audioTrackManager(), nullptr);
    const std::vector<AudioTrack> tracks = root.audioTrackManager()->tracks();
    // Three entries give two tracks: the one whose file cannot be opened is logged and left out.
    ASSERT_EQ(tracks.size(), 2u);
    const AudioTrack& first = tracks[0];
    EXPECT_FLOAT_EQ(first.mInPoint, 2.0f);
    EXPECT_FLOAT_EQ(first.mStart, 2.0f);
    // No length: the out point 0 plays to the end of the file.
    EXPECT_FLOAT_EQ(first.mOutPoint, 0.0f);
    EXPECT_FALSE(first.mId.empty());
    // Start 2.0 plus duration 1.5 gives 3.5. The clip start of 0.5 is an offset into the file and
    // does not move the out point.
    EXPECT_FLOAT_EQ(tracks[1].mOutPoint, 3.5f);
    EXPECT_FLOAT_EQ(tracks[1].mClipStart, 0.5f);
    // The template's whole file plays from second 2 to its end at 5 s.
    EXPECT_FLOAT_EQ(root.audioTrackManager()->contentDuration(), 5.0f);
}

TEST_F(RenderManagerPool, WithAudioSwitchedOffNothingIsHandedOver) {
    Config quiet(64, 64, 25.0, 250, "main", 1);
    // Set before the root is built, since the root works from its own copy of the settings.
    quiet.renderSettings()->setAudioEnabled(false);
    RenderManager r(&quiet, false, 0, -1);
    EXPECT_EQ(r.audioTrackManager(), nullptr);
    std::vector<std::string> ids;
    // Neither call creates a manager on demand, and the id list stays as it was.
    r.addVideoAudio(ids);
    r.addAudioTrack();
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(r.audioTrackManager(), nullptr);
}

TEST_F(RenderManagerPool, MediaLayersGoOnTopForTheirTimeAndLeaveWithTheirSource) {
    const std::string image = fixture("two_tone.png");
    // Seconds become frames at 25 per second, rounded up: 1.01 s is 25.25 and gives frame 26, 0.5
    // s is 12.5 and gives 13. A negative in point moves to frame 0 and the length keeps its 25
    // frames. A length as close to zero as 0.0005 s means the whole timeline, so the in point of 3
    // s is dropped too.
    const struct {
        float in, length;
        int64_t inFrame, frames;
    } cases[] = {{3.0f, 0.0005f, 0, 250}, {-2.0f, 1.0f, 0, 25}, {1.01f, 0.5f, 26, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << " s for " << c.length << " s");
        Config cfg(64, 64, 25.0, 250, "main", 1);
        RenderManager r(&cfg, false, 0, -1);
        layer(&r, "below");
        // The first pair is the position, the second the in point and length in seconds, the third
        // the scale. The returned key names the new source and is what removeMediaLayer needs
        // later.
        const std::string key = r.addMediaLayer(image, Vec2(10, 20), Vec2(c.in, c.length), Vec2(2, 3));
        ASSERT_FALSE(key.empty());
        ASSERT_EQ(r.layers().size(), 2u);
        // The last layer in the list is the topmost one, so back() is the layer just added above
        // "below".
        auto* added = static_cast<RenderAVLayer*>(r.layers().back());
        EXPECT_EQ(added->source(), r.findSource(key));
        EXPECT_EQ(added->inPoint().frame(), c.inFrame);
        EXPECT_EQ(added->duration().frame(), c.frames);
        EXPECT_EQ(added->positionAt(0), Vec3(10, 20, 0));
        EXPECT_EQ(added->scaleAt(0), Vec3(2, 3, 1));
        // One call takes out both the layer and its source; "below" is the layer that remains.
        r.removeMediaLayer(key);
        EXPECT_EQ(r.layers().size(), 1u);
        EXPECT_EQ(r.findSource(key), nullptr);
    }
    // Without a path there is nothing to show, and the empty key reports it.
    EXPECT_EQ(root.addMediaLayer(std::vector<std::string>{}, Vec2(), Vec2(), Vec2(1, 1)), "");
    // Several paths make an image sequence.
    const std::string sequence =
        root.addMediaLayer(std::vector<std::string>{image, image}, Vec2(), Vec2(0, 1), Vec2(1, 1));
    EXPECT_EQ(root.findSource(sequence)->imageFiles().size(), 2u);
}

TEST_F(RenderManagerPool, AssetsBecomeSourcesByKind) {
    kytest::TempDir dir;
    Config own(R"({"type": 1, "fps": 25, "main": "m", "comps": [{"name": "m", "size": [8, 8]}],
        "assets": [{"key": "seq", "type": 1, "num": 3, "name": "frame.png", "size": [30, 40]},
                   {"key": "preset", "type": 1, "num": 2, "name": "x.png", "preset": ["/p/a.png", "/p/b.png"]},
                   {"key": "skip2", "type": 2, "name": "x"},
                   {"key": "red", "type": 4, "name": "#FF0000", "size": [10, 20]},
                   {"key": "skip5", "type": 5, "name": "x"}]})",
               dir.path().string());
    RenderManager r(&own, false, 0, -1);
    // The list holds all five entries, including the kinds that loadAssets passes over.
    const std::vector<AssetConfig*> entries = own.assets();
    ASSERT_EQ(entries.size(), 5u);
    const std::vector<std::string> keys = r.loadAssets(&own);
    // Types 1 and 4 become sources, types 2 and 5 do not. Keys come back in the order of the
    // entries but without gaps, so keys[2] belongs to entries[3].
    ASSERT_EQ(keys, (std::vector<std::string>{entries[0]->mKey, entries[1]->mKey, entries[3]->mKey}));

    AVSource* sequence = r.findSource(keys[0]);
    const std::string folder = own.assetsFolder();
    // The frame number goes between the stem and the extension and counts from 0: "frame.png" with
    // num 3 gives frame_0 to frame_2. The folder already ends in its separator.
    EXPECT_EQ(
        sequence->imageFiles(),
        (std::vector<std::string>{folder + "frame_0.png", folder + "frame_1.png", folder + "frame_2.png"}));
    // Missing files give no size: the entry's.
    EXPECT_EQ(sequence->width(false), 30);
    EXPECT_EQ(sequence->height(false), 40);
    // A preset list is used as it stands, without the folder and without names made from "x.png".
    EXPECT_EQ(r.findSource(keys[1])->imageFiles(), (std::vector<std::string>{"/p/a.png", "/p/b.png"}));
    AVSource* solid = r.findSource(keys[2]);
    EXPECT_EQ(solid->sourceType(), AVSource::kTypeSolid);
    // For a solid the name holds the colour: "#FF0000" is full red, with alpha 1 since none is
    // given.
    EXPECT_EQ(solid->solidColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(solid->width(false), 10);
    EXPECT_EQ(solid->assetJson(), entries[3]->mJson);
}

TEST_F(RenderManagerPool, CreatedCompositionsAreRegisteredAndFoundByUiKey) {
    ASSERT_EQ(root.createComp(32, 16, 50, 30.0, "made"), "made");
    RenderComp* made = root.findComp("made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width(false), 32);
    EXPECT_DOUBLE_EQ(made->frameRate(), 30.0);
    // A name in use keeps its composition.
    EXPECT_EQ(root.createComp(8, 8, 10, 25.0, "made"), "made");
    EXPECT_EQ(root.findComp("made"), made);
    EXPECT_EQ(made->width(false), 32);

    // The length is a time here rather than a frame count: 2 s at 25 per second makes the 50
    // frames checked below. No rate is passed, and the composition ends up with the root's.
    ASSERT_EQ(root.createDynamicSourceComp(20, 10, TimeUnit(2.0, 25.0), 3, "dynamic"), "dynamic");
    auto* dynamic = dynamic_cast<DynamicSourceComp*>(root.findComp("dynamic"));
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->frameCount(), 50u);
    EXPECT_DOUBLE_EQ(dynamic->frameRate(), root.frameRate());

    made->setUiKey("slot");
    dynamic->setUiKey("slot");
    // The root carries the same key to show that the search leaves it out of the result.
    root.setUiKey("slot");
    std::vector<RenderComp*> found;
    root.findLayersByUiKey("slot", found);
    // The order is not that of creation: "dynamic" was made after "made" but comes first.
    EXPECT_EQ(found, (std::vector<RenderComp*>{dynamic, made}));
    found.clear();
    // An empty key finds nothing instead of matching compositions that have no key.
    root.findLayersByUiKey("", found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
