#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "Render/Edit/KYZURenderTrack.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/TrackItemModel.h"
#include "editor/settings/KeyFrameListWidget.h"
#include "editor/settings/KeyFrameSettingPanel.h"
#include "editor/timeline/TrackKeyFrameItem.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CPushButton.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using KYEdit::KYZUKeyFrameData;
using KYEdit::KYZUProgressInterpolatorType;
using KYEdit::KYZUVariant;
using KYEdit::KYZUVec2;
using kytest::StandInCalls;

namespace {

constexpr int kOpacity = 0;
constexpr int kPosition = 1;
constexpr int kScale = 2;
constexpr KYZUProgressInterpolatorType kLinear = KYEdit::KYZUProgressInterpolatorLinear;

// The caption under a tile's picture.
QString captionAt(QGridLayout* grid, int row, int column) {
    QLayoutItem* cell = grid->itemAtPosition(row, column);
    auto* tile = cell ? qobject_cast<QVBoxLayout*>(cell->layout()) : nullptr;
    auto* caption = tile ? qobject_cast<QLabel*>(tile->itemAt(1)->widget()) : nullptr;
    return caption ? caption->text() : QString();
}

// The tiles' types in grid order.
const std::vector<int> kTileTypes = {0, 29, 31, 23, 24, 22, 20, 21, 4};

// A 320 x 180 project on the preview with a blue 32 x 32 still clip on a
// media row, four seconds long from frame 0, and three key frames the
// timeline wrote at frames 5, 30 and 55 (a marker each), their positions
// (the clip's centre) set to x 40, 280 and 160 at y 90, each easing
// linearly. The page is the key-frame page the host shows.
class KeyFramePage : public kytest::ProjectModelFixture {
protected:
    void SetUp() override {
        ProjectModelFixture::SetUp();
        if (IsSkipped()) return;
        model().setEditSize(QSize(320, 180));
        player(true);
        mClip = dropClip(*addRow(TrackContentMedia), still(32, 32), 0, 100);
        mModel = dynamic_cast<TrackItemModel*>(mClip->itemModel());
        ASSERT_NE(track(), nullptr);
        track()->setScale(1.0f, 1.0f);
        const float xs[] = {40.0f, 280.0f, 160.0f};
        int index = 0;
        for (const int frame : {5, 30, 55}) {
            moveTo(frame);
            const int ms = timeline().addKeyFrameAtCurrentTime();
            ASSERT_GE(ms, 0) << frame;
            ASSERT_TRUE(track()->setKeyframeValue(kPosition, ms, KYZUVariant(KYZUVec2{xs[index++], 90.0f})));
            mTimes.push_back(ms);
        }
        ASSERT_EQ(mClip->keyFrameItems().size(), 3u);
        mPage = std::make_unique<KeyFrameSettingPanel>();
        StandInCalls::clear();
    }
    void TearDown() override {
        mPage.reset();
        ProjectModelFixture::TearDown();
    }

    static TrackControllerManager& timeline() { return *TrackControllerManager::instance(); }
    KYEdit::KYZURenderTrack* track() const { return mModel ? mModel->track() : nullptr; }
    // The clip current, the project and the time pointer at the frame.
    void moveTo(int frame) {
        timeline().selectItem(mClip->uuid());
        model().seekToFrame(frame);
        timeline().setCurrentFramePosition(frame);
    }
    // The marker of the i-th key frame made the current key frame.
    void pickKeyFrame(int i) {
        timeline().selectKeyFrame(mClip->keyFrameItems().at(mTimes.at(i)));
        StandInCalls::clear();
    }
    void clickTile(int index) {
        QTest::mouseClick(mPage->interpolationList()->pictures().at(index), Qt::LeftButton);
    }

    std::map<int64_t, KYZUKeyFrameData> positions() const { return track()->keyframes(kPosition); }
    // Every key frame's type, property by property.
    std::vector<int> types() const {
        std::vector<int> out;
        for (int property = 0; property < 4; ++property) {
            for (const auto& entry : track()->keyframes(property)) out.push_back(entry.second.type);
        }
        return out;
    }
    float positionX(int i) const { return positions().at(mTimes.at(i)).value.getVec2().x; }
    void easeAll(KYZUProgressInterpolatorType type) {
        for (int property = 0; property < 4; ++property) {
            for (const int ms : mTimes) track()->setKeyframeType(property, ms, type);
        }
    }

    // Where the preview shows the clip's centre along x, in project pixels:
    // the middle of its blue pixels, once the frame asked for is drawn.
    double shownCentreX() {
        kytest::drainRenderThread(*mPlayer);
        const QImage shown = mPlayer->grabFramebuffer();
        double sum = 0;
        int count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.blue() > 150 && c.red() < 100 && c.green() < 100) {
                    sum += x + 0.5;
                    ++count;
                }
            }
        }
        return count ? sum / count * 320.0 / shown.width() : -1.0;
    }
    // The clip's centre along x at ms after its start, as the engine eases
    // it from the key frame before.
    double easedX(int64_t ms) const {
        KYZUVariant from;
        KYZUVariant to;
        const float progress = track()->keyframeProgress(kPosition, ms, from, to);
        return from.getVec2().x + (to.getVec2().x - from.getVec2().x) * progress;
    }
    // A property's value at ms after the clip's start as the engine eases
    // it: opacity, or the x of position or scale.
    double valueAt(int property, int64_t ms) const {
        KYZUVariant from;
        KYZUVariant to;
        const float progress = track()->keyframeProgress(property, ms, from, to);
        const auto number = [property](const KYZUVariant& v) {
            return property == kOpacity ? v.getFloat() : v.getVec2().x;
        };
        return number(from) + (number(to) - number(from)) * progress;
    }
    std::vector<int> markerTimes() const {
        std::vector<int> times;
        for (const auto& entry : mClip->keyFrameItems()) times.push_back(entry.first);
        return times;
    }
    static int redraws() { return StandInCalls::matching("GLVideoPlayerHandler::seek(").size(); }

    TrackControllerItem* mClip = nullptr;
    TrackItemModel* mModel = nullptr;
    std::vector<int> mTimes;
    std::unique_ptr<KeyFrameSettingPanel> mPage;
};

}  // namespace

TEST(KeyFrameSettingPanel, NineTilesFourToARowWithTheirPicturesAndTypes) {
    KeyFrameSettingPanel page;
    KeyFrameListWidget* list = page.interpolationList();
    QGridLayout* grid = list->gridLayout();
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(captionAt(grid, 2, 0), QString::fromUtf8("二次入出"));
    EXPECT_EQ(grid->itemAtPosition(2, 1), nullptr) << "the last row holds one tile";

    std::vector<int> types;
    QObject::connect(list, &KeyFrameListWidget::signal_changedIndex,
                     [&](KYEdit::KYZUProgressInterpolatorType type) { types.push_back(type); });
    ASSERT_EQ(list->pictures().size(), 9);
    for (CLabel* picture : list->pictures()) {
        EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << "the suffix-less icon paths load";
        QTest::mouseClick(picture, Qt::LeftButton);
    }
    EXPECT_EQ(types, kTileTypes);
    EXPECT_EQ(list->clickedIndex(), 8);

    // The caption of "弹跳入出" is no button; its picture twice is two choices.
    types.clear();
    auto* caption = qobject_cast<QLabel*>(
        qobject_cast<QVBoxLayout*>(grid->itemAtPosition(0, 2)->layout())->itemAt(1)->widget());
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_TRUE(types.empty());
    QTest::mouseClick(list->pictures()[2], Qt::LeftButton);
    QTest::mouseClick(list->pictures()[2], Qt::LeftButton);
    EXPECT_EQ(types, (std::vector<int>{31, 31}));
    EXPECT_EQ(list->clickedIndex(), 2);

    for (CPushButton* button : {page.reverseButton(), page.applyToAllButton()}) {
        EXPECT_EQ(button->size(), QSize(20, 20));
        EXPECT_TRUE(button->styleSheet().contains(
            QStringLiteral("QPushButton{border-image:url(:topIcons/topIcons/key_frame_active.png)}")));
    }
}

// At frame 12, 28 % of the way from the first key frame to the second, the
// preview shows the clip where the tile's easing puts it, not where the
// linear one did.
TEST_F(KeyFramePage, EachTileEasesTheCurrentKeyFrameAsItsTypeAndThePreviewFollows) {
    moveTo(12);
    const int64_t at = 480;
    const double linear = easedX(at);
    EXPECT_NEAR(shownCentreX(), linear, 3.0);
    QSignalSpy own(mPage.get(), &KeyFrameSettingPanel::signal_ValueChangged);
    QSignalSpy base(mPage.get(), &ScrollSettingPanel::signal_ValueChangged);
    for (size_t tile = 0; tile < kTileTypes.size(); ++tile) {
        SCOPED_TRACE(kTileTypes[tile]);
        easeAll(kLinear);
        pickKeyFrame(0);
        clickTile(static_cast<int>(tile));
        std::vector<int> wanted(12, kLinear);
        for (int property = 0; property < 4; ++property) wanted[property * 3] = kTileTypes[tile];
        EXPECT_EQ(types(), wanted) << "the first key frame of every property, and only it";
        EXPECT_EQ(redraws(), 1);
        const double eased = easedX(at);
        EXPECT_GT(std::abs(eased - linear), 10.0);
        EXPECT_NEAR(shownCentreX(), eased, 3.0);
    }
    EXPECT_EQ(own.count() + base.count(), 0) << "the page redraws on its own";
    EXPECT_EQ(locks(), unlocks());
}

// Each caption names the curve its tile applies, in the program's words:
// the curve's family and whether it eases in, out or both.
TEST(KeyFrameSettingPanel, EachCaptionNamesTheCurveItsTileApplies) {
    struct Tile {
        const char* caption;
        KYZUProgressInterpolatorType type;
    };
    const Tile tiles[] = {
        {"硬切", KYEdit::KYZUProgressInterpolatorHold},
        {"弹跳入", KYEdit::KYZUProgressInterpolatorBounceIn},
        {"弹跳入出", KYEdit::KYZUProgressInterpolatorBounceInOut},
        {"弹性入", KYEdit::KYZUProgressInterpolatorElasticIn},
        {"弹性出", KYEdit::KYZUProgressInterpolatorElasticOut},
        {"指数入出", KYEdit::KYZUProgressInterpolatorExponentialInOut},
        {"指数入", KYEdit::KYZUProgressInterpolatorExponentialIn},
        {"指数出", KYEdit::KYZUProgressInterpolatorExponentialOut},
        {"二次入出", KYEdit::KYZUProgressInterpolatorQuadraticEaseInOut},
    };
    KeyFrameSettingPanel page;
    KeyFrameListWidget* list = page.interpolationList();
    std::vector<int> applied;
    QObject::connect(list, &KeyFrameListWidget::signal_changedIndex,
                     [&](KYZUProgressInterpolatorType type) { applied.push_back(type); });
    int index = 0;
    for (const Tile& tile : tiles) {
        EXPECT_EQ(captionAt(list->gridLayout(), index / 4, index % 4), QString::fromUtf8(tile.caption))
            << index;
        QTest::mouseClick(list->pictures().at(index), Qt::LeftButton);
        ASSERT_EQ(applied.size(), static_cast<size_t>(index + 1));
        EXPECT_EQ(applied.back(), tile.type) << tile.caption;
        ++index;
    }
}

// A fourth key frame at frame 45 makes the spans unequal (25, 15 and 10
// frames): played backwards about frames 5 + 55, the key frames move to
// frames 5, 15, 30 and 55, and the motion at frame f is the one that was
// at frame 60 - f, for position, opacity and scale alike, whatever the
// tiles eased the spans with.
TEST_F(KeyFramePage, ReverseOrderPlaysTheMotionBackwardsInTime) {
    moveTo(45);
    mTimes.insert(mTimes.begin() + 2, timeline().addKeyFrameAtCurrentTime());
    ASSERT_EQ(mTimes, (std::vector<int>{200, 1200, 1800, 2200}));
    const float xs[] = {40.0f, 280.0f, 160.0f, 220.0f};
    const float opacities[] = {1.0f, 0.7f, 0.9f, 0.8f};
    const float scales[] = {1.0f, 2.0f, 0.5f, 1.5f};
    for (int i = 0; i < 4; ++i) {
        track()->setKeyframeValue(kPosition, mTimes[i], KYZUVariant(KYZUVec2{xs[i], 90.0f}));
        track()->setKeyframeValue(kOpacity, mTimes[i], KYZUVariant(opacities[i]));
        track()->setKeyframeValue(kScale, mTimes[i], KYZUVariant(KYZUVec2{scales[i], scales[i]}));
    }
    const int middles[] = {10, 17, 24, 34, 40, 48, 52};
    struct Case {
        const char* what;
        int tiles[3];  // the easings of the three spans
    };
    const Case cases[] = {
        {"in, out, in and out", {1, 7, 2}},  // 弹跳入, 指数出, 弹跳入出
        {"elastic in, a hard cut, exponential in and out", {3, 0, 5}},
        {"exponential in, elastic out, quadratic in and out", {6, 4, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int span = 0; span < 3; ++span) {
            pickKeyFrame(span);
            clickTile(c.tiles[span]);
        }
        const std::vector<int> easings = types();
        std::map<std::pair<int, int>, double> before;
        for (const int frame : middles) {
            for (const int property : {kOpacity, kPosition, kScale})
                before[{property, frame}] = valueAt(property, frame * 40);
        }
        moveTo(24);
        const double shownBefore = shownCentreX();

        pickKeyFrame(2);  // the key frame at 1800 ms
        mPage->reverseButton()->click();
        EXPECT_EQ(redraws(), 1);
        EXPECT_EQ(markerTimes(), (std::vector<int>{200, 600, 1200, 2200}));
        ASSERT_NE(timeline().currentKeyFrame(), nullptr);
        EXPECT_EQ(timeline().currentKeyFrame()->timeMs(), 600)
            << "the current marker went with its key frame";
        EXPECT_FLOAT_EQ(positions().at(600).value.getVec2().x, 160.0f);
        for (const int frame : middles) {
            for (const int property : {kOpacity, kPosition, kScale}) {
                EXPECT_NEAR(valueAt(property, (60 - frame) * 40), (before[{property, frame}]), 0.01)
                    << "property " << property << " at frame " << 60 - frame;
            }
        }
        moveTo(36);
        EXPECT_NEAR(shownCentreX(), shownBefore, 3.0) << "the preview at the mirrored frame";

        // Twice is the original motion, its easings and its markers.
        mPage->reverseButton()->click();
        EXPECT_EQ(markerTimes(), mTimes);
        EXPECT_EQ(types(), easings);
        for (const int frame : middles) {
            EXPECT_NEAR(valueAt(kPosition, frame * 40), (before[{kPosition, frame}]), 0.01) << frame;
        }
    }
    EXPECT_EQ(locks(), unlocks());
}

TEST_F(KeyFramePage, ApplyToAllGivesTheCurrentKeyFramesEasingToEveryKeyFrame) {
    pickKeyFrame(1);
    clickTile(4);  // "弹出"
    StandInCalls::clear();
    mPage->applyToAllButton()->click();
    EXPECT_EQ(types(), std::vector<int>(12, KYEdit::KYZUProgressInterpolatorElasticOut));
    EXPECT_EQ(redraws(), 1);
    moveTo(42);  // between the second and the last key frame
    EXPECT_NEAR(shownCentreX(), easedX(1680), 3.0);
}

// A press on a marker leaves the selection as it was: the page edits the
// clip of the marker pressed.
TEST_F(KeyFramePage, TheMarkersClipIsEditedWhileAnotherVisualClipIsSelected) {
    TrackControllerItem* other = dropClip(*addRow(TrackContentMedia), still(32, 32, "other.png"), 0, 100);
    timeline().selectItem(other->uuid());
    pickKeyFrame(2);
    clickTile(7);  // "蹦出"
    EXPECT_EQ(positions().at(mTimes[2]).type, KYEdit::KYZUProgressInterpolatorExponentialOut);
    EXPECT_EQ(redraws(), 1);
    auto* otherTrack = dynamic_cast<TrackItemModel*>(other->itemModel())->track();
    ASSERT_NE(otherTrack, nullptr);
    EXPECT_EQ(otherTrack->keyframeCount(kPosition), 0u);
    StandInCalls::clear();
    mPage->reverseButton()->click();
    EXPECT_FLOAT_EQ(positionX(0), 160.0f);
    EXPECT_EQ(redraws(), 1);
}

TEST_F(KeyFramePage, NothingHappensWithoutACurrentKeyFrameOrWithAnAudioClipSelected) {
    const auto before = [this] {
        std::vector<float> xs;
        for (int i = 0; i < 3; ++i) xs.push_back(positionX(i));
        return std::make_pair(types(), xs);
    };
    const auto original = before();
    const auto everything = [this] {
        StandInCalls::clear();
        for (CLabel* picture : mPage->interpolationList()->pictures())
            QTest::mouseClick(picture, Qt::LeftButton);
        mPage->applyToAllButton()->click();
        mPage->reverseButton()->click();
        mPage->updateParamToModel();
    };

    timeline().selectKeyFrame(nullptr);
    everything();
    EXPECT_EQ(before(), original) << "no current key frame";
    EXPECT_EQ(redraws(), 0);
    EXPECT_EQ(locks(), 0) << "nothing reached the engine";

    pickKeyFrame(0);
    TrackControllerItem* audio = dropClip(*addRow(TrackContentAudio), fixture("clip_tone_10s.wav"), 0, 100);
    timeline().selectItem(audio->uuid());
    everything();
    EXPECT_EQ(before(), original) << "an audio clip selected";
    EXPECT_EQ(redraws(), 0);
    EXPECT_EQ(locks(), 0);
    EXPECT_TRUE(StandInCalls::matching("GLVideoPlayer").isEmpty()) << "no seek, no engine lock";
}
