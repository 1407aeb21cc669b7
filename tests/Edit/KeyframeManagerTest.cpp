/*
 * Checks how a keyframe manager keeps a value and an easing type per integer key, mixes the two
 * keyframes around a requested key and carries them through JSON. Most tests add keyframes to a
 * manager built on a null pointer and then ask valueAt for keys on, between and outside them. The
 * earlier keyframe of a span decides its easing, by a numbered type or by a path of its own. A
 * spring solver, once handed to the manager, takes over what valueAt returns. The path easing and
 * the spring model are also tested on their own, apart from a manager.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"
#include "Render/Edit/keyframes/PathValueInterpolator.h"
#include "Render/Edit/keyframes/SpringSolver.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/Edit/values/KYShapeConversion.h"
#include "Render/Shape/Path.h"

using namespace KYEdit;

namespace {

std::string jsonOf(const KYKeyframeManagerImpl& manager) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    manager.toJson(writer);
    return buffer.GetString();
}

// EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one. The document dies on return, so a manager must hold on to nothing
// inside it.
std::unique_ptr<KYKeyframeManagerImpl> fromText(const std::string& text) {
    rapidjson::Document document;
    EXPECT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, text)) << text;
    return std::make_unique<KYKeyframeManagerImpl>(nullptr, document);
}

KYZUSegmentPath straight(float x0, float y0, float x1, float y1) {
    KYZUSegmentPath path;
    path.moveTo(x0, y0);
    path.lineTo(x1, y1);
    return path;
}

// Eases fast: far above the straight line from (0, 0) to (1, 1).
KYZUSegmentPath easeOutCurve() {
    KYZUSegmentPath path;
    path.moveTo(0, 0);
    path.bezierTo(0, 0.9f, 0.1f, 1, 1, 1);
    return path;
}

}  // namespace

TEST(EditKeyframes, TwoKeyframesInterpolateByTheEarlierType) {
    struct Case {
        int type;
        int64_t key;
        float value;
    };
    // Keys outside the keyframes take the nearest end value: -10 gives 0 and 5000 gives 1. Type 0
    // holds the earlier value up to key 999 and jumps at 1000. The numbers 77 and -3 name no curve
    // and ease linearly, so key 250 gives 0.25.
    const Case cases[] = {
        {1, 500, 0.5f}, {1, -10, 0.0f},  {1, 5000, 1.0f}, {1, 0, 0.0f},     {1, 1000, 1.0f},
        {0, 999, 0.0f}, {0, 1000, 1.0f}, {0, 1, 0.0f},    {77, 250, 0.25f}, {-3, 750, 0.75f},
    };
    for (const Case& c : cases) {
        KYKeyframeManagerImpl manager(nullptr);
        manager.addKeyframe(0, KYZUVariant(0.0f), c.type);
        manager.addKeyframe(1000, KYZUVariant(1.0f), 1);
        const KYZUVariant value = manager.valueAt(c.key);
        EXPECT_TRUE(value.isFloat()) << c.type << " at " << c.key;
        EXPECT_FLOAT_EQ(value.getFloat(), c.value) << c.type << " at " << c.key;
    }

    KYKeyframeManagerImpl manager(nullptr);
    // Without keyframes there is no value to give, so the answer is null; a single keyframe then
    // answers for the keys before it as well.
    EXPECT_TRUE(manager.valueAt(5).isNull());
    manager.addKeyframe(0, KYZUVariant(0.0f), 1);
    EXPECT_FLOAT_EQ(manager.valueAt(-100).getFloat(), 0.0f);
    manager.addKeyframe(1000, KYZUVariant(1.0f), 1);
    KYZUVariant from;
    KYZUVariant to;
    // Besides the progress, the call fills in the two values to mix. Halfway these are the
    // neighbours 0 and 1.
    EXPECT_FLOAT_EQ(manager.keyframeProgress(500, from, to), 0.5f);
    EXPECT_FLOAT_EQ(from.getFloat(), 0.0f);
    EXPECT_FLOAT_EQ(to.getFloat(), 1.0f);
    // On the last key there is no later neighbour, so both values are the last one and the
    // progress is 0. Before the first key both are the first one, so a mix gives the end value in
    // either case.
    EXPECT_FLOAT_EQ(manager.keyframeProgress(1000, from, to), 0.0f);
    EXPECT_FLOAT_EQ(from.getFloat(), 1.0f);
    EXPECT_FLOAT_EQ(to.getFloat(), 1.0f);
    EXPECT_FLOAT_EQ(manager.keyframeProgress(-1, from, to), 0.0f);
    EXPECT_FLOAT_EQ(from.getFloat(), 0.0f);
    EXPECT_FLOAT_EQ(to.getFloat(), 0.0f);

    // Keys at the far ends of their range still give a progress within 0..1.
    KYKeyframeManagerImpl wide(nullptr);
    // The distance between these keys is 2^64 - 1, which does not fit in int64_t, so a plain
    // signed subtraction would overflow. Key 0 lies halfway and must give 1, half of 2.
    wide.addKeyframe(std::numeric_limits<int64_t>::min(), KYZUVariant(0.0f), 1);
    wide.addKeyframe(std::numeric_limits<int64_t>::max(), KYZUVariant(2.0f), 1);
    EXPECT_NEAR(wide.valueAt(0).getFloat(), 1.0f, 1e-6f);
}

TEST(EditKeyframes, ValuesMixAsNumbersOrTwoVectorsOnly) {
    struct Case {
        KYZUVariant from;
        KYZUVariant to;
        bool isNull;
        float x;
        float y;
    };
    // Numbers of different kinds mix as floats, with false counting as 0, so false and 2.0 give 1
    // halfway. Two-part vectors mix part by part: (0, 10) and (4, 20) give (2, 15). A number with
    // a vector, two three-part vectors and two strings have no mix and give null.
    const Case cases[] = {
        {KYZUVariant(0), KYZUVariant(10), false, 5.0f, 0.0f},
        {KYZUVariant(false), KYZUVariant(2.0), false, 1.0f, 0.0f},
        {KYZUVariant(KYZUVec2{0, 10}), KYZUVariant(KYZUVec2{4, 20}), false, 2.0f, 15.0f},
        {KYZUVariant(1.0f), KYZUVariant(KYZUVec2{1, 1}), true, 0, 0},
        {KYZUVariant(KYZUVec3{0, 0, 0}), KYZUVariant(KYZUVec3{1, 1, 1}), true, 0, 0},
        {KYZUVariant("a"), KYZUVariant("b"), true, 0, 0},
    };
    for (const Case& c : cases) {
        // Each pair is mixed twice, by the free function at 0.5 and by a manager at key 50 of a
        // linear span of 100, and both must agree on whether a mix exists.
        const KYZUVariant mixed = interpolateKeyframeValue(c.from, c.to, 0.5f);
        KYKeyframeManagerImpl manager(nullptr);
        manager.addKeyframe(0, c.from, 1);
        manager.addKeyframe(100, c.to, 1);
        const KYZUVariant value = manager.valueAt(50);
        EXPECT_EQ(mixed.isNull(), c.isNull) << c.from.toJsonString();
        EXPECT_EQ(value.isNull(), c.isNull) << c.from.toJsonString();
        if (c.isNull) continue;
        if (c.from.isVec2()) {
            EXPECT_FLOAT_EQ(value.getVec2().x, c.x);
            EXPECT_FLOAT_EQ(value.getVec2().y, c.y);
        } else {
            EXPECT_TRUE(value.isFloat());
            EXPECT_FLOAT_EQ(value.getFloat(), c.x);
        }
    }
}

TEST(EditKeyframes, EditingKeepsOneKeyframePerKey) {
    KYKeyframeManagerImpl manager(nullptr);
    manager.addPathKeyframe(100, KYZUVariant(1.0f), easeOutCurve());
    manager.addKeyframe(200, KYZUVariant(2.0f), 1);
    // Adding at a key already in use replaces the whole keyframe: the count stays 2, and the
    // value, the type and the earlier curve are all exchanged, which leaves the path empty.
    manager.addKeyframe(100, KYZUVariant(5.0f), 0);
    EXPECT_EQ(manager.keyframeCount(), 2u);
    EXPECT_TRUE(manager.hasKeyframe(100));
    EXPECT_FALSE(manager.hasKeyframe(150));
    auto frames = manager.keyframes();
    EXPECT_EQ(frames[100].type, 0);
    EXPECT_FLOAT_EQ(frames[100].value.getFloat(), 5.0f);
    EXPECT_TRUE(frames[100].path.empty());

    // The setters change existing keyframes only. At key 150 there is none, so each returns false
    // instead of creating one.
    EXPECT_FALSE(manager.setKeyframeValue(150, KYZUVariant(1.0f)));
    EXPECT_FALSE(manager.setKeyframeType(150, 1));
    EXPECT_FALSE(manager.setKeyframePath(150, easeOutCurve()));
    // Type 32 stands for a path and needs a curve with it, so this setter refuses it here and the
    // old type 0 stays; setKeyframePath is the way to get there.
    EXPECT_FALSE(manager.setKeyframeType(100, 32));
    EXPECT_EQ(manager.keyframes()[100].type, 0);

    // A path keyframe changed to a fixed curve keeps its curve but no longer
    // writes it.
    EXPECT_TRUE(manager.setKeyframePath(100, easeOutCurve()));
    // From 5 towards 2, far ahead of the straight mix (3.5) halfway.
    EXPECT_LT(manager.valueAt(150).getFloat(), 2.5f);
    EXPECT_NE(jsonOf(manager).find("\"path\""), std::string::npos);
    EXPECT_TRUE(manager.setKeyframeType(100, 1));
    // The variable is a copy taken earlier and does not follow later edits, so it has to be
    // fetched again.
    frames = manager.keyframes();
    EXPECT_EQ(frames[100].type, 1);
    EXPECT_EQ(frames[100].path.count(), 2u);
    EXPECT_EQ(jsonOf(manager).find("\"path\""), std::string::npos);
    EXPECT_FLOAT_EQ(manager.valueAt(150).getFloat(), 3.5f);

    // A type that names no curve eases linearly and keeps its number.
    EXPECT_TRUE(manager.setKeyframeType(100, 40));
    EXPECT_FLOAT_EQ(manager.valueAt(150).getFloat(), 3.5f);
    EXPECT_EQ(manager.keyframes()[100].type, 40);

    EXPECT_TRUE(manager.setKeyframeValue(200, KYZUVariant(4.0f)));
    // Removing a key that has no keyframe does nothing; only the second call lowers the count. The
    // keyframe left at 200 then answers for key 0 too.
    manager.removeKeyframe(150);
    manager.removeKeyframe(100);
    EXPECT_EQ(manager.keyframeCount(), 1u);
    EXPECT_FLOAT_EQ(manager.valueAt(0).getFloat(), 4.0f);

    KYKeyframeManagerImpl twice(nullptr);
    twice.addKeyframe(200, KYZUVariant(2.0f), 1);
    twice.addKeyframe(100, KYZUVariant(1.0f), 1);
    // Clearing returns the value of the lowest key, 100, and not that of the keyframe added first.
    // Once the manager is empty it returns null.
    EXPECT_FLOAT_EQ(twice.clear().getFloat(), 1.0f);
    EXPECT_EQ(twice.keyframeCount(), 0u);
    EXPECT_TRUE(twice.clear().isNull());
}

TEST(EditKeyframes, KeyframeJsonWritesAndReadsBack) {
    KYKeyframeManagerImpl manager(nullptr);
    manager.addKeyframe(0, KYZUVariant(0.5), 4);
    manager.addKeyframe(40, KYZUVariant(7), 77);
    manager.addPathKeyframe(80, KYZUVariant(KYZUVec2{1, 2}), straight(0, 0, 1, 1));
    const std::string text = jsonOf(manager);
    // Entries come in key order. Each value is itself a JSON text stored inside a string, hence
    // the escaped quotes, and only the path keyframe writes a path.
    EXPECT_EQ(text, R"({"map":[{"time":0,"type":4,"value":"{\"type\":4,\"value\":0.5}"},)"
                    R"({"time":40,"type":77,"value":"{\"type\":8,\"value\":7}"},)"
                    R"({"time":80,"type":32,"value":"{\"type\":256,\"value\":[1.0,2.0]}",)"
                    R"("path":{"close":false,"points":[[0.0,0.0],[1.0,1.0]]}}]})");

    const auto read = fromText(text);
    auto frames = read->keyframes();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(frames[0].value.isFloat());
    EXPECT_EQ(frames[0].type, 4);
    EXPECT_TRUE(frames[40].value.isInt64());
    EXPECT_EQ(frames[40].type, 77);
    EXPECT_EQ(frames[80].type, 32);
    EXPECT_EQ(frames[80].path.count(), 2u);
    // The kinds that reading changed show in the text written again.
    std::string again = text;
    // Reading turns the double into a float and the int into a 64-bit integer, so their kind
    // numbers change from 4 to 2 and from 8 to 32. The escaped quotes in the pattern make it match
    // the kind inside the value text and not the easing type of the entry, which is also 4 in the
    // first one.
    for (auto [from, to] : {std::pair<std::string, std::string>{R"(\"type\":4,)", R"(\"type\":2,)"},
                            {R"(\"type\":8,)", R"(\"type\":32,)"}})
        again.replace(again.find(from), from.size(), to);
    EXPECT_EQ(jsonOf(*read), again);
    // Type 77 eases linearly from 7 towards (1, 2): a number and a vector do not mix.
    EXPECT_TRUE(read->valueAt(60).isNull());

    struct Case {
        const char* json;
        uint64_t count;
        int firstType;
    };
    // A missing type, or one that is not an integer, becomes 1. A path entry without a usable path
    // is dropped. Of two entries at the same time the later wins, so the type is 6, and list items
    // that are not objects are skipped. A map that is no array, a missing map and a root that is
    // no object give no keyframes.
    const Case cases[] = {
        {R"({"map":[{"time":5,"value":"{\"type\":2,\"value\":1.0}"}]})", 1, 1},
        {R"({"map":[{"time":"5","type":2.5}]})", 1, 1},
        {R"({"map":[{"time":5,"type":32,"value":"{\"type\":2,\"value\":1.0}"}]})", 0, 0},
        {R"({"map":[{"time":5,"type":32,"path":[]}]})", 0, 0},
        {R"({"map":[{"time":5,"type":3},{"time":5,"type":6},7,null]})", 1, 6},
        {R"({"map":{}})", 0, 0},
        {R"({"list":[]})", 0, 0},
        {R"([1,2])", 0, 0},
    };
    for (const Case& c : cases) {
        const auto entry = fromText(c.json);
        EXPECT_EQ(entry->keyframeCount(), c.count) << c.json;
        // An empty manager has no first keyframe, so begin() may only be followed when entries are
        // expected.
        if (c.count) {
            EXPECT_EQ(entry->keyframes().begin()->second.type, c.firstType) << c.json;
        }
    }
    // A value that is not a string is null; reading replaces what was there.
    const auto noValue = fromText(R"({"map":[{"time":9,"type":1,"value":3}]})");
    EXPECT_TRUE(noValue->valueAt(9).isNull());
    rapidjson::Document empty;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(empty, R"({"map":[]})"));
    noValue->fromJson(empty);
    EXPECT_EQ(noValue->keyframeCount(), 0u);
}

TEST(EditKeyframes, PathEasingFollowsTheCurveBetweenItsEnds) {
    struct Case {
        KYZUSegmentPath curve;
        float t;
        float eased;
    };
    KYZUSegmentPath overshoot;
    overshoot.moveTo(0, 0);
    overshoot.lineTo(0.5f, 2);
    overshoot.lineTo(1, 1);
    // Progress is measured between the curve's own ends: from (0, 10) to (2, 30), t = 0.25 is x =
    // 0.5 and y = 15, and (15 - 10) / 20 is 0.25 again. A curve without height and an empty one
    // return t itself. The overshoot is not clamped, so it gives 2 at its peak.
    const Case cases[] = {
        {straight(0, 0, 1, 1), 0.0f, 0.0f},
        {straight(0, 0, 1, 1), 0.3f, 0.3f},
        {straight(0, 0, 1, 1), 1.0f, 1.0f},
        {straight(0, 10, 2, 30), 0.5f, 0.5f},
        {straight(0, 10, 2, 30), 0.25f, 0.25f},
        {straight(0, 5, 1, 5), 0.4f, 0.4f},
        {overshoot, 0.5f, 2.0f},
        {KYZUSegmentPath(), 0.7f, 0.7f},
    };
    for (const Case& c : cases) {
        const PathValueInterpolator easing(*toCorePath(c.curve));
        EXPECT_NEAR(easing.interpolate(c.t), c.eased, 1e-4f) << c.t;
    }
    const PathValueInterpolator fast(*toCorePath(easeOutCurve()));
    // The curve has reached about 0.92 here, where a straight line would give 0.3.
    EXPECT_GT(fast.interpolate(0.3f), 0.6f);

    // A copied keyframe keeps its own curve.
    auto source = std::make_unique<KYKeyframeManagerImpl>(nullptr);
    source->addPathKeyframe(0, KYZUVariant(0.0f), easeOutCurve());
    source->addKeyframe(1000, KYZUVariant(1.0f), 1);
    const float before = source->valueAt(300).getFloat();
    KYKeyframeManagerImpl copy(nullptr, *source);
    // Changing and then destroying the source shows that the copy shares no curve with it: the
    // source turns linear while the copy still returns the value taken before.
    source->setKeyframePath(0, straight(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(source->valueAt(300).getFloat(), 0.3f);
    source.reset();
    EXPECT_FLOAT_EQ(copy.valueAt(300).getFloat(), before);
    EXPECT_EQ(copy.keyframes()[0].path.count(), 2u);
    EXPECT_FALSE(copy.hasSpringSolver());
}

TEST(EditKeyframes, SpringSwingsFromTheLastValueAndSettlesOnTheFirst) {
    KYKeyframeManagerImpl manager(nullptr);
    manager.addKeyframe(1000, KYZUVariant(KYZUVec2{0, 0}), 1);
    manager.addKeyframe(1500, KYZUVariant(KYZUVec2{5, 5}), 1);
    manager.addKeyframe(2000, KYZUVariant(KYZUVec2{10, 20}), 1);
    // The solver is built with the address of the manager that will own it. Whether it applies
    // must be asked before the move, which leaves this pointer null.
    auto spring = std::make_unique<SpringSolver>(&manager);
    EXPECT_TRUE(spring->isApplicable());
    manager.setSpringSolver(std::move(spring));

    // At the first key the spring starts from the last keyframe's value, (10, 20), and it heads
    // for the first one's, (0, 0). Keys before the first give that start value as well.
    const KYZUVec2 start = manager.valueAt(1000).getVec2();
    EXPECT_FLOAT_EQ(start.x, 10.0f);
    EXPECT_FLOAT_EQ(start.y, 20.0f);
    const KYZUVec2 before = manager.valueAt(0).getVec2();
    EXPECT_FLOAT_EQ(before.x, 10.0f);
    // It swings past the first value before it settles there.
    const float swing = manager.valueAt(1000 + 224).getVec2().x;
    EXPECT_LT(swing, 0.0f);
    const KYZUVec2 settled = manager.valueAt(1000 + 30000).getVec2();
    EXPECT_NEAR(settled.x, 0.0f, 1e-3f);
    EXPECT_NEAR(settled.y, 0.0f, 2e-3f);
    // Far keys cost no more than the settling; earlier keys replay from the start.
    EXPECT_NEAR(manager.valueAt(std::numeric_limits<int64_t>::max()).getVec2().x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(manager.valueAt(1000 + 224).getVec2().x, swing);

    KYKeyframeManagerImpl fresh(nullptr);
    fresh.addKeyframe(0, KYZUVariant(0.0f), 1);
    fresh.addKeyframe(10, KYZUVariant(1.0f), 1);
    fresh.setSpringSolver(std::make_unique<SpringSolver>(&fresh));
    for (int64_t key : {37, 250, 1234, 5000}) {
        // The first manager swings from 10 to 0 and the fresh one from 1 to 0, so dividing by 10
        // makes them comparable. They must agree although their keyframes span 1000 keys and 10
        // keys: the span does not set the pace.
        const float stepped = manager.valueAt(1000 + key).getVec2().x / 10.0f;
        EXPECT_NEAR(fresh.valueAt(key).getFloat(), stepped, 1e-6f) << key;
    }
}

TEST(EditKeyframes, SpringModelRestsAndHoldsItsParameters) {
    // Values below the lower bounds are raised by the constructor: stiffness 0.5 to 1, damping 0
    // to 1 and mass 0.01 to 0.1. The last two arguments are the start and the target of the
    // motion.
    SpringModel model(0.5, 0.0, 0.01, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(model.stiffness(), 1.0);
    EXPECT_DOUBLE_EQ(model.damping(), 1.0);
    EXPECT_DOUBLE_EQ(model.mass(), 0.1);
    EXPECT_FALSE(model.isAtRest());
    EXPECT_DOUBLE_EQ(model.evaluate(0.0), 1.0);
    EXPECT_FALSE(model.isAtRest());
    EXPECT_NEAR(model.evaluate(60.0), 0.0, 1e-4);
    EXPECT_TRUE(model.isAtRest());

    // Without damping it never rests: the simulated time is capped instead.
    SpringSolver solver(nullptr);
    solver.setParameters(200, 0, 1);
    EXPECT_DOUBLE_EQ(solver.damping(), 0.0);
    SpringModel undamped(200, 1, 1, 1, 0);
    // Zero damping is set through configure because the constructor would raise it to 1. Such a
    // spring keeps swinging, so two times beyond the cap can only agree because both are cut to
    // the same one.
    undamped.configure(200, 0, 1, 1, 0);
    const double held = undamped.evaluate(1e12);
    EXPECT_DOUBLE_EQ(undamped.evaluate(SpringModel::kMaxSeconds + 5), held);

    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    solver.toJson(writer);
    EXPECT_STREQ(buffer.GetString(), R"({"d":"Spring Solver","v":{"s":200.0,"d":0.0,"m":1.0}})");
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, R"({"v":{"s":50,"d":"x","m":2.5}})"));
    solver.fromJson(document);
    EXPECT_DOUBLE_EQ(solver.stiffness(), 50.0);
    // The damping in the JSON is text, so it is passed over and the earlier 0 stays, while the two
    // numbers beside it are taken.
    EXPECT_DOUBLE_EQ(solver.damping(), 0.0);
    EXPECT_DOUBLE_EQ(solver.mass(), 2.5);
    EXPECT_FALSE(solver.isApplicable());
}
