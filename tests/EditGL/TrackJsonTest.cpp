// The part of a visual track's project JSON that every kind shares: the
// members of "base", the keyframe slots, and the rescaling of positions and
// scales when a project is read at another size than it was stored at.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Edit/KYZUVariant.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ProjectJsonText.h"
#include "tests/support/ParsedJson.h"

using namespace KYEdit;
using kytest::EditTestProject;

namespace {

// These tests check what survives the way to JSON and back. The first looks at the names and order
// of the written members. The second loads text from storedProject into a 1280 x 720 manager and
// compares placement and keyframes. The third writes a track, reads it into a second project and
// writes it again. A track keeps its stored id, which the tests use to find it and which has to be
// unique within a project.
class TrackJson : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

// Names come in the order they stand in the text, so the comparisons fix the order of the written
// members as well as their set.
std::vector<std::string> memberNames(const rapidjson::Value& object) {
    std::vector<std::string> names;
    for (const auto& member : object.GetObject()) names.emplace_back(member.name.GetString());
    return names;
}

void expectNear(KYZUVec2 seen, KYZUVec2 wanted, float tolerance, const char* what) {
    EXPECT_NEAR(seen.x, wanted.x, tolerance) << what;
    EXPECT_NEAR(seen.y, wanted.y, tolerance) << what;
}

// Returns the value of the property's first keyframe, or (-1, -1) when it has none. No case
// expects that pair, so a lost keyframe shows as a mismatch.
KYZUVec2 keyframeValue(KYZUTrack* track, int property) {
    const auto keyframes = dynamic_cast<KYZURenderTrack*>(track)->keyframes(property);
    return keyframes.empty() ? KYZUVec2{-1.0f, -1.0f} : keyframes.begin()->second.value.getVec2();
}

// A stored project at the size whose root or child composite holds one
// texture track with the placement "mat" and a position and a scale
// keyframe.
std::string storedProject(int width, int height, const std::string& where, const std::string& mat,
                          unsigned texture) {
    // The value is itself JSON inside a JSON string, which is why its quotes are escaped. The
    // lambda fills in a copy, so the pattern can be used again.
    const std::string vec2 = R"("{\"type\":256,\"value\":[%X,%Y]}")";
    auto keyframe = [&](const char* x, const char* y) {
        std::string value = vec2;
        value.replace(value.find("%X"), 2, x);
        value.replace(value.find("%Y"), 2, y);
        return R"({"map":[{"time":0,"type":1,"value":)" + value + "}]}";
    };
    // The index in the keyframe array is the property: 1 holds the position, 2 the scale, and null
    // marks a property without keyframes. The texture goes in by its GL name, so it has to exist
    // while the project is loaded.
    const std::string track =
        R"({"type":0,"base":{"id":"track_stored","t_dur":2.0,"mat":)" + mat + R"(,"keyframe":[null,)" +
        keyframe("1920.0", "0.0") + "," + keyframe("1.5", "3.0") +
        R"(,null]},"media":{"pack":{"type":1,"w":8,"h":8,"tex":)" + std::to_string(texture) + "}}}";
    // The child is 1920 x 1080 whatever size the project is stored at, and follows the project
    // only for "following".
    const std::string child =
        R"({"name":"child","follow":)" + std::string(where == "following" ? "true" : "false") +
        R"(,"width":1920,"height":1080,"dur_f":100,"fps":25.0,"tracks":[)" + track + "]}";
    const bool inRoot = where == "root";
    return R"({"options":{"width":)" + std::to_string(width) + R"(,"height":)" + std::to_string(height) +
           R"(,"fps":25},"composite":[)" + (inRoot ? "" : child) + R"(],"base":{"dur_f":100,"tracks":[)" +
           (inRoot ? track : "") + "]}}";
}

}  // namespace

TEST_F(TrackJson, BaseMembersKeyframeSlotsAndOnlyEffectListsThatHoldEffects) {
    EditTestProject project(64, 36);
    KYZUMediaTrack* track = project.fullFrame(nullptr, kytest::kRed);
    ASSERT_NE(track, nullptr);
    auto* base = dynamic_cast<KYRenderTrackImpl*>(track);
    // Every manager there, and empty.
    base->genericEffectManager();
    base->filterEffectManager();
    base->videoEffectManager();
    base->animationEffectManager();
    base->trackAnimationEffectManager();
    ASSERT_TRUE(track->addKeyframe(3, 0, KYZUVariant(10.0f), KYZUProgressInterpolatorLinear));
    ASSERT_TRUE(track->addKeyframe(3, 500, KYZUVariant(20.0f), KYZUProgressInterpolatorLinear));

    const rapidjson::Document doc = kytest::parseJson(kytest::trackJsonOf(track));
    EXPECT_EQ(memberNames(doc), (std::vector<std::string>{"type", "base", "media"}));
    EXPECT_EQ(doc["type"].GetInt(), 0);
    const rapidjson::Value& stored = doc["base"];
    EXPECT_EQ(memberNames(stored),
              (std::vector<std::string>{"id", "enable", "loop", "t_sta", "t_off", "t_dur", "h_flip", "v_flip",
                                        "mat", "keyframe"}));
    // Slot i belongs to property i, so the keyframes of property 3 need three nulls in front of
    // them.
    const rapidjson::Value& slots = stored["keyframe"];
    ASSERT_EQ(slots.Size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(slots[i].IsNull()) << i;
    ASSERT_TRUE(slots[3].IsObject());
    EXPECT_EQ(slots[3]["map"].Size(), 2u);
    EXPECT_EQ(stored["mat"].Size(), 6u);
}

TEST_F(TrackJson, PositionsAndScalesFollowTheProjectToItsNewSize) {
    const unsigned texture = kytest::createSolidTexture(8, 8, kytest::kRed);
    // What the track holds once read: its placement and its first position
    // and scale keyframes.
    struct Placed {
        KYZUVec2 position, scale, positionKey, scaleKey;
        float rotation, opacity;
    };
    // 1280 / 1920 = 720 / 1080 = 2 / 3: the position (960, 540) becomes (640, 360), the scale 1
    // becomes 2 / 3, and the keyframes (1920, 0) and (1.5, 3) become (1280, 0) and (1, 2).
    // Rotation and opacity do not depend on size and stay.
    const Placed rescaled{{640, 360}, {2.0f / 3.0f, 2.0f / 3.0f}, {1280, 0}, {1, 2}, 30, 0.5f};
    const Placed kept{{960, 540}, {1, 1}, {1920, 0}, {1.5, 3}, 30, 0.5f};
    const char* mat = "[960,540,1,1,30,0.5]";
    struct Case {
        const char* what;
        int storedWidth, storedHeight;
        const char* where;  // "root", "own size" or "following" child
        const char* mat;
        Placed placed;
    };
    // A stored size of 0 x 0 gives no ratio to scale by, so the values are kept. With a short mat
    // the track is left in the middle of 1280 x 720 at scale 1, while its keyframes are still
    // scaled by 2 / 3.
    const Case cases[] = {
        {"root", 1920, 1080, "root", mat, rescaled},
        {"following child", 1920, 1080, "following", mat, rescaled},
        {"child of its own size", 1920, 1080, "own size", mat, kept},
        {"no stored size", 0, 0, "root", mat, kept},
        {"stored at this size", 1280, 720, "root", mat, kept},
        // Fewer than six numbers: the placement is not read (the keyframes are).
        {"short mat", 1920, 1080, "root", "[1,2]", {{640, 360}, {1, 1}, {1280, 0}, {1, 2}, 0, 1}},
    };
    for (const Case& c : cases) {
        KYZUOptions options(1280, 720, 25);
        options.setEnableAudio(false);
        KYZUEditManager manager(
            options, storedProject(c.storedWidth, c.storedHeight, c.where, c.mat, texture), false, 0, -1);
        // The manager is itself the root composite; the child is looked up by name.
        KYZUComposite* holder = std::string(c.where) == "root" ? &manager : manager.composite("child");
        ASSERT_NE(holder, nullptr) << c.what;
        auto* track = dynamic_cast<KYZURenderTrack*>(holder->track("track_stored"));
        ASSERT_NE(track, nullptr) << c.what;
        const Placed& want = c.placed;
        expectNear(track->position(), want.position, 1e-3f, c.what);
        expectNear(track->scale(), want.scale, 1e-4f, c.what);
        expectNear(keyframeValue(track, 1), want.positionKey, 1e-3f, c.what);
        expectNear(keyframeValue(track, 2), want.scaleKey, 1e-4f, c.what);
        EXPECT_NEAR(track->rotation(), want.rotation, 1e-4) << c.what;
        EXPECT_NEAR(track->opacity(), want.opacity, 1e-4) << c.what;
    }
    // Deleted only after the loop, because each case loads the same texture into a manager of its
    // own.
    kytest::deleteTexture(texture);
}

TEST_F(TrackJson, ATrackReadBackKeepsItsWindowFlagsAndPlacement) {
    EditTestProject project(64, 36);
    KYZUMediaTrack* track = project.fullFrame(nullptr, kytest::kRed, 6.0);
    ASSERT_NE(track, nullptr);
    // Offset, start and duration all differ, so two of them swapped in writing or reading would
    // show.
    track->setOffset(1.25);
    track->setStartTime(2.5);
    track->setDuration(3.5);
    track->setLoop(true);
    track->setEnabled(false);
    track->setHorizontalFlip(true);
    track->setPosition(10.0f, 20.0f);
    track->setScale(0.5f, 2.0f);
    track->setRotation(45.0f);
    track->setOpacity(0.25f);
    const std::string stored = kytest::trackJsonOf(track);

    EditTestProject other(64, 36);
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    auto* read = dynamic_cast<KYZUMediaTrack*>(kytest::readTrack(other.manager(), stored, &error));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(error, KYZU_ERROR_NONE);
    EXPECT_EQ(read->uuid(), track->uuid());
    EXPECT_EQ(other.manager().track(track->uuid()), read);
    EXPECT_DOUBLE_EQ(read->startTime(), track->startTime());
    EXPECT_DOUBLE_EQ(read->offset(), track->offset());
    EXPECT_DOUBLE_EQ(read->duration(), track->duration());
    EXPECT_DOUBLE_EQ(read->sourceStart(), track->sourceStart());
    EXPECT_TRUE(read->isLoop());
    EXPECT_FALSE(read->isEnabled());
    EXPECT_TRUE(read->isHorizontalFlip());
    // Never set, so it must come back false: a mix-up of the two flips would show here.
    EXPECT_FALSE(read->isVerticalFlip());
    EXPECT_FLOAT_EQ(read->position().x, 10.0f);
    EXPECT_FLOAT_EQ(read->position().y, 20.0f);
    EXPECT_FLOAT_EQ(read->scale().x, 0.5f);
    EXPECT_FLOAT_EQ(read->scale().y, 2.0f);
    EXPECT_FLOAT_EQ(read->rotation(), 45.0f);
    EXPECT_FLOAT_EQ(read->opacity(), 0.25f);
    // Comparing the whole text covers members that have no check of their own above.
    EXPECT_EQ(kytest::trackJsonOf(read), stored);

    // Its id is taken now: a second copy is not.
    error = KYZU_ERROR_NONE;
    // error was reset to KYZU_ERROR_NONE, so the code checked next must come from this call.
    EXPECT_EQ(kytest::readTrack(other.manager(), stored, &error), nullptr);
    EXPECT_EQ(error, KYZU_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(other.manager().tracks().size(), 1u);
}
