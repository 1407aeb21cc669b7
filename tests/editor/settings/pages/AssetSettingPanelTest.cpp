// The media clip's setting panel: its seven tabs over their pages, the
// canvas editor chosen by the tab, the pages' changes passed on once each
// and one refresh reaching every page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ItemMaskModel.h"
#include "editor/panels/LayerTopWidget.h"
#include "editor/settings/AssetAnimationSettingPanel.h"
#include "editor/settings/AssetColorSettingPanel.h"
#include "editor/settings/AssetEditSettingPanel.h"
#include "editor/settings/AssetEffectSettingPanel.h"
#include "editor/settings/AssetFilterSettingPanel.h"
#include "editor/settings/AssetGeneralSpeedWidget.h"
#include "editor/settings/AssetMaskSettingPanel.h"
#include "editor/settings/AssetSettingPanel.h"
#include "editor/settings/AssetSpeedSettingPanel.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/ImgButtonCateWidget.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

// Turns frames into the pointer's x position: frame 20 lies at 80, frame 249 at 996.
constexpr int kPixelsPerFrame = 4;

// The order of this list matters: clickTab takes a page number as the index into it.
QList<CImgButton*> tabsOf(LayerSettingPanel& panel) {
    return panel.topWidget()->iconSelector()->findChildren<CImgButton*>();
}

QStringList tabTitles(LayerSettingPanel& panel) {
    QStringList titles;
    for (CImgButton* tab : tabsOf(panel)) {
        for (QLabel* label : tab->findChildren<QLabel*>()) {
            // Labels without text are left out, so that only the titles remain to be compared.
            if (!label->text().isEmpty()) titles << label->text();
        }
    }
    return titles;
}

void clickTab(LayerSettingPanel& panel, int index) {
    // The click goes to the label inside the tab, not to the tab button itself.
    QTest::mouseClick(tabsOf(panel).at(index)->findChild<CLabel*>(), Qt::LeftButton);
}

}  // namespace

// The panel is a member and so is built before SetUp selects the clip; the tests thus also rely on
// it finding the selection later, when a tab is clicked or a value changes.
class AssetSettingPanelTest : public kytest::ClipKindsFixture {
protected:
    void SetUp() override {
        kytest::ClipKindsFixture::SetUp();
        if (IsSkipped()) return;
        mMedia = &modelOf<AssetTrackItemModel>(TrackContentMedia);
        select(clip(TrackContentMedia));
    }
    // The time pointer on a frame of the timeline (the media clip covers
    // frames 0 to 249).
    void pointerAt(int frame) {
        // Places the pointer on the frame's left edge.
        TrackControllerManager::instance()->setTimePointerX(frame * kPixelsPerFrame);
    }

    AssetSettingPanel mPanel;
    AssetTrackItemModel* mMedia = nullptr;
};

TEST_F(AssetSettingPanelTest, SevenTabsOverTheirPagesTheEditPageFirst) {
    // Compares titles and order at once; a missing, extra or moved tab fails it.
    EXPECT_EQ(tabTitles(mPanel), QString::fromUtf8("编辑 滤镜 动画 特效 色彩 遮罩 变速").split(' '));
    EXPECT_EQ(mPanel.topWidget()->iconSelector()->currentCate(), 0);
    EXPECT_EQ(mPanel.currentPage(), AssetSettingPanel::EditPage);
    const QList<QWidget*> pages{mPanel.editPage(),   mPanel.filterPage(), mPanel.animationPage(),
                                mPanel.effectPage(), mPanel.colorPage(),  mPanel.maskPage(),
                                mPanel.speedPage()};
    // Relies on the Page values running from 0 in the same order as the list above.
    for (int index = 0; index < AssetSettingPanel::PageCount; ++index) {
        EXPECT_EQ(mPanel.page(AssetSettingPanel::Page(index)), pages[index]) << index;
        EXPECT_EQ(pages[index]->parentWidget(), &mPanel) << index;
    }
    // PageCount is one past the last page and gives null.
    EXPECT_EQ(mPanel.page(AssetSettingPanel::PageCount), nullptr);
}

TEST_F(AssetSettingPanelTest, TheMaskTabShowsTheMaskEditorOnlyForAMaskedClip) {
    pointerAt(20);
    // Taken after the pointer is placed, so the comparison shows only what the tab click does.
    const QString before = canvasState();
    clickTab(mPanel, AssetSettingPanel::MaskPage);
    EXPECT_EQ(mPanel.currentPage(), AssetSettingPanel::MaskPage);
    EXPECT_EQ(canvasState(), before) << "an unmasked clip leaves the canvas as it was";

    mMedia->maskModel()->setMaskType(2);
    // Leaves the mask page first, so that the second click on its tab is a real change of page,
    // now with a mask on the clip.
    clickTab(mPanel, AssetSettingPanel::EditPage);
    clickTab(mPanel, AssetSettingPanel::MaskPage);
    EXPECT_EQ(canvasClip(2), mMedia);
}

// The frames lie on both sides of the clip's end: 20 and 249 are inside, 251 and 300 outside. Both
// outcomes are tried with two different tabs.
TEST_F(AssetSettingPanelTest, OtherTabsShowTheTransformFrameOnlyWhileThePointerIsInsideTheClip) {
    struct Case {
        int tab;
        int frame;
        bool frameShown;
    };
    for (const Case& c :
         {Case{AssetSettingPanel::SpeedPage, 300, false}, Case{AssetSettingPanel::ColorPage, 20, true},
          Case{AssetSettingPanel::EditPage, 249, true}, Case{AssetSettingPanel::FilterPage, 251, false}}) {
        // The pointer must stand in place before the tab click, since the click decides from it
        // whether the frame is shown.
        pointerAt(c.frame);
        // The canvas starts from what the tab must change.
        if (c.frameShown) {
            // Where the frame is expected, the canvas starts empty; in the other cases it starts
            // with the mask editor open. A tab that did nothing would therefore fail either way.
            canvas().clearEditorObject();
        } else {
            canvas().showMaskEditor(mMedia);
        }
        clickTab(mPanel, c.tab);
        EXPECT_EQ(mPanel.currentPage(), c.tab);
        // Mode 1 is the transform frame and 0 is no editor.
        EXPECT_EQ(canvas().editMode(), c.frameShown ? 1 : 0) << c.tab;
        EXPECT_EQ(canvasClip(1), c.frameShown ? mMedia : nullptr) << c.tab;
    }
}

TEST_F(AssetSettingPanelTest, WithoutASelectedMediaClipOnlyThePageChanges) {
    // The clip has a mask and the pointer is inside it, so the selection is the only thing left
    // that can keep the canvas unchanged.
    mMedia->maskModel()->setMaskType(1);
    pointerAt(20);
    for (int kind : {0, int(TrackContentSticker)}) {
        selectKind(kind);
        const QString before = canvasState();
        for (int tab : {AssetSettingPanel::MaskPage, AssetSettingPanel::AnimationPage}) {
            clickTab(mPanel, tab);
            EXPECT_EQ(mPanel.currentPage(), tab) << kind;
        }
        // Asking for the update directly must be as harmless to the canvas as the tab clicks.
        mPanel.updateCanvasEditor();
        EXPECT_EQ(canvasState(), before) << kind;
    }
    // A page number out of range is ignored, and the page of the last click stays.
    mPanel.setCurrentPage(AssetSettingPanel::PageCount);
    EXPECT_EQ(mPanel.currentPage(), AssetSettingPanel::AnimationPage);
}

TEST_F(AssetSettingPanelTest, EachPageChangeGivesOnePanelSignal) {
    QSignalSpy changes(&mPanel, &AssetSettingPanel::signal_ValueChangged);
    // The slider counts in percent, so 55 is an opacity of 0.55.
    kytest::slidersOf(*mPanel.editPage()).at(2)->setValue(55);
    EXPECT_FLOAT_EQ(mMedia->opacity(), 0.55f);
    EXPECT_EQ(changes.count(), 1);
    // Row 8 is the hue, the last slider of the colour page.
    kytest::slidersOf(*mPanel.colorPage()).at(8)->setValue(40);
    EXPECT_EQ(changes.count(), 2);
    mPanel.maskPage()->findChild<QCheckBox*>()->setChecked(true);
    EXPECT_EQ(changes.count(), 3);
    kytest::slidersOf(*mPanel.filterPage()).at(0)->setValue(40);
    EXPECT_EQ(changes.count(), 4);
    // The speed page redraws on its own and passes nothing on.
    mPanel.speedPage()->generalSpeedPage()->speedSlider()->setValue(20);
    EXPECT_FLOAT_EQ(mMedia->speed(), 2.0f);
    EXPECT_EQ(changes.count(), 4);
}

TEST_F(AssetSettingPanelTest, ARefreshReachesEveryPageTheHiddenOnesToo) {
    clickTab(mPanel, AssetSettingPanel::MaskPage);
    // The values are written straight to the model while the mask page is showing, so the other
    // pages have to be refreshed while hidden.
    mMedia->setOpacity(0.3f);
    mMedia->setColorValue(0, 150);
    mMedia->maskModel()->setMaskType(1);
    mMedia->maskModel()->setInverted(true);
    mMedia->setFilter(mPackages.filter());
    mMedia->setFilterIntensity(40);
    mMedia->setSpeed(2.57f);
    // Attached after the writes, so it records only signals that come from the refresh itself.
    QSignalSpy changes(&mPanel, &AssetSettingPanel::signal_ValueChangged);
    mPanel.updateParamToModel();
    EXPECT_EQ(kytest::slidersOf(*mPanel.editPage()).at(2)->value(), 30);
    // The 150 set above lies beyond the slider's range, so the slider stops at its maximum of 99.
    EXPECT_EQ(kytest::slidersOf(*mPanel.colorPage()).at(0)->value(), 99);
    EXPECT_TRUE(mPanel.maskPage()->findChild<QCheckBox*>()->isChecked());
    EXPECT_EQ(kytest::slidersOf(*mPanel.filterPage()).at(0)->value(), 40);
    // 2.57 is 25.7 tenths and shows as 25: the rest is dropped, not rounded up to 26.
    EXPECT_EQ(mPanel.speedPage()->generalSpeedPage()->speedSlider()->value(), 25);
    // Moving the controls to the model's values must stay silent, and the refresh must not switch
    // the page either.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(mPanel.currentPage(), AssetSettingPanel::MaskPage);
}
