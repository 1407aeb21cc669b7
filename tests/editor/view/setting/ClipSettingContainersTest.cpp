// The setting containers of the clips: tab bars over their pages, the
// pages' changes passed on once each, the pages refreshed in tab order.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "editor/model/AudioTrackItemModel.h"
#include "editor/view/AudioEditSettingPanel.h"
#include "editor/view/AudioSettingPanel.h"
#include "editor/view/LayerTopWidget.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/ImgButtonCateWidget.h"
#include "tests/editor/view/setting/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Searches the whole subtree of the icon selector. clickTab takes its index from this list, so it
// counts on the buttons coming in tab order.
QList<CImgButton*> tabsOf(LayerSettingPanel& container) {
    return container.topWidget()->iconSelector()->findChildren<CImgButton*>();
}

// The titles the container's tabs show.
QStringList tabTitles(LayerSettingPanel& container) {
    QStringList titles;
    for (CImgButton* tab : tabsOf(container)) {
        // A tab may hold several labels; those without text are skipped, so that the result can be
        // compared with the plain list of titles.
        for (QLabel* label : tab->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) titles << label->text();
        }
    }
    return titles;
}

// Clicks the tab's CLabel child, not the button itself. The index must be below the number of tabs
// and the tab must have such a label.
void clickTab(LayerSettingPanel& container, int index) {
    QTest::mouseClick(tabsOf(container).at(index)->findChild<CLabel*>(), Qt::LeftButton);
}

}  // namespace

using ClipSettingContainers = kytest::ClipKindsFixture;

TEST_F(ClipSettingContainers, TheAudioContainerHasOneEditTabAndPassesEachChangeOnOnce) {
    AudioSettingPanel container;
    EXPECT_EQ(tabTitles(container), QStringList({QString::fromUtf8("编辑")}));
    ASSERT_NE(container.editPage(), nullptr);
    EXPECT_EQ(container.editPage()->parentWidget(), &container);
    QSignalSpy changes(&container, &AudioSettingPanel::signal_ValueChangged);
    select(clip(TrackContentAudio));
    // Loading the selected clip's values into the page must not pass for a user's change.
    container.updateParamToModel();
    EXPECT_EQ(changes.count(), 0);
    QSlider* volume = kytest::slidersOf(*container.editPage()).at(0);
    EXPECT_EQ(volume->value(), 100);
    // One slider move gives one signal, and the model holds 40 by the time setValue has returned:
    // no event loop runs in between.
    volume->setValue(40);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(modelOf<AudioTrackItemModel>(TrackContentAudio).volume(), 40);
    clickTab(container, 0);
    // Index 3 lies past the single page, so the container stays on page 0. Neither this call nor
    // the click on the open tab adds to the one change counted.
    container.setCurrentPage(3);
    EXPECT_EQ(container.currentPage(), 0);
    EXPECT_EQ(changes.count(), 1);
}
