#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using KYEdit::KYZURenderTrack;
using KYEdit::KYZUVec2;

namespace {

constexpr int kScale = 2;
constexpr int kPosition = 1;

// The stored keys of a property with their 2-vector values.
std::map<int64_t, QPointF> vectorKeys(KYZURenderTrack& track, int property) {
    std::map<int64_t, QPointF> keys;
    for (const auto& [key, data] : track.keyframes(property)) {
        const KYZUVec2 v = data.value.getVec2();
        keys[key] = QPointF(v.x, v.y);
    }
    return keys;
}

}  // namespace

using TrackItemModelTest = kytest::ProjectModelFixture;

TEST(ItemModelFrames, SecondsAndFramesAtTheProjectRate) {
    EXPECT_DOUBLE_EQ(ItemModel::secondsOf(37), 1.48);
    EXPECT_EQ(ItemModel::framesOf(1.48), 37);
    EXPECT_EQ(ItemModel::framesOf(1.999), 49);
    EXPECT_EQ(ItemModel::framesOf(-1.0), -25);
    // Every whole frame the engine settles on comes back as itself, though
    // some multiply back a hair below it (29 / 25 * 25).
    for (int frame = 0; frame < 3000; ++frame)
        ASSERT_EQ(ItemModel::framesOf(ItemModel::secondsOf(frame)), frame);
}

TEST(ItemModelFrames, PercentsTruncateButAStoredPercentShowsItselfAgain) {
    EXPECT_EQ(ItemModel::percentOf(0.999f), 99);
    EXPECT_EQ(ItemModel::percentOf(-0.5f), -50);
    EXPECT_EQ(ItemModel::percentOf(2.0f), 200);
    for (int percent = -100; percent <= 200; ++percent) {
        ASSERT_EQ(ItemModel::percentOf(percent / 100.0f), percent);
    }
}

TEST_F(TrackItemModelTest, TimesAreTheTracksInSecondsAndFrames) {
    player(true);
    AssetTrackItemModel clip(still(64, 36), 0);
    EXPECT_EQ(clip.sourceDurationFrames(), -25);
    clip.setStartFrame(37);
    EXPECT_DOUBLE_EQ(clip.startTime(), 1.48);
    EXPECT_EQ(clip.startFrame(), 37);
    clip.setDurationFrames(50);
    EXPECT_DOUBLE_EQ(clip.duration(), clip.track()->duration());
    EXPECT_EQ(clip.endFrame(), 87);
}

// Source 10 s, offset 8 s, start 5 s, duration 2 s unless the case says.
TEST_F(TrackItemModelTest, TrimmingTheLeftEdgeKeepsTheRightEdgeWithinTheSource) {
    player(true);
    struct Case {
        const char* what;
        bool video;  // duration limited
        double source, offset, start, duration, to;
        double offsetAfter, durationAfter;
    };
    const Case cases[] = {
        {"to 4 s: the in-point moves back", true, 10, 8, 5, 2, 4, 7, 3},
        {"to 7 s: offset 10 is not past the source", true, 10, 8, 5, 2, 7, 10, 0},
        {"5 s right of a 7 s clip: offset 13 wraps", true, 10, 8, 5, 7, 10, 3, 2},
        {"limited by a 4 s source", true, 4, 0, 5, 2, 1, 0, 4},
        {"a still is not limited", false, 4, 0, 5, 2, 1, 0, 6},
    };
    for (const Case& c : cases) {
        AssetTrackItemModel clip(c.video ? fixture("clip_video_10s.mp4") : still(64, 36), 0);
        ASSERT_NE(clip.track(), nullptr) << c.what;
        ASSERT_EQ(clip.isDurationLimited(), c.video) << c.what;
        clip.setSourceDurationFrames(ItemModel::framesOf(c.source));
        clip.setSourceOffset(c.offset);
        clip.setStartTime(c.start);
        clip.setDuration(c.duration);
        clip.trimStartTo(c.to);
        EXPECT_NEAR(clip.sourceOffset(), c.offsetAfter, 1e-9) << c.what;
        EXPECT_NEAR(clip.duration(), c.durationAfter, 1e-9) << c.what;
        EXPECT_NEAR(clip.startTime(), c.to, 1e-9) << c.what;
        EXPECT_NEAR(clip.track()->offset(), c.offsetAfter, 1e-9) << c.what;
    }
}

TEST_F(TrackItemModelTest, ThePositionIsTheTopLeftCornerOfTheTracksCentre) {
    player(true);
    AssetTrackItemModel clip(still(200, 100), 0);
    // Fitted into the 1920 x 1080 canvas, its centre at the canvas's.
    EXPECT_FLOAT_EQ(clip.track()->position().x, 960);
    EXPECT_EQ(clip.position(), QPointF(860, 490));
    clip.setPosition(QPointF(100, 50));
    EXPECT_FLOAT_EQ(clip.track()->position().x, 200);
    EXPECT_FLOAT_EQ(clip.track()->position().y, 100);
    EXPECT_EQ(clip.position(), QPointF(100, 50));
    clip.setPositionX(10);
    EXPECT_EQ(clip.position(), QPointF(10, 50));
}

// What makes a clip the user's placement, which an aspect change keeps:
// a move, a scale, a turn or key frames of them, and a copy of such a clip;
// not opacity, flips or the clip's own fitting.
TEST_F(TrackItemModelTest, MovesScalesTurnsAndKeyFramesAreTheUsersPlacement) {
    player(true);
    const struct {
        const char* what;
        void (*edit)(AssetTrackItemModel&);
        bool placed;
    } cases[] = {
        {"nothing", [](AssetTrackItemModel&) {}, false},
        {"opacity", [](AssetTrackItemModel& c) { c.setOpacity(0.5f); }, false},
        {"a flip", [](AssetTrackItemModel& c) { c.track()->setHorizontalFlip(true); }, false},
        {"fitting again", [](AssetTrackItemModel& c) { c.placeOnCanvas(); }, false},
        {"a move", [](AssetTrackItemModel& c) { c.setPositionY(3); }, true},
        {"a scale", [](AssetTrackItemModel& c) { c.setScale(QPointF(2, 2)); }, true},
        {"a turn", [](AssetTrackItemModel& c) { c.setRotation(90); }, true},
        {"a key frame", [](AssetTrackItemModel& c) { c.writeKeyFrame(0); }, true},
    };
    // On a row, so that a copy clones the track with its key frames.
    const std::string group = addRow(TrackContentMedia)->groupUuid();
    for (const auto& c : cases) {
        AssetTrackItemModel clip(still(200, 100), 0);
        clip.setGroupUuid(group);
        c.edit(clip);
        EXPECT_EQ(clip.isPlacedByUser(), c.placed) << c.what;
        const AssetTrackItemModel copy(clip);
        ASSERT_NE(copy.track(), nullptr) << c.what;
        EXPECT_EQ(copy.isPlacedByUser(), c.placed) << "a copy after " << c.what;
    }
}

// Keys at 0 and 2000 ms of the clip at frame 0; the selected clip is under
// the time pointer. A clip at speed 2 stores its keys at twice the time.
TEST_F(TrackItemModelTest, AKeyFramedEditChangesTheNextKeyOrAddsOneAtTheCurrentFrame) {
    player(true);
    for (const float speed : {1.0f, 2.0f}) {
        TrackControllerObject* row = addRow(TrackContentMedia);
        TrackControllerItem* item = dropClip(*row, fixture("clip_video_10s.mp4"), 0, 250);
        auto& clip = *dynamic_cast<AssetTrackItemModel*>(item->itemModel());
        clip.setSpeed(speed);
        const QPointF fitted = clip.scale();
        TrackControllerManager::instance()->selectItem(item->uuid());
        item->setWidth(clip.durationFrames() * 4);
        clip.writeKeyFrame(0);
        clip.writeKeyFrame(2000);
        EXPECT_TRUE(clip.hasKeyFrames());

        model().seekToFrame(25);  // 1000 ms
        TrackControllerManager::instance()->setTimePointerX(25 * 4);
        EXPECT_EQ(clip.nextKeyFrameTime(), 2000) << speed;
        clip.setScale(QPointF(2, 2));
        const int64_t stored = static_cast<int64_t>(2000 * speed);
        EXPECT_EQ(vectorKeys(*clip.track(), kScale),
                  (std::map<int64_t, QPointF>{{0, fitted}, {stored, QPointF(2, 2)}}))
            << speed;

        model().seekToFrame(63);  // 2520 ms, after the last key
        TrackControllerManager::instance()->setTimePointerX(63 * 4);
        EXPECT_EQ(clip.nextKeyFrameTime(), -1);
        clip.setScale(QPointF(3, 3));
        const int64_t added = static_cast<int64_t>(2520 * speed);
        for (const int property : {0, 1, 2, 3}) {
            EXPECT_EQ(clip.track()->keyframes(property).count(added), 1u)
                << property << " at speed " << speed;
        }
        EXPECT_EQ(vectorKeys(*clip.track(), kScale)[added], QPointF(3, 3)) << speed;
        EXPECT_EQ(vectorKeys(*clip.track(), kPosition).size(), 3u);
        TrackControllerManager::instance()->selectItem(QString());
        TrackControllerManager::instance()->removeAllRows();
    }
}

// Keys at 0, 1001 and 2003 ms of a clip at speed 1.5, whose track stores
// them at 0, 1501 and 3004; the last one eases along a curve of its own.
TEST_F(TrackItemModelTest, TheMarkedEasingsAndTheReverseOrderFindTheKeysTheSpeedStores) {
    using namespace KYEdit;
    player(true);
    AssetTrackItemModel clip(fixture("clip_video_10s.mp4"), 0);
    ASSERT_NE(clip.track(), nullptr);
    clip.setSpeed(1.5);
    const int times[] = {0, 1001, 2003};
    const int64_t keys[] = {0, 1501, 3004};
    for (int i = 0; i < 3; ++i) {
        clip.writeKeyFrame(times[i]);
        ASSERT_TRUE(clip.track()->setKeyframeValue(kPosition, times[i], KYZUVariant(KYZUVec2{10.0f * i, 0})));
    }
    ASSERT_EQ(
        vectorKeys(*clip.track(), kPosition),
        (std::map<int64_t, QPointF>{{0, QPointF(0, 0)}, {1501, QPointF(10, 0)}, {3004, QPointF(20, 0)}}));
    KYZUSegmentPath curve;
    curve.moveTo(0, 0);
    curve.bezierTo(0.8f, 0.0f, 0.2f, 1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(clip.track()->setKeyframePath(kPosition, keys[2], curve));
    const auto typeAt = [&](int property, int64_t key) {
        return clip.track()->keyframes(property).at(key).type;
    };

    EXPECT_FALSE(clip.setKeyFrameInterpolation(1500, KYZUProgressInterpolatorBounceIn)) << "no key there";
    EXPECT_TRUE(clip.setKeyFrameInterpolation(times[1], KYZUProgressInterpolatorBounceIn));
    for (const int property : {0, 1, 2, 3})
        EXPECT_EQ(typeAt(property, keys[1]), KYZUProgressInterpolatorBounceIn);
    EXPECT_EQ(typeAt(kPosition, keys[0]), KYZUProgressInterpolatorLinear);

    // Played backwards about the keys 0 + 3004 (0 + 2003 ms): the key at
    // 1001 ms goes to 1002 ms (stored at 1503), each span eases as the
    // reverse of the span it mirrors, and the curve of the last key, which
    // eases no span, stays with the last key.
    EXPECT_EQ(clip.reverseKeyFrames(), (std::map<int, int>{{0, 2003}, {1001, 1002}, {2003, 0}}));
    EXPECT_EQ(
        vectorKeys(*clip.track(), kPosition),
        (std::map<int64_t, QPointF>{{0, QPointF(20, 0)}, {1503, QPointF(10, 0)}, {3004, QPointF(0, 0)}}));
    const std::map<int64_t, KYZUKeyFrameData> reversed = clip.track()->keyframes(kPosition);
    EXPECT_EQ(reversed.at(0).type, KYZUProgressInterpolatorBounceOut);
    EXPECT_EQ(reversed.at(1503).type, KYZUProgressInterpolatorLinear);
    EXPECT_EQ(reversed.at(3004).type, KYZUProgressInterpolatorPath);
    EXPECT_EQ(reversed.at(3004).path.points().size(), curve.points().size());
    for (const int property : {0, 2, 3}) {
        std::vector<int64_t> stored;
        for (const auto& entry : clip.track()->keyframes(property)) stored.push_back(entry.first);
        EXPECT_EQ(stored, (std::vector<int64_t>{0, 1503, 3004})) << "property " << property << " in step";
    }

    // The curve of the last key for all.
    EXPECT_TRUE(clip.applyKeyFrameInterpolationToAll(2003));
    for (const auto& [key, frame] : clip.track()->keyframes(kPosition)) {
        EXPECT_EQ(frame.type, KYZUProgressInterpolatorPath) << key;
        EXPECT_EQ(frame.path.points().size(), curve.points().size()) << key;
    }
    EXPECT_EQ(typeAt(0, 1503), KYZUProgressInterpolatorLinear) << "opacity takes its own last key's";
    EXPECT_FALSE(clip.applyKeyFrameInterpolationToAll(1500));
}

// Keys at 0, 1001 and 2003 ms written at speed 1 keep those keys when the
// clip plays at 2x, 3x or along a rising curve, where the later keys lie
// at no whole millisecond the speed gives: the reversal turns the three
// stored keys about 0 + 2003 (1001 goes to 1002) and leaves three, their
// values 20, 10 and 0; a marked time still finds its keys, so the middle
// key frame can be eased and deleted.
TEST_F(TrackItemModelTest, TheReversalTurnsTheKeysWrittenAtAnotherSpeed) {
    using namespace KYEdit;
    player(true);
    struct Case {
        const char* what;
        void (*play)(AssetTrackItemModel&);
    };
    const Case cases[] = {
        {"2x", [](AssetTrackItemModel& clip) { clip.setSpeed(2.0f); }},
        {"3x", [](AssetTrackItemModel& clip) { clip.setSpeed(3.0f); }},
        {"curve",
         [](AssetTrackItemModel& clip) {
             clip.setSpeedCurve({{QPointF(0, 1), QPointF(0.3, 1), QPointF(0.6, 3), QPointF(1, 3)}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetTrackItemModel clip(fixture("clip_video_10s.mp4"), 0);
        ASSERT_NE(clip.track(), nullptr);
        const int times[] = {0, 1001, 2003};
        for (int i = 0; i < 3; ++i) {
            clip.writeKeyFrame(times[i]);
            ASSERT_TRUE(
                clip.track()->setKeyframeValue(kPosition, times[i], KYZUVariant(KYZUVec2{10.0f * i, 0})));
        }
        c.play(clip);
        ASSERT_GT(clip.trackSpeed(), 1.5);

        EXPECT_EQ(clip.reverseKeyFrames().size(), 3u);
        EXPECT_EQ(
            vectorKeys(*clip.track(), kPosition),
            (std::map<int64_t, QPointF>{{0, QPointF(20, 0)}, {1002, QPointF(10, 0)}, {2003, QPointF(0, 0)}}));
        for (const int property : {0, 2, 3}) {
            std::vector<int64_t> stored;
            for (const auto& entry : clip.track()->keyframes(property)) stored.push_back(entry.first);
            EXPECT_EQ(stored, (std::vector<int64_t>{0, 1002, 2003})) << "property " << property;
        }

        const std::vector<int> marked = clip.keyFrameTimes();
        ASSERT_EQ(marked.size(), 3u);
        EXPECT_TRUE(clip.setKeyFrameInterpolation(marked[1], KYZUProgressInterpolatorBounceIn));
        EXPECT_EQ(clip.track()->keyframes(kScale).at(1002).type, KYZUProgressInterpolatorBounceIn);
        EXPECT_TRUE(clip.deleteKeyFrame(marked[1]));
        for (int property = 0; property < 4; ++property)
            EXPECT_EQ(clip.track()->keyframeCount(property), 2u) << "property " << property;
        EXPECT_EQ(clip.keyFrameTimes(), (std::vector<int>{marked[0], marked[2]}));
    }
}

TEST_F(TrackItemModelTest, AKeyFramedEditWithNoKeyPossibleIsDropped) {
    player(true);
    AssetTrackItemModel clip(still(64, 36), 0);
    clip.writeKeyFrame(0);
    model().seekToFrame(50);
    clip.setOpacity(0.5f);  // nothing selected: no key can be added
    EXPECT_EQ(clip.track()->keyframes(0).size(), 1u);
    EXPECT_FLOAT_EQ(clip.track()->keyframes(0).begin()->second.value.getFloat(), 1.0f);
}

TEST_F(TrackItemModelTest, TheRowsGroupTakesTheTrackAndDisablingTakesItOut) {
    player(true);
    TrackControllerObject* row = addRow(TrackContentMedia);
    TrackControllerItem* item = dropClip(*row, still(64, 36), 50, 100);
    auto& clip = *dynamic_cast<AssetTrackItemModel*>(item->itemModel());
    KYEdit::KYZUTrackGroup* group = row->trackGroup();
    const std::string id = clip.trackUuid().toStdString();
    ASSERT_NE(group->track(id), nullptr);
    EXPECT_DOUBLE_EQ(clip.track()->startTime(), 2.0);

    kytest::StandInCalls::clear();
    clip.setGroupUuid(row->groupUuid());
    EXPECT_EQ(locks(), 0) << "the same group does nothing";

    clip.setEnabled(false);
    EXPECT_FALSE(clip.isEnabled());
    EXPECT_EQ(group->track(id), nullptr);
    EXPECT_NE(clip.track(), nullptr) << "the track stays in the engine";
    clip.setEnabled(true);
    ASSERT_NE(group->track(id), nullptr);
    EXPECT_DOUBLE_EQ(group->track(id)->startTime(), 2.0);
}

TEST_F(TrackItemModelTest, WithoutATrackGettersGiveTheirDefaultsAndSettersNothing) {
    player(true);
    AssetTrackItemModel clip(fixture("missing.mp4"), 25);
    EXPECT_EQ(clip.track(), nullptr);
    clip.setStartTime(3);
    clip.setPosition(QPointF(5, 5));
    clip.writeKeyFrame(0);
    EXPECT_DOUBLE_EQ(clip.startTime(), 1.0);
    EXPECT_DOUBLE_EQ(clip.duration(), 0.0);
    EXPECT_EQ(clip.position(), QPointF(0, 0));
    EXPECT_EQ(clip.scale(), QPointF(1, 1));
    EXPECT_EQ(clip.size(), QSize(0, 0));
    EXPECT_EQ(clip.opacity(), 0.0f);
    EXPECT_FALSE(clip.hasKeyFrames());
    EXPECT_EQ(clip.nextKeyFrameTime(), -1);
}
