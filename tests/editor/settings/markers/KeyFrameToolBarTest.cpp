#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QStackedWidget>
#include <QTest>

#include "Render/Edit/KYZURenderTrack.h"
#include "editor/app/CenterBarWidget.h"
#include "editor/model/TrackItemModel.h"
#include "editor/settings/KeyFrameListWidget.h"
#include "editor/settings/KeyFrameSettingPanel.h"
#include "editor/timeline/TrackKeyFrameItem.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/timeline/TimelineFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using KYEdit::KYZUVariant;

namespace {

constexpr int kDelete = 1;
constexpr int kAddKeyFrame = 4;

// The main window's timeline, tool bar and key-frame page over a real
// engine: a 32 x 32 still on a media row, frames 0 to 100.
class KeyFrameToolBar : public kytest::TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        if (IsSkipped()) return;
        model().setEditSize(QSize(320, 180));
        player(true);
        mClip = dropOnNewRow(1, still(32, 32), 0, 100);
        mModel = dynamic_cast<TrackItemModel*>(mClip->itemModel());
        ASSERT_NE(track(), nullptr);
    }

    KYEdit::KYZURenderTrack* track() const { return mModel ? mModel->track() : nullptr; }
    CImgButton* toolButton(int id) { return mWindow->mainWidget()->toolBar()->toolButton(id); }
    CImgButton* keyFrameButton() { return toolButton(kAddKeyFrame); }
    // A click as the user makes it: on whatever the shown bar holds where
    // the button is.
    void clickToolButton(int id) {
        mWindow->show();
        QWidget* bar = mWindow->mainWidget()->toolBar();
        const QPoint at = toolButton(id)->geometry().center();
        QWidget* under = bar->childAt(at);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(bar, at));
    }
    void clickKeyFrameButton() { clickToolButton(kAddKeyFrame); }
    // Every property's stored keys, property by property.
    std::vector<std::vector<int64_t>> storedKeys() const {
        std::vector<std::vector<int64_t>> keys(4);
        for (int property = 0; property < 4; ++property) {
            for (const auto& entry : track()->keyframes(property)) keys[property].push_back(entry.first);
        }
        return keys;
    }
    std::vector<int> markerTimes() const {
        std::vector<int> times;
        for (const auto& entry : mClip->keyFrameItems()) times.push_back(entry.first);
        return times;
    }
    // The clip pressed on its bar, then the time pointer dragged to the frame.
    void pointAt(int frame) {
        const QPointF onBar = mClip->itemRect().center();
        press(onBar);
        release(onBar);
        timeline().moveTimePointerTo(timeline().frameToX(frame));
    }
    void pressMarker(int ms) {
        const QPointF at = mClip->keyFrameItems().at(ms)->markerRect().center();
        press(at);
        release(at);
    }
    // The property's value as the engine eases it at ms after the clip's
    // start: a number, or a vector's x.
    double valueAt(int property, int64_t ms) const {
        KYZUVariant from;
        KYZUVariant to;
        const float progress = track()->keyframeProgress(property, ms, from, to);
        const auto number = [](const KYZUVariant& v) { return v.isNumber() ? v.getFloat() : v.getVec2().x; };
        return number(from) + (number(to) - number(from)) * progress;
    }

    TrackControllerItem* mClip = nullptr;
    TrackItemModel* mModel = nullptr;
};

}  // namespace

// The button shows in the bar and is on while a media, text or sticker
// clip is selected with the pointer inside it.
TEST_F(KeyFrameToolBar, TheButtonShowsAndIsOnWithThePointerInsideAVisualClip) {
    mWindow->show();
    EXPECT_TRUE(keyFrameButton()->isVisible());
    pointAt(10);
    EXPECT_EQ(keyFrameButton()->currentStatus(), 1);
    timeline().moveTimePointerTo(timeline().frameToX(150));
    EXPECT_EQ(keyFrameButton()->currentStatus(), 0) << "the pointer after the clip";
    kytest::ClipPackages packages;
    const std::pair<int, QString> clips[] = {{3, QString()}, {7, packages.sticker()}};
    for (const auto& [kind, path] : clips) {
        Item* clip = dropOnNewRow(kind, path, 0, 100);
        timeline().selectItem(clip->uuid());
        timeline().moveTimePointerTo(timeline().frameToX(50));
        EXPECT_EQ(keyFrameButton()->currentStatus(), 1) << kind;
    }
    timeline().selectItem(QString());
    EXPECT_EQ(keyFrameButton()->currentStatus(), 0) << "nothing selected";
}

// Two key frames made with the button, at frames 10 and 60; the second
// takes a new position, scale, rotation and opacity from the clip's
// setters as the edit page and the canvas give them; halfway the engine
// eases every property between them. A press on the first marker opens the
// key-frame page, whose "弹跳入" tile eases that key frame with BounceIn.
TEST_F(KeyFrameToolBar, AKeyFrameMadeWithTheButtonIsMarkedAndEasedFromThePage) {
    pointAt(10);
    ASSERT_EQ(keyFrameButton()->currentStatus(), 1);
    clickKeyFrameButton();
    ASSERT_EQ(mClip->keyFrameItems().count(400), 1u) << "a marker at 400 ms";
    const QPointF topLeft = mModel->position();
    const float opacity = mModel->opacity();
    pointAt(60);
    clickKeyFrameButton();
    ASSERT_EQ(mClip->keyFrameItems().count(2400), 1u);
    mModel->setPosition(topLeft + QPointF(200, 40));
    mModel->setScale(QPointF(3, 3));
    mModel->setRotation(90);
    mModel->setOpacity(opacity / 2);
    EXPECT_EQ(mClip->keyFrameItems().size(), 2u) << "the setters changed the key frame at the pointer";
    for (int property = 0; property < 4; ++property) {
        EXPECT_EQ(track()->keyframeCount(property), 2u) << property;
    }
    struct Case {
        const char* what;
        int property;
        double first, last;
    };
    const double x = track()->keyframes(1).at(400).value.getVec2().x;
    const double scale = track()->keyframes(2).at(400).value.getVec2().x;
    const Case cases[] = {
        {"opacity", 0, opacity, opacity / 2},
        {"position", 1, x, x + 200},
        {"scale", 2, scale, 3},
        {"rotation", 3, 0, 90},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(valueAt(c.property, 1400), (c.first + c.last) / 2, 1e-3) << c.what << " halfway";
    }

    pressMarker(400);
    EXPECT_EQ(column().currentPageIndex(), 14);
    auto* page = qobject_cast<KeyFrameSettingPanel*>(column().stack()->currentWidget());
    ASSERT_NE(page, nullptr) << "the key-frame page shows";
    QTest::mouseClick(page->interpolationList()->pictures().at(1), Qt::LeftButton);  // 弹跳入
    for (int property = 0; property < 4; ++property) {
        EXPECT_EQ(track()->keyframes(property).at(400).type, KYEdit::KYZUProgressInterpolatorBounceIn)
            << property;
    }
    // BounceIn of 0.5 is 0.398809: behind the linear move halfway.
    EXPECT_NEAR(valueAt(1, 1400), x + 200 * 0.398809, 0.05);
    EXPECT_EQ(locks(), unlocks());
}

// Three key frames made with the button at frames 10, 40 and 70. While a
// marker is current the tool bar's delete says it deletes the key frame;
// the Delete key on the timeline takes the middle one (every property's
// key at 1600 ms, and its marker), the bar's delete the first, and the clip
// stays with the last; a press on the current marker opens its page again.
// With no marker current the delete takes the clip, as before.
TEST_F(KeyFrameToolBar, TheDeletesTakeTheCurrentKeyFrameAndLeaveTheClip) {
    for (const int frame : {10, 40, 70}) {
        pointAt(frame);
        clickKeyFrameButton();
    }
    ASSERT_EQ(markerTimes(), (std::vector<int>{400, 1600, 2800}));
    const auto all = [](std::vector<int64_t> keys) { return std::vector<std::vector<int64_t>>(4, keys); };
    ASSERT_EQ(storedKeys(), all({400, 1600, 2800}));
    const QString clipUuid = mClip->uuid();
    EXPECT_EQ(toolButton(kDelete)->toolTip(), QString::fromUtf8("删除片段"));

    pressMarker(1600);
    EXPECT_EQ(column().currentPageIndex(), 14);
    EXPECT_EQ(toolButton(kDelete)->currentStatus(), 1);
    EXPECT_EQ(toolButton(kDelete)->toolTip(), QString::fromUtf8("删除关键帧"));
    QTest::keyClick(tracks().viewport(), Qt::Key_Delete);
    EXPECT_EQ(storedKeys(), all({400, 2800})) << "the Delete key";
    EXPECT_EQ(markerTimes(), (std::vector<int>{400, 2800}));
    EXPECT_EQ(timeline().currentKeyFrame(), nullptr);
    ASSERT_EQ(timeline().itemMap().count(clipUuid), 1u) << "the clip stays";
    EXPECT_EQ(toolButton(kDelete)->toolTip(), QString::fromUtf8("删除片段"));

    // The current marker pressed again, after another page showed.
    pressMarker(400);
    column().setCurrentPanel(-1);
    pressMarker(400);
    EXPECT_EQ(column().currentPageIndex(), 14) << "the current marker's page again";
    clickToolButton(kDelete);
    EXPECT_EQ(storedKeys(), all({2800})) << "the tool bar's delete";
    EXPECT_EQ(markerTimes(), (std::vector<int>{2800}));
    ASSERT_EQ(timeline().itemMap().count(clipUuid), 1u);
    ASSERT_NE(track(), nullptr);
    EXPECT_EQ(locks(), unlocks());

    // A press on the clip's bar ends the marker's turn: the delete takes the clip.
    pressMarker(2800);
    pointAt(20);
    EXPECT_EQ(timeline().currentKeyFrame(), nullptr);
    EXPECT_EQ(toolButton(kDelete)->toolTip(), QString::fromUtf8("删除片段"));
    clickToolButton(kDelete);
    EXPECT_EQ(timeline().itemMap().count(clipUuid), 0u);
}
