// No two clips of a timeline row overlap, whatever the edit: a freeze, a
// slower speed or curve moves the clips after the clip later by what it
// gained, a move or a trim stops at the neighbour it would cover, a drop
// takes the free place nearest; and every bar spans what the engine plays.
// The clips show a file whose pictures carry their frame number and whose
// tone steps up every second, so that the movie tells which part of which
// clip plays at each moment.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>

#include "Render/Edit/KYZUMediaTrack.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/AssetGeneralSpeedWidget.h"
#include "editor/settings/AssetSpeedSettingPanel.h"
#include "editor/settings/SpeedWrites.h"
#include "editor/timeline/TrackTransitionItem.h"
#include "editor/widgets/DragData.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/timeline/MovieFixture.h"
#include "tests/support/BurntInNumber.h"
#include "tests/support/FFTestAudioDecoder.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/MixReading.h"
#include "tests/support/editor/PlayerHarness.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr double kFps = 25.0;
constexpr int kRate = 44100;

struct Span {
    double start;
    double end;
};

// Parts that share more than a millisecond overlap.
bool overlap(const Span& a, const Span& b) {
    return a.start < b.end - 1e-3 && b.start < a.end - 1e-3;
}

// At 4 pixels a frame on a 160 x 90 project, whose size the clips have.
class RowSpansTest : public kytest::MovieFixture {
protected:
    void SetUp() override {
        MovieFixture::SetUp();
        if (IsSkipped()) return;
        start(QSize(160, 90));
    }
    void TearDown() override {
        mSpeedPage.reset();
        MovieFixture::TearDown();
    }

    // 12 s at 25 frames a second, each picture numbered, the tone of
    // second s at 300 + 100 s Hz.
    static QString numbered() { return fixture("rows_numbered_12s.mp4"); }

    // A clip of the file's frames from fileFrame on, frames long, starting
    // at startFrame on the row (on a new row without one).
    Item* place(Row* row, int startFrame, int fileFrame, int frames) {
        Item* clip = row ? drop(1, numbered(), bodyOf(row, timeline().frameToX(startFrame)), 300)
                         : dropOnNewRow(1, numbered(), startFrame, 300);
        ItemModel& model = *clip->itemModel();
        model.setSourceOffsetFrames(fileFrame);
        model.setStartFrame(startFrame);
        model.setDurationFrames(frames);
        clip->updateSourceWidth(true);
        clip->updateFromModel();
        return clip;
    }

    // The file's seconds 0 to 8, 8 to 12 and 4 to 8 one after another from
    // 0, with a transition into the second and the third clip.
    void placeThree(bool withTransitions) {
        mA = place(nullptr, 0, 0, 200);
        mRow = mA->trackObject();
        mB = place(mRow, 200, 200, 100);
        mC = place(mRow, 300, 100, 100);
        ASSERT_EQ(mB->trackObject(), mRow);
        ASSERT_EQ(mC->trackObject(), mRow);
        if (!withTransitions) return;
        timeline().attachTransition(mA, mPackages.transition());
        timeline().attachTransition(mB, mPackages.transition());
        ASSERT_TRUE(media(mA)->hasTransition());
        ASSERT_TRUE(media(mB)->hasTransition());
    }
    void clearClips() {
        timeline().selectItem(QString());
        timeline().removeAllRows();
        timeline().itemMap().clear();
        mA = mB = mC = nullptr;
        mRow = nullptr;
    }

    static AssetTrackItemModel* media(Item* clip) {
        return dynamic_cast<AssetTrackItemModel*>(clip->itemModel());
    }
    static KYEdit::KYZUMediaTrack* trackOf(Item* clip) { return media(clip)->mediaTrack(); }

    // Where the engine shows the clip of its own, in seconds: from its
    // track's start to its end, or to where its transition into the next
    // track of its group begins.
    Span engineSpan(Item* clip) {
        KYEdit::KYZUMediaTrack* track = trackOf(clip);
        double end = track->startTime() + track->duration();
        KYEdit::KYZUTrackGroup* group = model().editManager()->group(track->groupId());
        if (track->hasTransition() && group && group->nextTrack(track->uuid()))
            end -= track->transitionDuration();
        return {track->startTime(), end};
    }
    Span barSpan(Item* clip) {
        const QRectF bar = clip->itemRect();
        return {timeline().xToFrame(static_cast<int>(bar.left())) / kFps,
                timeline().xToFrame(static_cast<int>(bar.right())) / kFps};
    }

    // No two clips of a row overlap in what the engine plays, and each bar
    // spans its clip as the engine plays it (to a frame).
    void expectRowsApart() {
        for (const auto& [id, row] : timeline().rowMap()) {
            const std::vector<Item*> clips = row->itemsByStart();
            for (size_t i = 0; i < clips.size(); ++i) {
                const Span engine = engineSpan(clips[i]);
                const Span bar = barSpan(clips[i]);
                EXPECT_NEAR(bar.start, engine.start, 1.0 / kFps) << "clip " << i << "'s start";
                EXPECT_NEAR(bar.end, engine.end, 1.0 / kFps) << "clip " << i << "'s end";
                for (size_t j = i + 1; j < clips.size(); ++j) {
                    const Span other = engineSpan(clips[j]);
                    EXPECT_FALSE(overlap(engine, other))
                        << "clip " << i << " [" << engine.start << ", " << engine.end << ") and clip " << j
                        << " [" << other.start << ", " << other.end << ") of one row overlap";
                }
            }
        }
        // Each transition's block sits on the end of a clip that has it.
        for (const auto& [clip, block] : timeline().transitionItems()) {
            EXPECT_EQ(block->blockRect().center().x(), clip->itemRect().right());
            EXPECT_TRUE(media(clip)->hasTransition());
        }
    }

    void select(Item* clip) { timeline().selectItem(clip->uuid()); }
    void atFrame(int frame) {
        model().seekToFrame(frame);
        timeline().setCurrentFramePosition(frame);
    }
    void freezeAt(Item* clip, int frame) {
        select(clip);
        atFrame(frame);
        timeline().freezeFrameAtCurrentTime();
    }
    void splitAt(Item* clip, int frame) {
        select(clip);
        atFrame(frame);
        timeline().splitCurrentItem();
    }

    // The speed page's slider, as a user sets it for the selected clip.
    void speedOnThePage(Item* clip, int tenths) {
        select(clip);
        if (!mSpeedPage) {
            mSpeedPage = std::make_unique<AssetSpeedSettingPanel>();
            mSpeedPage->show();
        }
        mSpeedPage->updateParamToModel();
        mSpeedPage->generalSpeedPage()->speedSlider()->setValue(tenths);
    }
    // A curve that runs at half to 0.8 of the speed, as the curve editor
    // hands it over.
    void slowerCurve(Item* clip) {
        select(clip);
        media(clip)->setSpeedCurve(
            {{QPointF(0, 0.5), QPointF(100, 0.5), QPointF(200, 0.8), QPointF(300, 0.8)}});
        finishSpeedWrite();
    }

    // Drags by dx pixels: of the body (a press on a clip not selected moves
    // it), or of the selected clip's left or right edge.
    void moveBy(Item* clip, qreal dx) {
        const QPointF from(clip->itemRect().left() + 20, middleOf(clip));
        dragAlong(from, from + QPointF(dx, 0));
    }
    // Near the bar's top: a transition's block covers the middle of a join.
    void trimLeftBy(Item* clip, qreal dx) {
        select(clip);
        const QPointF edge(clip->itemRect().left() + 1, clip->itemRect().top() + 5);
        dragAlong(edge, edge + QPointF(dx, 0));
    }
    void trimRightBy(Item* clip, qreal dx) {
        select(clip);
        const QPointF edge(clip->itemRect().right() - 1, clip->itemRect().top() + 5);
        dragAlong(edge, edge + QPointF(dx, 0));
    }
    // A library entry of the file dropped through the tracks view, the
    // pointer at the scene point (the view lands clips 15 pixels left of it).
    Item* dropThroughView(QPoint pointer) {
        DragData data;
        data.kind = 1;
        data.path = numbered();
        data.name = QStringLiteral("entry");
        data.durationFrames = 300;
        data.width = timeline().frameToPosition(300);
        const auto before = timeline().itemMap();
        dragAndDrop(data, pointer);
        for (const auto& entry : timeline().itemMap()) {
            if (!before.count(entry.first)) return entry.second;
        }
        return nullptr;
    }

    kytest::ClipPackages mPackages;
    std::unique_ptr<AssetSpeedSettingPanel> mSpeedPage;
    Item* mA = nullptr;
    Item* mB = nullptr;
    Item* mC = nullptr;
    Row* mRow = nullptr;
};

// The numbers of the movie's pictures against what each should show: a
// line for each run of wrong ones.
std::string wrongPictures(const std::vector<kytest::FFTestDecoder::Picture>& pictures,
                          const std::function<int(int)>& expected) {
    std::ostringstream wrong;
    for (size_t f = 0; f < pictures.size(); ++f) {
        const int got = kytest::burntInNumber(pictures[f]);
        const int want = expected(static_cast<int>(f));
        if (got != want) wrong << "picture " << f << " shows file frame " << got << ", not " << want << "\n";
    }
    return wrong.str();
}

}  // namespace

// The user's case: an 8 s clip and a 4 s clip on one row, a freeze at 5 s.
// The still takes 3 s, the rest of the first clip follows it and the second
// clip starts 3 s later: the movie is 15 s long and shows every frame of
// both, and each second sounds one second of the file (none while still).
TEST_F(RowSpansTest, AFreezeMovesTheNextClipLaterAndTheMovieHoldsEveryFrameOfBoth) {
    Item* first = place(nullptr, 0, 0, 200);
    Row* row = first->trackObject();
    Item* second = place(row, 200, 200, 100);
    ASSERT_EQ(second->trackObject(), row);
    freezeAt(first, 125);
    ASSERT_EQ(row->items().size(), 4u);
    EXPECT_DOUBLE_EQ(second->itemModel()->startTime(), 11.0);
    expectRowsApart();

    const std::string path = exported();
    const std::vector<kytest::FFTestDecoder::Picture> pictures = kytest::FFTestDecoder::decodeVideo(path);
    ASSERT_EQ(pictures.size(), 375u) << "15 s";
    // 0 to 5 s the file from 0, the still of frame 125 up to 8 s, then the
    // file on from frame 125 to its end.
    EXPECT_EQ(wrongPictures(pictures, [](int f) { return f < 125 ? f : f < 200 ? 125 : f - 75; }), "");

    const kytest::FFTestAudio movie = kytest::FFTestAudio::decode(path);
    ASSERT_EQ(movie.sampleRate, kRate);
    ASSERT_GE(movie.samples.size(), size_t(15 * kRate - kRate / 10));
    EXPECT_EQ(kytest::wrongSeconds(movie.samples, {0, 1, 2, 3, 4}), "");
    const size_t window = kRate / 200;
    const size_t stillFirst = 5 * kRate + window;
    const size_t stillEnd = 8 * kRate - window;
    EXPECT_EQ(kytest::quietWindows(movie.samples, stillFirst, stillEnd, window, 0.05f).size(),
              (stillEnd - stillFirst) / window)
        << "the still sounds nothing";
    const std::vector<float> after(movie.samples.begin() + 8 * kRate, movie.samples.end());
    EXPECT_EQ(kytest::wrongSeconds(after, {5, 6, 7, 8, 9, 10, 11}), "") << "from 8 s on";
}

// An 8 s clip followed by two clips with transitions: slowed to 0.5x on the
// speed page, or by a slower curve, it grows, and the two move later by what
// it gained, keeping their joins and transitions.
TEST_F(RowSpansTest, ASlowerClipMovesTheClipsAfterItLaterWithTheirTransitions) {
    struct Case {
        const char* edit;
        std::function<void()> apply;
    };
    const std::vector<Case> cases = {
        {"0.5x on the speed page", [&] { speedOnThePage(mA, 5); }},
        {"a slower curve", [&] { slowerCurve(mA); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        placeThree(true);
        if (HasFatalFailure()) return;
        const Span before = engineSpan(mA);
        c.apply();
        const Span grown = engineSpan(mA);
        ASSERT_GT(grown.end, before.end + 1.0) << "the clip grew";
        const double gained = grown.end - before.end;
        EXPECT_NEAR(trackOf(mB)->startTime(), 8.0 + gained, 1e-3);
        EXPECT_NEAR(trackOf(mC)->startTime(), 12.0 + gained, 1e-3);
        EXPECT_TRUE(media(mA)->hasTransition() && media(mB)->hasTransition()) << "both joins kept";
        EXPECT_EQ(mRow->joinedItems().size(), 2u);
        expectRowsApart();
        clearClips();
    }
}

// A clip dragged over its neighbour stops at the neighbour's edge, and so
// does an edge trimmed over one; where there is room, each goes as far as
// it was dragged.
TEST_F(RowSpansTest, AMoveOrATrimOverANeighbourStopsAtItsEdge) {
    struct Case {
        const char* edit;
        std::function<void()> apply;
        Item** clip;
        Span expected;
    };
    // A 0-4 s, B 6-9 s, C 11-13 s, at 100 pixels a second.
    const std::vector<Case> cases = {
        {"B 18 pixels left of the end of A", [&] { moveBy(mB, -200 - 18); }, &mB, {4.0, 7.0}},
        {"B left over A", [&] { moveBy(mB, -260); }, &mB, {4.0, 7.0}},
        {"B right over C", [&] { moveBy(mB, 300); }, &mB, {8.0, 11.0}},
        {"B left by what there is room for", [&] { moveBy(mB, -100); }, &mB, {5.0, 8.0}},
        {"the end of A over B", [&] { trimRightBy(mA, 300); }, &mA, {0.0, 6.0}},
        {"the start of B over A", [&] { trimLeftBy(mB, -300); }, &mB, {4.0, 9.0}},
        {"the end of B over C", [&] { trimRightBy(mB, 300); }, &mB, {6.0, 11.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        mA = place(nullptr, 0, 0, 100);
        mRow = mA->trackObject();
        mB = place(mRow, 150, 100, 75);
        mC = place(mRow, 275, 200, 50);
        c.apply();
        const Span got = engineSpan(*c.clip);
        EXPECT_NEAR(got.start, c.expected.start, 1e-3);
        EXPECT_NEAR(got.end, c.expected.end, 1e-3);
        expectRowsApart();
        clearClips();
    }
}

// Every editing command, on a row of three clips joined by transitions:
// afterwards no row holds two overlapping clips, and every bar spans what
// the engine plays.
TEST_F(RowSpansTest, NoEditLeavesTwoClipsOfARowOverlapping) {
    struct Case {
        const char* edit;
        std::function<void()> apply;
    };
    const std::vector<Case> cases = {
        {"the first clip at 0.5x", [&] { speedOnThePage(mA, 5); }},
        {"the first clip on a slower curve", [&] { slowerCurve(mA); }},
        {"the middle clip at 2x", [&] { speedOnThePage(mB, 20); }},
        {"the middle clip at 0.3x", [&] { speedOnThePage(mB, 3); }},
        {"a freeze in the first clip", [&] { freezeAt(mA, 125); }},
        {"a freeze in the middle clip before its transition", [&] { freezeAt(mB, 250); }},
        {"a freeze 1 s before the end of the material",
         [&] {
             Item* last = place(mRow, 400, 250, 50);
             freezeAt(last, 425);
         }},
        {"a split of the first clip", [&] { splitAt(mA, 125); }},
        {"a split of the middle clip", [&] { splitAt(mB, 250); }},
        {"a copy of the middle clip",
         [&] {
             select(mB);
             timeline().duplicateCurrentItem();
         }},
        {"the end of the first clip trimmed over the next", [&] { trimRightBy(mA, 200); }},
        {"the start of the last clip trimmed over the one before", [&] { trimLeftBy(mC, -200); }},
        {"the last clip moved 18 pixels left", [&] { moveBy(mC, -18); }},
        {"the middle clip moved over the last", [&] { moveBy(mB, 120); }},
        {"a clip dropped over the first",
         [&] { ASSERT_NE(dropThroughView(bodyOf(mRow, 300 + 15)), nullptr); }},
        {"a clip moved from a row above onto the first",
         [&] {
             Item* above = place(nullptr, 40, 0, 50);
             ASSERT_NE(above->trackObject(), mRow);
             const QPointF from(above->itemRect().left() + 20, middleOf(above));
             dragAlong(from, QPointF(from.x() + 100, mRow->rowRect().y() + 25));
         }},
        {"the first transition taken off", [&] { timeline().removeTransitionOf(mA); }},
        {"the middle clip deleted",
         [&] {
             select(mB);
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
             QApplication::sendEvent(&tracks(), &key);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        placeThree(true);
        if (HasFatalFailure()) return;
        c.apply();
        expectRowsApart();
        clearClips();
    }
}

namespace {

// The engine's track starts at each seek the preview is asked for: what
// the frame drawn next shows.
std::vector<std::map<std::string, double>> gStartsAtSeeks;

class StartsAtSeeks : public kytest::RecordingHandler {
public:
    void seek(uint64_t frame) override {
        RecordingHandler::seek(frame);
        std::map<std::string, double> starts;
        if (KYEdit::KYZUEditManager* engine = editManager()) {
            for (KYEdit::KYZUTrackGroup* group : engine->groups()) {
                for (KYEdit::KYZUTrack* track : group->tracks()) starts[track->uuid()] = track->startTime();
            }
        }
        gStartsAtSeeks.push_back(starts);
    }
};

}  // namespace

// The drop's redraws, seen from a preview whose seeks record the engine's
// track starts.
class DropRedrawTest : public RowSpansTest {
protected:
    void SetUp() override {
        ProjectModelFixture::SetUp();
        if (IsSkipped()) return;
        model().setEditSize(QSize(160, 90));
        mPlayer = std::make_unique<GLVideoPlayer>();
        mPlayer->setHandlerFactory([] { return new StartsAtSeeks(); });
        ASSERT_TRUE(kytest::showPlayer(*mPlayer)) << "the display gives the preview no GL context";
        model().setPlayer(mPlayer.get());
        mPlayer->reset();
        mPlayer->pause();
        kytest::redrawAndWait(*mPlayer);
    }
};

// A clip dropped 6 pixels past another's end snaps onto it before the
// project redraws: the frame drawn after the drop shows it there.
TEST_F(DropRedrawTest, TheFrameDrawnAfterADropShowsTheClipSnapped) {
    Item* first = place(nullptr, 0, 0, 250);
    gStartsAtSeeks.clear();
    Item* dropped = dropThroughView(bodyOf(first->trackObject(), 1000 + 6 + 15));
    ASSERT_NE(dropped, nullptr);
    ASSERT_EQ(dropped->trackObject(), first->trackObject());
    EXPECT_DOUBLE_EQ(dropped->itemModel()->startTime(), 10.0) << "snapped onto the end";
    const std::string id = media(dropped)->trackUuid().toStdString();
    ASSERT_FALSE(gStartsAtSeeks.empty()) << "the drop redraws";
    for (const auto& starts : gStartsAtSeeks) {
        const auto found = starts.find(id);
        ASSERT_NE(found, starts.end()) << "a redraw asked before the clip was there";
        EXPECT_DOUBLE_EQ(found->second, 10.0) << "a redraw asked before the snap";
    }
}
