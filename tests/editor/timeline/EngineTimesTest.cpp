// What the timeline draws against what the engine plays: after each edit a
// user makes, every clip's bar starts and ends where the engine shows the
// clip, and a transition stays on the join it belongs to.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include <QKeyEvent>

#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/SpeedWrites.h"
#include "editor/timeline/TrackTransitionItem.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/timeline/TimelineFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr double kFps = 25.0;

// Two video clips joined on one media row at 4 pixels a frame: the first
// 4 s long from 0 (x 0 to 400), the second 3 s long right after it, and a
// 1 s transition on the first clip's end.
class EngineTimesTest : public kytest::TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        if (IsSkipped()) return;
        player(true);
    }

    void makeJoinedClips() {
        mFirst = dropOnNewRow(1, video(), 0, 250);
        mFirst->itemModel()->setDurationFrames(100);
        mFirst->updateFromModel();
        mSecond = drop(1, video(), bodyOf(mFirst->trackObject(), 400), 250);
        mSecond->itemModel()->setDurationFrames(75);
        mSecond->updateFromModel();
        ASSERT_EQ(mSecond->trackObject(), mFirst->trackObject());
        timeline().attachTransition(mFirst, mPackages.transition());
        ASSERT_TRUE(media(mFirst)->hasTransition());
    }
    void clearClips() {
        timeline().selectItem(QString());
        timeline().removeAllRows();
        timeline().itemMap().clear();
        mFirst = mSecond = nullptr;
    }

    static AssetTrackItemModel* media(Item* clip) {
        return dynamic_cast<AssetTrackItemModel*>(clip->itemModel());
    }
    static KYEdit::KYZUMediaTrack* trackOf(Item* clip) { return media(clip)->mediaTrack(); }

    // Where the engine shows the clip on its own, in frames: from the
    // track's start to its end, or, when a transition hands it over to the
    // next track of its group, to where the transition begins.
    std::pair<double, double> engineFrames(Item* clip) {
        KYEdit::KYZUMediaTrack* track = trackOf(clip);
        double end = track->startTime() + track->duration();
        KYEdit::KYZUTrackGroup* group = model().editManager()->group(track->groupId());
        if (track->hasTransition() && group && group->nextTrack(track->uuid()))
            end -= track->transitionDuration();
        return {track->startTime() * kFps, end * kFps};
    }
    std::pair<double, double> drawnFrames(Item* clip) {
        const QRectF bar = clip->itemRect();
        return {static_cast<double>(timeline().xToFrame(static_cast<int>(bar.left()))),
                static_cast<double>(timeline().xToFrame(static_cast<int>(bar.right())))};
    }

    void expectDrawnAsPlayed() {
        for (const auto& entry : timeline().itemMap()) {
            Item* clip = entry.second;
            SCOPED_TRACE(clip == mFirst ? "the first clip" : "the second clip");
            const auto engine = engineFrames(clip);
            const auto drawn = drawnFrames(clip);
            EXPECT_NEAR(drawn.first, engine.first, 1.0) << "start";
            EXPECT_NEAR(drawn.second, engine.second, 1.0) << "end";
        }
        // Each transition block sits on its clip's end.
        for (const auto& [clip, block] : timeline().transitionItems()) {
            EXPECT_EQ(block->blockRect().center().x(), clip->itemRect().right())
                << "the block follows its clip";
            EXPECT_TRUE(media(clip)->hasTransition());
        }
    }

    void select(Item* clip) { timeline().selectItem(clip->uuid()); }
    void setSpeed(Item* clip, float speed) {
        select(clip);
        media(clip)->setSpeed(speed);
        finishSpeedWrite();
    }
    // A drag of the clip's body, by dx pixels.
    void moveBy(Item* clip, qreal dx) {
        const QPointF from(clip->itemRect().left() + 20, middleOf(clip));
        dragAlong(from, from + QPointF(dx, 0));
    }
    // A drag of the selected clip's right edge, by dx pixels.
    void trimRightBy(Item* clip, qreal dx) {
        const QPointF edge(clip->itemRect().right() - 1, middleOf(clip));
        dragAlong(edge, edge + QPointF(dx, 0));
    }

    kytest::ClipPackages mPackages;
    Item* mFirst = nullptr;
    Item* mSecond = nullptr;
};

}  // namespace

// Speeds and curves change the length of the clip's track and of its
// transition alike; the bar follows both. Closing the gap that a faster
// clip leaves, as a user drags it shut, puts the next clip where the
// engine begins the transition.
TEST_F(EngineTimesTest, EveryClipIsDrawnWhereTheEnginePlaysItAfterEachEdit) {
    struct Case {
        const char* edit;
        std::function<void()> apply;
    };
    const std::vector<Case> cases = {
        {"a transition added", [] {}},
        {"speed 2x", [&] { setSpeed(mFirst, 2.0f); }},
        {"speed 0.5x", [&] { setSpeed(mFirst, 0.5f); }},
        {"a curve",
         [&] {
             select(mFirst);
             media(mFirst)->setSpeedCurve(
                 {{QPointF(0, 0.5), QPointF(100, 0.5), QPointF(200, 1.2), QPointF(300, 1.2)}});
             finishSpeedWrite();
         }},
        {"the gap after 2x dragged shut",
         [&] {
             setSpeed(mFirst, 2.0f);
             moveBy(mSecond, -(mSecond->itemRect().left() - mFirst->itemRect().right()) + 4);
         }},
        {"a trim after 2x",
         [&] {
             setSpeed(mFirst, 2.0f);
             moveBy(mSecond, -(mSecond->itemRect().left() - mFirst->itemRect().right()) + 4);
             trimRightBy(mSecond, -40);
         }},
        {"a move away", [&] { moveBy(mSecond, 80); }},
        {"the transition removed", [&] { timeline().removeTransitionOf(mFirst); }},
        {"the second clip deleted",
         [&] {
             select(mSecond);
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
             QApplication::sendEvent(&tracks(), &key);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        makeJoinedClips();
        if (HasFatalFailure()) return;
        c.apply();
        expectDrawnAsPlayed();
        clearClips();
    }
}

// The user's case: at 2x the 4 s clip plays 2 s before its transition; the
// next clip dragged onto the bar's end starts exactly there, so the engine
// dissolves into it once and never shows the first clip over it.
TEST_F(EngineTimesTest, AtTwiceTheSpeedTheNextClipDraggedOntoTheBarMeetsTheTransition) {
    makeJoinedClips();
    setSpeed(mFirst, 2.0f);
    KYEdit::KYZUMediaTrack* first = trackOf(mFirst);
    EXPECT_DOUBLE_EQ(first->duration(), 2.5) << "4 s and the 1 s overlap, at 2x";
    EXPECT_DOUBLE_EQ(media(mFirst)->transitionDuration(), 0.5);
    EXPECT_EQ(mFirst->itemRect().right(), 200) << "2 s on the bar";

    moveBy(mSecond, -(mSecond->itemRect().left() - mFirst->itemRect().right()) + 4);
    EXPECT_DOUBLE_EQ(trackOf(mSecond)->startTime(),
                     first->startTime() + first->duration() - first->transitionDuration());
    EXPECT_TRUE(first->hasTransition()) << "still joined";
    EXPECT_DOUBLE_EQ(first->duration(), 2.5);
}

// A transition belongs to its join: deleting the clip after it takes it
// away, from the timeline and from the engine's track, and the clip before
// keeps the length of its own part.
TEST_F(EngineTimesTest, DeletingTheClipAfterAJoinTakesItsTransitionAway) {
    makeJoinedClips();
    select(mSecond);
    timeline().deleteCurrentItem();
    ASSERT_EQ(timeline().itemMap().size(), 1u);
    EXPECT_FALSE(media(mFirst)->hasTransition());
    EXPECT_FALSE(trackOf(mFirst)->hasTransition()) << "the engine's track lost it too";
    EXPECT_DOUBLE_EQ(trackOf(mFirst)->duration(), 4.0);
    EXPECT_EQ(timeline().transitionItemOf(mFirst), nullptr);
    EXPECT_TRUE(timeline().transitionItems().empty());
    EXPECT_EQ(mFirst->itemRect(), QRectF(0, mFirst->itemRect().y(), 400, 50));

    // Deleting the clip that carries the transition leaves the next clip alone.
    clearClips();
    makeJoinedClips();
    select(mFirst);
    timeline().deleteCurrentItem();
    ASSERT_EQ(timeline().itemMap().size(), 1u);
    EXPECT_TRUE(timeline().transitionItems().empty());
    EXPECT_DOUBLE_EQ(trackOf(mSecond)->duration(), 3.0);
    EXPECT_DOUBLE_EQ(trackOf(mSecond)->startTime(), 4.0);
}

// The engine dissolves a clip into the next track of its group: whichever
// clip was dropped first, the group follows the row's order of starts, so
// the track after the join is the clip after it on the row.
TEST_F(EngineTimesTest, ATransitionGoesIntoTheClipAfterItWhicheverWasDroppedFirst) {
    mSecond = dropOnNewRow(1, video(), 100, 250);
    mSecond->itemModel()->setDurationFrames(75);
    mSecond->updateFromModel();
    mFirst = drop(1, video(), bodyOf(mSecond->trackObject(), 0), 250);
    ASSERT_EQ(mFirst->trackObject(), mSecond->trackObject());
    mFirst->itemModel()->setDurationFrames(100);
    mFirst->updateFromModel();
    timeline().attachTransition(mFirst, mPackages.transition());
    ASSERT_TRUE(trackOf(mFirst)->hasTransition());
    KYEdit::KYZUTrackGroup* group = model().editManager()->group(trackOf(mFirst)->groupId());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->nextTrack(trackOf(mFirst)->uuid()), trackOf(mSecond));
    expectDrawnAsPlayed();

    // A move past the other clip turns the order round.
    moveBy(mFirst, 800);
    EXPECT_EQ(group->nextTrack(trackOf(mSecond)->uuid()), trackOf(mFirst));
}
