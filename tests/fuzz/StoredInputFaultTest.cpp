// One small reproducer of each way a stored project or a package file used
// to lose what it held or bring the process down: a crop saved before its
// first frame, a child that shows a child stored after it, an element of
// "composite" that is no object, a mask of malformed outlines only, numbers
// past their type's range, a package solid taller than any texture, unsound
// thumbnail records and a reader that claims an enormous length, a buffered
// read after a seek near the end of int64, a clip at another speed with an
// offset, an effect whose definition names another effect, and a
// transition template that names two compositions alike. Each takes
// its sound path (with its log line, where the input is refused or cut), and
// where a project is involved its witness track still draws. The faults that
// are no bad input (what a project is written back as) log nothing.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Render/Audio/AudioReader.h"
#include "Render/Audio/AudioThumbnail.h"
#include "Render/Audio/BufferedInputStream.h"
#include "Render/Audio/MemoryInputStream.h"
#include "Render/Audio/MemoryOutputStream.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUStickerTrack.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Effects/CCRadialBlur.h"
#include "Render/Effects/HalfTone.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderEffect.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/fuzz/FuzzGraphRoot.h"
#include "tests/fuzz/FuzzWatch.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/PlayerTemplates.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 36;

KYZUOptions quietOptions() {
    KYZUOptions options(kWidth, kHeight, 25);
    options.setEnableAudio(false);
    return options;
}

// A project read from its JSON that must keep drawing its witness: a red
// 16 x 16 texture in the top group at the top left of the frame.
class WitnessProject {
public:
    WitnessProject()
        : mWitness(kytest::createSolidTexture(16, 16, kytest::Rgba{255, 0, 0, 255})),
          mTarget(kytest::createSolidTexture(kWidth, kHeight, kytest::Rgba{9, 9, 9, 255})) {}
    ~WitnessProject() {
        mManager.reset();
        kytest::deleteTexture(mTarget);
        kytest::deleteTexture(mWitness);
    }
    WitnessProject(const WitnessProject&) = delete;
    WitnessProject& operator=(const WitnessProject&) = delete;

    // A project text of the children, the root's tracks and groups (JSON
    // elements, comma-separated) with the witness added on top.
    std::string projectJson(const std::string& children, const std::string& tracks,
                            const std::string& groups) const {
        const std::string witness =
            R"({"type":0,"base":{"id":"witness","t_dur":2.0,"mat":[8.0,8.0,1.0,1.0,0.0,1.0]},)"
            R"("media":{"pack":{"type":1,"w":16,"h":16,"tex":)" +
            std::to_string(mWitness) + "}}}";
        return R"({"options":{"width":64,"height":36,"fps":25},"composite":[)" + children +
               R"(],"base":{"dur_f":50,"tracks":[)" + tracks + (tracks.empty() ? "" : ",") + witness +
               R"(],"groups":[)" + groups + (groups.empty() ? "" : ",") +
               R"({"id":"top","tracks":["witness"]}]}})";
    }
    KYZUEditManager& read(const std::string& json) {
        mManager = std::make_unique<KYZUEditManager>(quietOptions(), json, false, mTarget, -1);
        return *mManager;
    }
    // The last frame drawn, rows from the bottom.
    std::vector<uint8_t> pixels() const { return kytest::readTexturePixels(mTarget, kWidth, kHeight); }
    void expectWitnessDrawn() {
        mManager->setCurrentTime(0.5);
        mManager->draw();
        const std::vector<uint8_t> pixels = this->pixels();
        // (4, 4) from the top left; rows come from the bottom.
        const size_t at = (static_cast<size_t>(kHeight - 1 - 4) * kWidth + 4) * 4;
        ASSERT_GE(pixels.size(), at + 4);
        EXPECT_GE(pixels[at], 250) << "the witness track is not drawn";
        EXPECT_LE(pixels[at + 2], 5) << "the witness track is not drawn";
    }

private:
    uint32_t mWitness;
    uint32_t mTarget;
    std::unique_ptr<KYZUEditManager> mManager;
};

// A reader of no samples that claims an enormous length.
class ClaimingReader : public KYVideoEngine::Audio::AudioReader {
public:
    ClaimingReader() {
        mSampleRate = 44100.0;
        mNumChannels = 2;
        mSampleCount = int64_t{1} << 42;
        mFloatSamples = true;
    }
    bool isValid() const override { return true; }
    bool readInto(int**, int, int, int64_t, int) override { return true; }
};

std::string thumbnailRecord(int64_t total, int64_t finished) {
    KYVideoEngine::Audio::MemoryOutputStream out;
    out.write("jatm", 4);
    out.writeInt32(512);
    out.writeInt64(total);
    out.writeInt64(finished);
    out.writeInt32(0);
    out.writeInt32(0);
    out.writeInt32(44100);
    out.writeInt64(0);
    out.writeInt64(0);
    return std::string(static_cast<const char*>(out.data()), out.size());
}

bool readsRecord(const std::string& record) {
    KYVideoEngine::Audio::AudioThumbnail thumbnail(512, nullptr);
    KYVideoEngine::Audio::MemoryInputStream in(record.data(), record.size(), false);
    const bool read = thumbnail.readFrom(in);
    (void)thumbnail.isComplete();
    return read;
}

// Two clips of a group of the project, each a texture of its own colour:
// red, then blue. The textures outlive the project, which goes first.
class TwoClipTextures {
public:
    TwoClipTextures()
        : mTextures{kytest::createSolidTexture(kWidth, kHeight, kytest::Rgba{255, 0, 0, 255}),
                    kytest::createSolidTexture(kWidth, kHeight, kytest::Rgba{0, 0, 255, 255})} {}
    ~TwoClipTextures() {
        for (uint32_t texture : mTextures) kytest::deleteTexture(texture);
    }
    TwoClipTextures(const TwoClipTextures&) = delete;
    TwoClipTextures& operator=(const TwoClipTextures&) = delete;

    // The first clip; both 2 s long, laid one after the other.
    KYZUMediaTrack* addTo(KYZUEditManager& manager, KYZUTrackGroup* group) {
        KYZUMediaTrack* first = nullptr;
        for (uint32_t texture : mTextures) {
            KYZUMediaTrack* clip =
                manager.createMediaTrack(KYZUResource(texture, kWidth, kHeight, false), 2.0, nullptr);
            if (!clip) return nullptr;
            group->addTrack(clip, 0.0);
            if (!first) first = clip;
        }
        return first;
    }

private:
    uint32_t mTextures[2];
};

struct Case {
    const char* name;
    // The text the sound path's log line holds; empty where it logs nothing.
    const char* logged;
    std::function<void(kytest::TempDir& dir)> run;
};

const Case kCases[] = {
    {"CropSavedBeforeItsFirstFrame", "",
     [](kytest::TempDir&) {
         WitnessProject project;
         KYZUEditManager& made = project.read(project.projectJson("", "", ""));
         KYZUMediaTrack* track = made.createMediaTrack(KYZUResource(1u, 64, 48, false), 2.0, nullptr);
         ASSERT_NE(track, nullptr);
         track->setCrop(32, 32, KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, -4.0f, 0.0f});
         const std::string id = track->uuid();
         KYZUEditManager& back = project.read(made.internal()->projectJson());
         auto* read = dynamic_cast<KYZUMediaTrack*>(back.track(id));
         ASSERT_NE(read, nullptr);
         EXPECT_TRUE(read->hasCrop());
         EXPECT_FLOAT_EQ(read->cropAffine().tx, -4.0f);
         project.expectWitnessDrawn();
     }},
    {"ChildShowingAChildStoredAfterIt", "",
     [](kytest::TempDir&) {
         WitnessProject project;
         // "a_first" is stored, and sorted, before the child it shows;
         // "c_last" shows a child before it, whose composition goes first
         // when the project is closed.
         const std::string children =
             R"({"name":"a_first","width":16,"height":16,"dur_f":25,"fps":25.0,"tracks":[)"
             R"({"type":0,"base":{"id":"shows","t_dur":1.0},"media":{"pack":{"type":2,"comp":"b_second"}}}],)"
             R"("groups":[{"id":"ga","tracks":["shows"]}]},)"
             R"({"name":"b_second","width":16,"height":16,"dur_f":25,"fps":25.0,"tracks":[],"groups":[]},)"
             R"({"name":"c_last","width":16,"height":16,"dur_f":25,"fps":25.0,"tracks":[)"
             R"({"type":0,"base":{"id":"back","t_dur":1.0},"media":{"pack":{"type":2,"comp":"b_second"}}}],)"
             R"("groups":[{"id":"gc","tracks":["back"]}]})";
         KYZUEditManager& back = project.read(project.projectJson(children, "", ""));
         KYZUComposite* first = back.composite("a_first");
         ASSERT_NE(first, nullptr);
         auto* shows = dynamic_cast<KYZUMediaTrack*>(first->track("shows"));
         ASSERT_NE(shows, nullptr);
         ASSERT_NE(shows->resource(), nullptr);
         EXPECT_EQ(shows->resource()->resourceType(), KYZUResourceTypeComposite);
         ASSERT_NE(back.composite("c_last"), nullptr);
         EXPECT_NE(back.composite("c_last")->track("back"), nullptr);
         project.expectWitnessDrawn();
     }},
    {"CompositeElementThatIsNoObject", "a stored composite that is not an object is skipped",
     [](kytest::TempDir&) {
         WitnessProject project;
         KYZUEditManager& back = project.read(project.projectJson(
             R"(7,[],{"name":"kid","width":16,"height":16,"dur_f":25,"fps":25.0,"tracks":[],"groups":[]})",
             "", ""));
         ASSERT_EQ(back.internal()->composites().size(), 1u);
         EXPECT_NE(back.composite("kid"), nullptr);
         project.expectWitnessDrawn();
     }},
    {"MaskOfMalformedOutlinesOnly", "a stored mask reads no outline; it is dropped",
     [](kytest::TempDir&) {
         WitnessProject project;
         const std::string masked =
             R"({"type":0,"base":{"id":"masked","t_dur":1.0},"media":{"pack":{"type":1,"w":8,"h":8,"tex":1},)"
             R"("mask":{"affine":[2,0,0,2,0,0],"inverse":true,"shape":[{"points":[["x",1]]},{"points":[]},7]}}})";
         KYZUEditManager& back = project.read(project.projectJson("", masked, ""));
         auto* track = dynamic_cast<KYZUMediaTrack*>(back.track("masked"));
         ASSERT_NE(track, nullptr);
         EXPECT_FALSE(track->hasMask());
         // Written and read again: the same, with no mask either time.
         const std::string once = back.internal()->projectJson();
         EXPECT_EQ(once.find("\"mask\""), std::string::npos);
         EXPECT_EQ(project.read(once).internal()->projectJson(), once);
         project.expectWitnessDrawn();
     }},
    {"NumbersPastTheirTypesRange", "",
     [](kytest::TempDir&) {
         WitnessProject project;
         const std::string text =
             R"({"type":2,"base":{"id":"text","t_dur":1.0,"mat":[1e308,0,1,1,0,1]},"text_o":{"t_attr":{"cont":"Hi",)"
             R"("f_size":1e308,"s_width":-1e308,"tracking":4294967296,"f_color":-1}}})";
         const std::string child =
             R"({"name":"kid","width":16,"height":16,"dur_f":25,"fps":1e308,"tracks":[],"groups":[]},)"
             R"({"name":"slow","width":16,"height":16,"dur_f":25,"fps":0.3,"tracks":[],"groups":[]})";
         KYZUEditManager& back = project.read(project.projectJson(child, text, ""));
         auto* read = dynamic_cast<KYZUTextTrack*>(back.track("text"));
         ASSERT_NE(read, nullptr);
         EXPECT_FLOAT_EQ(read->fontSize(), 40.0f);
         EXPECT_FLOAT_EQ(read->strokeWidth(), 0.0f);
         EXPECT_EQ(read->tracking(), 0);
         EXPECT_TRUE(std::isfinite(read->position().x));
         ASSERT_NE(back.composite("kid"), nullptr);
         // Out of range, or rounding to no frame a second, the rate is the
         // project's.
         EXPECT_EQ(back.composite("kid")->fps(), 25);
         ASSERT_NE(back.composite("slow"), nullptr);
         EXPECT_EQ(back.composite("slow")->fps(), 25);
         const std::string once = back.internal()->projectJson();
         EXPECT_EQ(project.read(once).internal()->projectJson(), once);
         project.expectWitnessDrawn();
     }},
    {"PackageSolidTallerThanAnyTexture", "is past the driver's largest texture",
     [](kytest::TempDir& dir) {
         WitnessProject project;
         KYZUEditManager& back = project.read(project.projectJson("", "", ""));
         const std::string fill =
             R"({"type": 4, "key": "fill", "name": "#FF20C040", "size": [64, 2147483647]})";
         const KYZUResource sticker(
             KYZUResourceTypeSticker,
             kytest::packageFolder(
                 dir, "sticker",
                 kytest::oneCompTemplate(
                     1, 64, 36, 50, R"({"type": 1, "uuid": "fill", "source": "fill", "range": [0, 0, 50]})",
                     fill, R"(, "mod_type": 66)")));
         KYZUStickerTrack* track = back.createStickerTrack(sticker, 2.0, nullptr);
         ASSERT_NE(track, nullptr);
         // Below the witness.
         back.addGroupAtIndex(0)->addTrack(track, 0.0);
         project.expectWitnessDrawn();
     }},
    {"ThumbnailRecordsOfUnsoundCounts", "is refused",
     [](kytest::TempDir&) {
         using KYVideoEngine::Audio::AudioThumbnail;
         EXPECT_FALSE(readsRecord(thumbnailRecord(std::numeric_limits<int64_t>::min(), 0)));
         EXPECT_FALSE(readsRecord(thumbnailRecord(100, -1)));
         EXPECT_FALSE(readsRecord(thumbnailRecord(100, 101)));
         EXPECT_TRUE(readsRecord(thumbnailRecord(100, 100)));
         // A reader that claims 2^42 samples: the levels set aside are
         // bounded, the rest would come as they are read.
         AudioThumbnail thumbnail(512, nullptr);
         thumbnail.attachReader(std::make_unique<ClaimingReader>(), 1);
         KYVideoEngine::Audio::MemoryOutputStream out;
         thumbnail.writeTo(out);
         EXPECT_LE(out.size(), static_cast<size_t>(AudioThumbnail::kHeaderBytes +
                                                   2 * 2 * AudioThumbnail::kPreparedEntries));
         EXPECT_FALSE(thumbnail.isComplete());
     }},
    {"BufferedReadAfterASeekNearTheEnd", "",
     [](kytest::TempDir&) {
         const std::string bytes(300, 'x');
         KYVideoEngine::Audio::MemoryInputStream memory(bytes.data(), bytes.size(), false);
         KYVideoEngine::Audio::BufferedInputStream buffered(memory, 256);
         char into[64] = {};
         EXPECT_EQ(buffered.read(into, 16), 16);
         buffered.seek(std::numeric_limits<int64_t>::max() - 8);
         EXPECT_EQ(buffered.read(into, 64), 0);
         buffered.seek(4);
         EXPECT_EQ(buffered.read(into, 64), 64);
     }},
    {"ClipAtAnotherSpeedWithAnOffset", "",
     [](kytest::TempDir&) {
         WitnessProject project;
         KYZUEditManager& made = project.read(project.projectJson("", "", ""));
         KYZUMediaTrack* clip = made.createMediaTrack(
             KYZUResource(KYZUResourceTypeMediaFile, std::string(KY_FIXTURE_DIR) + "/fuzz_clip.mp4"), 0.4,
             nullptr);
         ASSERT_NE(clip, nullptr);
         clip->setSpeed(0.728);
         clip->setSourceStart(1.2);
         clip->setOffset(0.3);
         const double start = clip->startTime(), length = clip->duration(), offset = clip->offset();
         const std::string id = clip->uuid();
         std::string json = made.internal()->projectJson();
         for (int round = 0; round < 2; ++round) {
             KYZUEditManager& back = project.read(json);
             auto* read = dynamic_cast<KYZUMediaTrack*>(back.track(id));
             ASSERT_NE(read, nullptr);
             EXPECT_NEAR(read->sourceStart(), 1.2, 1e-9) << round;
             EXPECT_NEAR(read->startTime(), start, 1e-9) << round;
             EXPECT_NEAR(read->duration(), length, 1e-9) << round;
             EXPECT_NEAR(read->offset(), offset, 1e-9) << round;
             EXPECT_DOUBLE_EQ(read->speed(), 0.728) << round;
             const std::string again = back.internal()->projectJson();
             EXPECT_EQ(again, json) << round;
             json = again;
         }
         project.expectWitnessDrawn();
     }},
    {"EffectWhoseDefinitionNamesAnother", "",
     [](kytest::TempDir&) {
         using namespace KYVideoEngine::Core;
         kytest::FuzzGraphRoot root;
         std::unique_ptr<RenderEffect> made(
             RenderEffect::create(CCRadialBlur::kMatchName, &root.rootLayer()));
         ASSERT_NE(made, nullptr);
         made->load(kytest::parseJson(std::string(R"({"name": ")") + HalfTone::kMatchName + R"("})"),
                    &root.tpl().config());
         EXPECT_EQ(made->matchName(), HalfTone::kMatchName);
         std::unique_ptr<RenderEffect> copy(made->clone(&root.rootLayer()));
         ASSERT_NE(copy, nullptr);
         EXPECT_EQ(typeid(*copy), typeid(CCRadialBlur));
         std::unique_ptr<RenderEffect> copyOfCopy(copy->clone(&root.rootLayer()));
         ASSERT_NE(copyOfCopy, nullptr);
         EXPECT_EQ(typeid(*copyOfCopy), typeid(CCRadialBlur));
     }},
    {"TransitionCompositionNamedTwice", "is named twice; the first is kept",
     [](kytest::TempDir& dir) {
         // The fuzz harness's seed: the second "main" shows a yellow solid.
         const std::string config = kytest::fileString(
             std::string(KY_SOURCE_DIR) + "/tests/fuzz/seeds/motion/transition_named_twice.json");
         ASSERT_FALSE(config.empty());
         TwoClipTextures clips;
         WitnessProject project;
         KYZUEditManager& made = project.read(project.projectJson("", "", ""));
         KYZUTrackGroup* group = made.addGroupAtIndex(0);
         KYZUMediaTrack* first = clips.addTo(made, group);
         ASSERT_NE(first, nullptr);
         dir.write("transition/config.json", config);
         ASSERT_TRUE(first->setTransition(KYZUResource(KYZUResourceTypeTransition, dir.file("transition")),
                                          1.0, nullptr));
         group->arrangeTracks(true);
         made.setCurrentTime(1.5);
         made.draw();
         // Halfway through, the first composition of the name blends the
         // two clips: red and blue, no yellow.
         const std::vector<uint8_t> pixels = project.pixels();
         const size_t centre = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
         ASSERT_GE(pixels.size(), centre + 4);
         EXPECT_LE(pixels[centre + 1], 40) << "the second composition of the name is shown";
         EXPECT_GE(pixels[centre + 2], 60) << "the incoming clip is not blended in";
         first->removeTransition();
         made.draw();
         EXPECT_FALSE(first->hasTransition());
         project.expectWitnessDrawn();
     }},
};

class StoredInputFault : public ::testing::TestWithParam<Case> {};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

TEST_P(StoredInputFault, TakesItsSoundPathAndTheRestStillDraws) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    const Case& c = GetParam();
    kytest::LogCapture log;
    kytest::TempDir dir;
    kytest::FuzzWatch watch(c.name, 60.0);
    watch.begin(0);
    c.run(dir);
    watch.end();
    if (*c.logged) {
        EXPECT_TRUE(log.contains(c.logged)) << c.name << " logged no line with \"" << c.logged << "\"";
    }
    if (HasFailure()) {
        for (const std::string& line : log.lines()) std::fputs(line.c_str(), stderr);
    }
}

INSTANTIATE_TEST_SUITE_P(Reproducers, StoredInputFault, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });
