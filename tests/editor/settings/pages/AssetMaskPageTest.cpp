// The media clip's mask page, read back from the clip's mask model and
// engine track.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "Render/Edit/KYZUMediaTrack.h"
#include "editor/canvas/EditorControllerObject.h"
#include "editor/canvas/EditorObject.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ItemMaskModel.h"
#include "editor/settings/AssetMaskSettingPanel.h"
#include "editor/widgets/CPushButton.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

// Keeps the page and its controls next to the selected clip's mask model and engine track, so a
// test can move a control and read both, or change the model and refresh the page. The controls
// are found by their position among the page's children, so reordering the page's rows or buttons
// changes what these members point to.
class AssetMaskPage : public kytest::ClipKindsFixture {
protected:
    void SetUp() override {
        kytest::ClipKindsFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it is checked here before
        // any clip is used.
        if (IsSkipped()) return;
        mMedia = &modelOf<AssetTrackItemModel>(TrackContentMedia);
        select(clip(TrackContentMedia));
        const QList<QSlider*> sliders = kytest::slidersOf(mPage);
        mScale = sliders.at(0);
        mRotation = sliders.at(1);
        const QList<QDoubleSpinBox*> boxes = mPage.findChildren<QDoubleSpinBox*>();
        mX = boxes.at(0);
        mY = boxes.at(1);
        mInvert = mPage.findChild<QCheckBox*>();
        mShapes = mPage.findChildren<CPushButton*>();
        redrawOnChange(mPage);
    }
    // Like track(), usable only once SetUp has found the media clip; mMedia is null until then.
    ItemMaskModel& mask() { return *mMedia->maskModel(); }
    KYEdit::KYZUMediaTrack& track() { return *mMedia->mediaTrack(); }
    QString label(QAbstractSlider* slider) { return mPage.labelForSlider(slider)->text(); }

    AssetMaskSettingPanel mPage;
    AssetTrackItemModel* mMedia = nullptr;
    QAbstractSlider* mScale = nullptr;
    QAbstractSlider* mRotation = nullptr;
    QDoubleSpinBox* mX = nullptr;
    QDoubleSpinBox* mY = nullptr;
    QCheckBox* mInvert = nullptr;
    QList<CPushButton*> mShapes;
};

TEST_F(AssetMaskPage, EveryShapeResetsTheRowsAndOpensOrClosesTheCanvasEditor) {
    ASSERT_EQ(mShapes.size(), 5);
    // Goes through the four shapes, then none, then a shape once more, so that opening the frame
    // from the closed state is covered too.
    for (int type : {1, 2, 3, 4, 0, 3}) {
        // Every row is moved off its default first; otherwise the reset could not be seen.
        mScale->setValue(150);
        mRotation->setValue(30);
        mX->setValue(5);
        mY->setValue(6);
        mInvert->setChecked(true);
        // The edits above may redraw as well; clearing here leaves just the click to be counted.
        StandInCalls::clear();
        QTest::mouseClick(mShapes[type], Qt::LeftButton);
        EXPECT_EQ(label(mScale), "100%") << type;
        EXPECT_EQ(mScale->value(), 100) << type;
        EXPECT_EQ(label(mRotation), QString::fromUtf8("0°")) << type;
        EXPECT_EQ(mX->value(), 0.0) << type;
        EXPECT_EQ(mY->value(), 0.0) << type;
        EXPECT_FALSE(mInvert->isChecked()) << type;
        EXPECT_FALSE(track().isMaskInverse()) << type;
        // A button's index is the mask type it sets, with 0 for none.
        EXPECT_EQ(mask().maskType(), type);
        EXPECT_EQ(track().hasMask(), type != 0) << type;
        // A shape opens the mask's frame on the canvas for this clip; none
        // closes whatever frame showed.
        EXPECT_EQ(canvas().editMode(), type ? 2 : 0) << type;
        // The canvas may hold no object, as after none, so the pointer is tested before its model
        // is read.
        const EditorObject* shown = canvas().controllerObject()->editorObject();
        EXPECT_EQ(shown ? shown->model() : nullptr, type ? mMedia : nullptr) << type;
        EXPECT_EQ(redraws(), 1) << type;
    }
}

// The position numbers are whole pixels of the box's move from its place
// centred on the clip.
TEST_F(AssetMaskPage, TypedPositionsAreWholePixelsAndTheScaleIsTheSameOnBothAxes) {
    QTest::mouseClick(mShapes[2], Qt::LeftButton);
    const QPointF centred = mask().centredPosition();
    EXPECT_EQ(mask().position(), centred);
    // The fraction is cut toward zero, not rounded: 12.75 moves the box by 12, and -7.5 below
    // moves it by -7, not -8.
    mX->setValue(12.75);
    EXPECT_EQ(mask().position().x(), centred.x() + 12.0);
    mY->setValue(-7.5);
    EXPECT_EQ(mask().position().y(), centred.y() - 7.0);
    mX->setValue(0);
    mPage.updateParamToModel();
    EXPECT_EQ(mX->value(), 0.0);
    // The refresh shows the number that was stored, -7, not the -7.5 that was typed.
    EXPECT_EQ(mY->value(), -7.0);
    // Written past the page in the model's own coordinates; the page has to take the centred
    // position off again to show 12.
    mask().setPositionX(static_cast<float>(centred.x()) + 12.0f);
    mPage.updateParamToModel();
    EXPECT_EQ(mX->value(), 12.0);

    mScale->setValue(0);
    EXPECT_EQ(mask().scale(), QPointF(0, 0));
    // The slider can't set uneven axes. The label then shows the x axis, 2 as 200%, and the next
    // slider move overwrites both axes with 1.5.
    mask().setScale(QPointF(2, 3));
    mPage.updateParamToModel();
    EXPECT_EQ(label(mScale), "200%");
    mScale->setValue(150);
    EXPECT_EQ(mask().scale(), QPointF(1.5, 1.5));
    mRotation->setValue(-45);
    EXPECT_EQ(mask().rotation(), -45);
}

TEST_F(AssetMaskPage, RefreshingAnInvertedMaskChecksTheBoxWithoutAWrite) {
    QTest::mouseClick(mShapes[1], Qt::LeftButton);
    // Set on the model directly, so the box is still unchecked when the refresh comes.
    mask().setInverted(true);
    QSignalSpy changes(&mPage, &ScrollSettingPanel::signal_ValueChangged);
    StandInCalls::clear();
    const QString engineBefore = engine();
    mPage.updateParamToModel();
    EXPECT_TRUE(mInvert->isChecked());
    // Checking the box from the refresh must not count as a user's change, or each refresh would
    // write to the engine and redraw.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(engine(), engineBefore);
    EXPECT_EQ(redraws(), 0);
    // The same box changed outside a refresh does write, and announces it once.
    mInvert->setChecked(false);
    EXPECT_FALSE(track().isMaskInverse());
    EXPECT_EQ(changes.count(), 1);
}
