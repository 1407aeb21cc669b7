// The part every effect shares: timing kept in the track's material time
// and anchored by the follow type, the template speed against a package's
// length, and the "base" member of the effect's JSON.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Edit/effects/KYBaseEffectImpl.h"
#include "Render/Edit/effects/KYColorAdjustmentEffect.h"
#include "Render/Edit/packages/KYPackage.h"
#include "tests/EditGL/EffectTestTracks.h"

using namespace KYEdit;
using kytest::EditTestProject;

namespace {

// An effect that holds a package of a given length (or none).
class HeldPackageEffect : public KYBaseEffectImpl {
public:
    // A length of zero or less creates no package, so package() answers null. Tests pass 0.0 when
    // only the timing matters.
    HeldPackageEffect(KYRenderTrackImpl* track, double packageSeconds)
        : KYBaseEffectImpl(track, KYZUEffectTypeFilter) {
        if (packageSeconds > 0.0) {
            mPackage = std::make_unique<KYPackage>(KYZUResourceTypeFilter);
            mPackage->data().mDuration = packageSeconds;
        }
    }
    // Lends the pointer; the effect keeps ownership, so it is valid only as long as the effect
    // lives.
    KYPackage* package() override { return mPackage.get(); }

private:
    std::unique_ptr<KYPackage> mPackage;
};

// The visible part of a track, in the order windowedTrack takes it. At speed 1 with offset 0.5 and
// duration 10, it runs from 0.5 to 10.5 in material time.
struct Window {
    double speed;
    double offset;    // material seconds
    double duration;  // material seconds
};

// Mixes two clocks on purpose: the times set on the effect are timeline seconds, while the probed
// times are material seconds. On a track of speed 2 one timeline second covers two material
// seconds.
struct ActivityCase {
    const char* name;
    Window window;
    int followType;
    double start;                // timeline seconds, as the host sets it
    double duration;             // timeline seconds
    std::vector<double> active;  // material seconds
    std::vector<double> inactive;
};

class BaseEffect : public kytest::EffectGLTest {};

}  // namespace

TEST_F(BaseEffect, ANewEffectIsAnchoredToTheVisibleStartAndNeverActive) {
    EditTestProject project(64, 36);
    HeldPackageEffect effect(kytest::windowedTrack(project, 1.0, 0.0, 10.0), 0.0);
    EXPECT_EQ(effect.followType(), 1);
    EXPECT_EQ(effect.extendType(), 2);
    EXPECT_FLOAT_EQ(effect.speed(), 1.0f);
    EXPECT_DOUBLE_EQ(effect.startTime(), 0.0);
    EXPECT_DOUBLE_EQ(effect.duration(), 0.0);
    // A search from the back limited to position 0 can match only there, so this tests the prefix
    // of the id.
    EXPECT_EQ(effect.uuid().rfind("effect_", 0), 0u);
    // With a duration of zero nothing is inside, not even the start itself or a time within the
    // tolerance.
    for (double t : {0.0, 1e-7, 5.0}) EXPECT_FALSE(effect.containsTime(t)) << t;
    EXPECT_FALSE(effect.isValid());
    EXPECT_DOUBLE_EQ(effect.resourceDuration(), 0.0);
    // There is no package length to divide, so the speed must stay at 1.
    effect.fitSpeedToDuration(8.0);
    EXPECT_FLOAT_EQ(effect.speed(), 1.0f);
}

TEST_F(BaseEffect, TheFollowTypeAnchorsTheStoredTimesToTheTrack) {
    // With offset 3, start 2 and length 1, follow 1 covers 5 to 6. A tolerance near 1e-6 moves
    // both ends earlier: 5 - 5e-7 is in, 6 - 5e-7 is out. Follow 2 counts back from the visible
    // end: 10.5 - 1 = 9.5 is where the effect ends, and 2 seconds earlier, at 7.5, it begins. At
    // speed 2, start 1 and length 2 become 2 and 4, so it covers 2 to 6.
    const std::vector<ActivityCase> cases = {
        {"follow 0 ignores the trim", {1.0, 3.0, 10.0}, 0, 2.0, 1.0, {2.0, 2.5}, {5.0, 3.0}},
        {"follow 1 from the visible start, end exclusive by the tolerance",
         {1.0, 3.0, 10.0},
         1,
         2.0,
         1.0,
         {5.0, 5.0 - 5e-7, 5.9},
         {6.0, 6.0 - 5e-7, 5.0 - 2e-6}},
        {"follow 2 ends the start before the visible end",
         {1.0, 0.5, 10.0},
         2,
         1.0,
         2.0,
         {7.5, 9.4},
         {7.4, 9.5}},
        {"follow 3 spans the visible part", {1.0, 0.5, 10.0}, 3, 4.0, 1.0, {0.5, 10.0}, {0.4, 10.5}},
        {"another follow type is never active", {1.0, 0.0, 10.0}, 7, 0.0, 5.0, {}, {0.0, 1.0, 4.9}},
        {"speed 2: start 1 s and 2 s long from the visible start",
         {2.0, 0.0, 20.0},
         1,
         1.0,
         2.0,
         {2.0, 5.9},
         {1.9, 6.0}},
    };
    EditTestProject project(64, 36);
    for (const ActivityCase& c : cases) {
        // Adds the case name to each failure inside the loop body, where the probed time alone
        // would not identify the case.
        SCOPED_TRACE(c.name);
        KYRenderTrackImpl* track =
            kytest::windowedTrack(project, c.window.speed, c.window.offset, c.window.duration);
        ASSERT_NE(track, nullptr);
        HeldPackageEffect effect(track, 0.0);
        // The follow type goes first, because setDuration stores different things under different
        // types: the given length, the track's length under 3, and zero under an unknown one.
        effect.setFollowType(c.followType);
        effect.setStartTime(c.start);
        effect.setDuration(c.duration);
        for (double t : c.active) EXPECT_TRUE(effect.containsTime(t)) << t;
        for (double t : c.inactive) EXPECT_FALSE(effect.containsTime(t)) << t;
    }
}

TEST_F(BaseEffect, TheInterfaceSpeaksTimelineSecondsAndStoresMaterialSeconds) {
    EditTestProject project(64, 36);
    KYRenderTrackImpl* fast = kytest::windowedTrack(project, 2.0, 0.0, 20.0);
    HeldPackageEffect effect(fast, 0.0);
    effect.setFollowType(0);
    effect.setStartTime(1.5);
    effect.setDuration(2.0);
    // The track runs at speed 2, so 1.5 is stored as 3.0 and 2.0 as 4.0. The plain getters divide
    // by the speed again and return what was set.
    EXPECT_DOUBLE_EQ(effect.effectiveStart(), 3.0);
    EXPECT_DOUBLE_EQ(effect.effectiveDuration(), 4.0);
    EXPECT_DOUBLE_EQ(effect.startTime(), 1.5);
    EXPECT_DOUBLE_EQ(effect.duration(), 2.0);

    // Follow 3 answers the whole track and stores its length; switching
    // back gives the earlier duration.
    KYRenderTrackImpl* plain = kytest::windowedTrack(project, 1.0, 1.0, 6.0);
    HeldPackageEffect whole(plain, 0.0);
    whole.setDuration(2.0);
    // Changing the type only changes what the getters answer. The stored 2.0 stays underneath and
    // shows again once the type is back at 1.
    whole.setFollowType(3);
    EXPECT_DOUBLE_EQ(whole.startTime(), 0.0);
    EXPECT_DOUBLE_EQ(whole.duration(), plain->duration());
    whole.setFollowType(1);
    EXPECT_DOUBLE_EQ(whole.duration(), 2.0);
    whole.setFollowType(3);
    // Under follow 3 the argument is ignored and the track's 6 seconds are stored, so this time
    // the earlier 2.0 is gone for good.
    whole.setDuration(1.0);
    whole.setFollowType(1);
    EXPECT_DOUBLE_EQ(whole.duration(), 6.0);

    whole.setFollowType(7);
    // Under a type it does not know, the effect stores zero instead of the 5.0, and going back to
    // type 1 does not recover it.
    whole.setDuration(5.0);
    whole.setFollowType(1);
    EXPECT_DOUBLE_EQ(whole.duration(), 0.0);
}

TEST_F(BaseEffect, TheTemplateSpeedFollowsThePackageLength) {
    EditTestProject project(64, 36);
    HeldPackageEffect effect(kytest::windowedTrack(project, 1.0, 0.0, 10.0), 4.0);
    EXPECT_TRUE(effect.isValid());
    effect.setSpeed(2.0f);
    // Four seconds of package played at double speed last two.
    EXPECT_DOUBLE_EQ(effect.resourceDuration(), 2.0);
    // The speed is computed from the package's own 4 seconds, not from the 2 just answered: 4 / 8
    // = 0.5. The current speed of 2 has no influence.
    effect.fitSpeedToDuration(8.0);
    EXPECT_FLOAT_EQ(effect.speed(), 0.5f);
    // No length to fit into, and a stopped template: nothing infinite.
    effect.fitSpeedToDuration(0.0);
    EXPECT_FLOAT_EQ(effect.speed(), 0.5f);
    effect.setSpeed(0.0f);
    // A speed of zero is answered with length 0 in place of a division by zero.
    EXPECT_DOUBLE_EQ(effect.resourceDuration(), 0.0);

    // The track's speed shortens the template as well: 4 seconds at template speed 1 on a track of
    // speed 2 last 2.
    HeldPackageEffect onFastTrack(kytest::windowedTrack(project, 2.0, 0.0, 10.0), 4.0);
    EXPECT_DOUBLE_EQ(onFastTrack.resourceDuration(), 2.0);
}

TEST_F(BaseEffect, ACopyTakesTheTimingUnderANewIdOnItsNewTrack) {
    EditTestProject project(64, 36);
    // Both tracks have the same speed, so the copied times read the same in timeline seconds on
    // either one.
    KYRenderTrackImpl* first = kytest::windowedTrack(project, 1.0, 0.0, 10.0);
    KYRenderTrackImpl* second = kytest::windowedTrack(project, 1.0, 0.0, 10.0);
    HeldPackageEffect source(first, 0.0);
    source.setFollowType(0);
    source.setExtendType(3);
    source.setSpeed(1.5f);
    source.setStartTime(1.0);
    source.setDuration(2.0);
    // Uses the base constructor that takes a track and an effect to copy from. It holds no
    // package, since only the shared part is compared here.
    struct CopiedEffect : KYBaseEffectImpl {
        CopiedEffect(KYRenderTrackImpl* track, const KYBaseEffectImpl& from)
            : KYBaseEffectImpl(track, from) {}
        KYPackage* package() override { return nullptr; }
    } made(second, source);
    // The copy gets an id of its own, unlike reading from JSON, which takes over the stored one.
    EXPECT_NE(made.uuid(), source.uuid());
    EXPECT_EQ(made.track(), second);
    EXPECT_EQ(made.effectType(), source.effectType());
    EXPECT_EQ(made.followType(), 0);
    EXPECT_EQ(made.extendType(), 3);
    EXPECT_FLOAT_EQ(made.speed(), 1.5f);
    EXPECT_DOUBLE_EQ(made.startTime(), 1.0);
    EXPECT_DOUBLE_EQ(made.duration(), 2.0);
}

TEST_F(BaseEffect, TheBaseMemberHoldsTheSevenFieldsInOrderAndReadsBackMemberByMember) {
    EditTestProject project(64, 36);
    KYRenderTrackImpl* track = kytest::windowedTrack(project, 1.0, 0.0, 10.0);
    HeldPackageEffect effect(track, 0.0);
    effect.setFollowType(2);
    effect.setExtendType(0);
    effect.setSpeed(0.3f);
    effect.setStartTime(1.25);
    effect.setDuration(2.5);

    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    // The effect writes only its "base" member, so the caller has to open and close the object
    // around it.
    writer.StartObject();
    effect.toJson(writer);
    writer.EndObject();
    const std::string text = buffer.GetString();
    const rapidjson::Document document = kytest::parsed(text);
    // Stops the test if the member is missing, because looking up an absent name in a RapidJSON
    // object is an error, not an empty result.
    ASSERT_TRUE(document.HasMember("base"));
    std::vector<std::string> keys;
    for (const auto& member : document["base"].GetObject()) keys.emplace_back(member.name.GetString());
    // Vector equality checks the order as well as the names, so moving a field in the writer fails
    // here.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"uuid", "type", "start", "dur", "fo_type", "ext_type", "speed"}));

    HeldPackageEffect read(track, 0.0);
    read.fromJson(document);
    // Reading restores identity: the new effect gives up its generated id for the saved one.
    EXPECT_EQ(read.uuid(), effect.uuid());
    EXPECT_EQ(read.effectType(), KYZUEffectTypeFilter);
    EXPECT_DOUBLE_EQ(read.startTime(), 1.25);
    EXPECT_DOUBLE_EQ(read.duration(), 2.5);
    EXPECT_EQ(read.followType(), 2);
    EXPECT_EQ(read.extendType(), 0);
    EXPECT_FLOAT_EQ(read.speed(), 0.3f);

    // Members of the wrong JSON type are skipped one by one; a later
    // duplicate wins; a missing or non-object "base" changes nothing.
    struct Case {
        const char* json;
        int followType;
        double start;
        double duration;
    };
    // In the first case 1.5 is no integer, so the follow type stays 1, while the integer 4 is
    // accepted as a start. In the second the later "dur" of 3 wins over 1, but the later "fo_type"
    // is a string and is skipped, so the 0 before it stands. In the last, a speed of 1e300 does
    // not fit a float and leaves 1.
    for (const Case& c :
         {Case{R"({"base":{"fo_type":1.5,"start":4}})", 1, 4.0, 0.0},
          Case{R"({"base":{"dur":1,"dur":3,"fo_type":0,"fo_type":"2"}})", 0, 0.0, 3.0},
          Case{R"({"base":[1,2]})", 1, 0.0, 0.0}, Case{R"({"other":{"start":4}})", 1, 0.0, 0.0},
          Case{R"({"base":{"start":"4","speed":1e300,"uuid":7,"type":2.0}})", 1, 0.0, 0.0}}) {
        SCOPED_TRACE(c.json);
        HeldPackageEffect fresh(track, 0.0);
        // Remembered per effect, since each new one generates its own id; a "uuid" that is a
        // number must not replace it.
        const std::string id = fresh.uuid();
        fresh.fromJson(kytest::parsed(c.json));
        EXPECT_EQ(fresh.followType(), c.followType);
        EXPECT_DOUBLE_EQ(fresh.startTime(), c.start);
        EXPECT_DOUBLE_EQ(fresh.duration(), c.duration);
        // None of the cases gives an "ext_type", so this and the speed below must still hold the
        // values of a new effect.
        EXPECT_EQ(fresh.extendType(), 2);
        EXPECT_FLOAT_EQ(fresh.speed(), 1.0f);
        EXPECT_EQ(fresh.uuid(), id);
        EXPECT_EQ(fresh.effectType(), KYZUEffectTypeFilter);
    }

    KYColorAdjustmentEffect generic(track);
    generic.fromJson(kytest::parsed(R"({"base":{"type":4}})"));
    EXPECT_EQ(generic.effectType(), KYZUEffectTypeFilter);
}
