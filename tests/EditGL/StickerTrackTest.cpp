// Sticker tracks: how long they last, looping, and the template swap that
// happens only on the drawing thread.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "Render/Edit/KYZUStickerTrack.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYStickerTrackImpl.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ProjectJsonText.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PlayerTemplates.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::EditTestProject;
using kytest::Rgba;
using KYVideoEngine::Core::RenderComp;

namespace {

// Sticker packages are written to a temporary folder as small one-colour templates, placed as
// tracks in a test project and drawn. The tests then read the centre pixel, the composition shown
// and the number of pooled sources to tell which template is built. Setters only record a change,
// and the next drawAt carries it out, so the order of setter, check and draw is what most of these
// tests rest on. The rest cover lengths, refused resources, copies and the stored JSON.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// A sticker package folder: a 2 s template (50 frames at 25 fps) whose main
// composition is filled by one solid of the colour.
std::string stickerPackage(const kytest::TempDir& dir, const std::string& name, const char* colour,
                           const char* mainName = "main") {
    // The colour text has its alpha first: #FFFF0000 is drawn as opaque red.
    const std::string asset =
        std::string(R"({"type": 4, "key": "fill", "name": ")") + colour + R"(", "size": [64, 36]})";
    std::string config = kytest::oneCompTemplate(
        1, 64, 36, 50, R"({"type": 1, "uuid": "fill", "source": "fill", "range": [0, 0, 50]})", asset,
        R"(, "mod_type": 66)");
    if (std::string(mainName) != "main") {
        // 14 is the length of the text "main": "main" with its quotes, which has to match what
        // oneCompTemplate writes: if find came back with npos, replace would throw. Only this
        // entry changes, so a name such as "absent" points at no composition.
        config.replace(config.find(R"("main": "main")"), 14, std::string(R"("main": ")") + mainName + "\"");
    }
    dir.write(name + "/config.json", config);
    // A sticker resource is given the folder, not the config.json inside it.
    return dir.file(name);
}

class StickerTrack : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running as well.
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    KYZUResource sticker(const std::string& name, const char* colour, const char* mainName = "main") {
        return KYZUResource(KYZUResourceTypeSticker, stickerPackage(dir, name, colour, mainName));
    }
    // A 6 s sticker track of the package in a group of its own.
    KYStickerTrackImpl* placed(const KYZUResource& resource) {
        // Starts as a failure, so the check for KYZU_ERROR_NONE shows that the call wrote its
        // result.
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUStickerTrack* track = project.manager().createStickerTrack(resource, 6.0, &error);
        EXPECT_EQ(error, KYZU_ERROR_NONE);
        if (!track) return nullptr;
        project.manager().addGroupAtIndex(-1)->addTrackById(track->uuid(), 0.0);
        // The tests need the implementation class for activeMainComp and currentSource. Null comes
        // back if creation failed, so callers assert on it before use.
        return dynamic_cast<KYStickerTrackImpl*>(track);
    }
    // Counts the sources of the whole project, so tests compare differences rather than totals.
    size_t pooledSources() { return project.manager().internal()->renderManager()->sources().size(); }

    kytest::TempDir dir;
    // Declared after dir and so destroyed before it: the project goes first, then the folder
    // holding its packages.
    EditTestProject project{64, 36};
};

}  // namespace

TEST_F(StickerTrack, LastsThreeSecondsUnlessGivenALength) {
    const KYZUResource red = sticker("red", "#FFFF0000");
    ASSERT_TRUE(red.isValid());
    // Zero and a negative length both count as none given and fall back to 3 s; a positive one is
    // kept, whether shorter or longer than the 2 s template.
    struct Case {
        double asked;
        double lasts;
    } cases[] = {{0.0, 3.0}, {-1.0, 3.0}, {2.5, 2.5}, {7.0, 7.0}};
    for (const Case& c : cases) {
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUStickerTrack* track = project.manager().createStickerTrack(red, c.asked, &error);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(error, KYZU_ERROR_NONE);
        EXPECT_DOUBLE_EQ(track->duration(), c.lasts) << c.asked;
        // The package's own length, not the track's.
        EXPECT_DOUBLE_EQ(track->resourceDuration(), 2.0);
        EXPECT_TRUE(track->isLoop());
        EXPECT_EQ(track->type(), KYZUTrackTypeSticker);
    }
    // The overload that takes no length gives the same 3 s.
    EXPECT_DOUBLE_EQ(project.manager().createStickerTrack(red, nullptr)->duration(), 3.0);
}

TEST_F(StickerTrack, RefusesResourcesThatAreNoSticker) {
    const KYZUResource texture = project.solid(8, 8, kRed);
    const KYZUResource missing(KYZUResourceTypeSticker, dir.file("nowhere"));
    // The texture is of the wrong type, while the missing sticker has the right type but no folder
    // behind it. Each gets its own error code.
    struct Case {
        const KYZUResource* resource;
        KYZU_ERROR_CODE error;
    } cases[] = {{&texture, KYZU_ERROR_RESOURCE_TYPE}, {&missing, KYZU_ERROR_INVALID_RESOURCE}};
    for (const Case& c : cases) {
        // Starts as success here, so the expected code can only come from the call.
        KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
        EXPECT_EQ(project.manager().createStickerTrack(*c.resource, 1.0, &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
    // The same refusal leaves a track's package as it was.
    KYStickerTrackImpl* track = placed(sticker("red", "#FFFF0000"));
    ASSERT_NE(track, nullptr);
    const std::string before = track->resource()->resourcePath();
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    EXPECT_FALSE(track->setResource(texture, 1.0, &error));
    EXPECT_EQ(error, KYZU_ERROR_RESOURCE_TYPE);
    EXPECT_EQ(track->resource()->resourcePath(), before);
}

TEST_F(StickerTrack, ShowsItsTemplateAndACopyLoops) {
    KYStickerTrackImpl* track = placed(sticker("red", "#FFFF0000"));
    ASSERT_NE(track, nullptr);
    project.drawAt(0.5);
    EXPECT_TRUE(kytest::near(project.centre(), kRed));
    // The first draw has built the template by now.
    ASSERT_NE(track->activeMainComp(), nullptr);

    // Turned off on the original before cloning, so a looping copy shows that the flag is not
    // carried over.
    track->setLoop(false);
    KYZUTrack* copy = project.manager().cloneTrack(track->uuid());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isLoop());
    EXPECT_EQ(copy->type(), KYZUTrackTypeSticker);
    EXPECT_DOUBLE_EQ(copy->duration(), 6.0);
    EXPECT_EQ(dynamic_cast<KYZUStickerTrack*>(copy)->resource()->resourcePath(),
              track->resource()->resourcePath());
}

TEST_F(StickerTrack, TheLoopFlagReachesTheShownTemplateAtTheNextFrame) {
    KYStickerTrackImpl* track = placed(sticker("red", "#FFFF0000"));
    ASSERT_NE(track, nullptr);
    project.drawAt(0.5);
    ASSERT_NE(track->currentSource(), nullptr);
    EXPECT_EQ(track->currentSource()->assetInfo()->mLoop, 1);
    track->setLoop(false);
    EXPECT_EQ(track->currentSource()->assetInfo()->mLoop, 1);
    // The same time is drawn again, so it is the draw that brings the flag over, not a move in
    // time.
    project.drawAt(0.5);
    EXPECT_EQ(track->currentSource()->assetInfo()->mLoop, 0);
}

TEST_F(StickerTrack, SetResourceOnlyMarksTheSwapAndTheDrawBuildsTheLastOne) {
    KYStickerTrackImpl* track = placed(sticker("red", "#FFFF0000"));
    ASSERT_NE(track, nullptr);
    // Taken with the track placed but not yet drawn, so the growth over the first draw is what one
    // template adds to the pool.
    const size_t before = pooledSources();
    project.drawAt(0.5);
    const size_t perTemplate = pooledSources() - before;
    ASSERT_GT(perTemplate, 0u);
    RenderComp* redComp = track->activeMainComp();
    ASSERT_NE(redComp, nullptr);
    // Copied now, because the draw after the swap frees this composition and redComp must not be
    // followed from then on.
    const std::string redName = redComp->name();

    {
        // The counter's scope holds just the two setResource calls, so GL work from the draws
        // around it does not count.
        kytest::GLCallCounter calls;
        EXPECT_TRUE(track->setResource(sticker("green", "#FF00FF00"), 6.0, nullptr));
        // Replaces green before any draw has seen it, so green is never built.
        EXPECT_TRUE(track->setResource(sticker("blue", "#FF0000FF"), 6.0, nullptr));
        EXPECT_EQ(calls.liveTotal(), 0u);
        EXPECT_TRUE(calls.draws().empty());
        EXPECT_EQ(calls.compiles(), 0u);
    }
    // Nothing was built or freed yet: the red template still shows.
    EXPECT_EQ(track->activeMainComp(), redComp);
    EXPECT_EQ(pooledSources(), before + perTemplate);

    project.drawAt(0.5);
    EXPECT_TRUE(kytest::near(project.centre(), kBlue));
    // Only the last template was built; the red one is gone.
    EXPECT_EQ(pooledSources(), before + perTemplate);
    ASSERT_NE(track->activeMainComp(), nullptr);
    // Names are compared rather than pointers, since a new composition could be allocated at the
    // address of the freed one.
    EXPECT_NE(track->activeMainComp()->name(), redName);
    EXPECT_EQ(project.manager().internal()->renderManager()->findComp(redName), nullptr);
    EXPECT_NE(track->resource()->resourcePath().find("blue"), std::string::npos);
}

TEST_F(StickerTrack, ATemplateThatCannotBeBuiltLeavesTheShownOne) {
    KYStickerTrackImpl* track = placed(sticker("red", "#FFFF0000"));
    ASSERT_NE(track, nullptr);
    project.drawAt(0.5);
    RenderComp* shown = track->activeMainComp();
    ASSERT_NE(shown, nullptr);

    const KYZUResource broken = sticker("broken", "#FF0000FF", "absent");
    // The package passes as a resource even though its main composition does not exist; that comes
    // out only when the template is built.
    ASSERT_TRUE(broken.isValid());
    kytest::LogCapture log;
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    // Accepted without an error because nothing is built yet. The failure appears in the log at
    // the next draw, and the track goes on showing red.
    EXPECT_TRUE(track->setResource(broken, 6.0, &error));
    EXPECT_EQ(error, KYZU_ERROR_NONE);
    project.drawAt(0.5);
    EXPECT_TRUE(log.contains("sticker template error"));
    EXPECT_EQ(track->activeMainComp(), shown);
    EXPECT_TRUE(kytest::near(project.centre(), kRed));

    // Deleting the track frees the shown template with it.
    const std::string name = shown->name();
    // The name was copied out first, since shown points at freed memory once the template is gone.
    project.manager().deleteTrack(track->uuid());
    project.drawAt(0.5);
    EXPECT_EQ(project.manager().internal()->renderManager()->findComp(name), nullptr);
}

TEST_F(StickerTrack, StoresItsPackageAndReadsBackTheSameSticker) {
    KYStickerTrackImpl* track = placed(sticker("red", "#FFFF0000"));
    ASSERT_NE(track, nullptr);
    // Differs from both the 6 s given at creation and the 3 s default, so reading back 4.5 proves
    // that the length was stored.
    track->setDuration(4.5);
    const std::string stored = kytest::trackJsonOf(track);
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, stored));
    ASSERT_TRUE(document["sticker"].IsObject());
    // The package is all that the sticker object holds.
    EXPECT_EQ(document["sticker"].MemberCount(), 1u);
    EXPECT_EQ(document["sticker"]["pack"]["type"].GetInt(), KYZUResourceTypeSticker);

    // The stored id is the original's: it goes first.
    const std::string path = track->resource()->resourcePath();
    // The path was copied above because track is not to be used after this call.
    project.manager().deleteTrack(track->uuid());
    auto* read = dynamic_cast<KYStickerTrackImpl*>(kytest::readTrack(project.manager(), stored));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isValid());
    EXPECT_TRUE(read->isLoop());
    EXPECT_DOUBLE_EQ(read->duration(), 4.5);
    EXPECT_EQ(read->resource()->resourcePath(), path);
    // Storing the track that was read gives the same text again, so nothing written is lost or
    // altered on the way.
    EXPECT_EQ(kytest::trackJsonOf(read), stored);

    // A sticker whose package cannot be rebuilt is not read into the project.
    for (const char* pack : {"7", R"({"type":5,"path":"/nowhere/sticker"})"}) {
        // One pack is a bare number instead of an object, the other an object whose path leads
        // nowhere. Both must give no track at all, not one without a sticker.
        const std::string json =
            std::string(R"({"type":1,"base":{"t_dur":2.0},"sticker":{"pack":)") + pack + "}}";
        EXPECT_EQ(kytest::readTrack(project.manager(), json), nullptr) << pack;
    }
}
