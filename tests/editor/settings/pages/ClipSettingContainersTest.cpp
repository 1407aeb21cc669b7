// The setting containers of the clips: tab bars over their pages, the
// pages' changes passed on once each, the pages refreshed in tab order.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

#include "editor/model/AudioTrackItemModel.h"
#include "editor/panels/LayerTopWidget.h"
#include "editor/settings/AudioEditSettingPanel.h"
#include "editor/settings/AudioSettingPanel.h"
#include "editor/settings/EffectChangedSettingPanel.h"
#include "editor/settings/EffectEditSettingPanel.h"
#include "editor/settings/EffectSettingPanel.h"
#include "editor/settings/FilterChangedSettingPanel.h"
#include "editor/settings/FilterEditSettingPanel.h"
#include "editor/settings/FilterSettingPanel.h"
#include "editor/settings/StickerAnimationSettingPanel.h"
#include "editor/settings/StickerEditSettingPanel.h"
#include "editor/settings/StickerSettingPanel.h"
#include "editor/settings/TextAnimationSettingPanel.h"
#include "editor/settings/TextBubbleSettingPanel.h"
#include "editor/settings/TextEditSettingPanel.h"
#include "editor/settings/TextSettingPanel.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/ImgButtonCateWidget.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// The buttons come in widget-tree order, which the tests take as the tab order. Both the titles
// and the click indexes rest on it.
QList<CImgButton*> tabsOf(LayerSettingPanel& container) {
    return container.topWidget()->iconSelector()->findChildren<CImgButton*>();
}

// The titles the container's tabs show.
QStringList tabTitles(LayerSettingPanel& container) {
    QStringList titles;
    for (CImgButton* tab : tabsOf(container)) {
        for (QLabel* label : tab->findChildren<QLabel*>()) {
            // Labels without text are skipped, so a tab contributes just the words it shows.
            if (!label->text().isEmpty()) titles << label->text();
        }
    }
    return titles;
}

void clickTab(LayerSettingPanel& container, int index) {
    // The click lands on the label inside the tab, not on the tab button itself. The index must be
    // within the tabs, as the list's access is checked by an assertion at most.
    QTest::mouseClick(tabsOf(container).at(index)->findChild<CLabel*>(), Qt::LeftButton);
}

}  // namespace

using ClipSettingContainers = kytest::ClipKindsFixture;

TEST_F(ClipSettingContainers, TheAudioContainerHasOneEditTabAndPassesEachChangeOnOnce) {
    AudioSettingPanel container;
    EXPECT_EQ(tabTitles(container), QStringList({QString::fromUtf8("编辑")}));
    ASSERT_NE(container.editPage(), nullptr);
    EXPECT_EQ(container.editPage()->parentWidget(), &container);
    // The spy is in place before the clip is selected and read, so the zero below proves that
    // filling the controls is not passed on as a change.
    QSignalSpy changes(&container, &AudioSettingPanel::signal_ValueChangged);
    select(clip(TrackContentAudio));
    container.updateParamToModel();
    EXPECT_EQ(changes.count(), 0);
    QSlider* volume = kytest::slidersOf(*container.editPage()).at(0);
    EXPECT_EQ(volume->value(), 100) << "a new clip takes its row's volume";
    volume->setValue(40);
    EXPECT_EQ(changes.count(), 1);
    // The model holds the volume in percent, the same unit as the slider.
    EXPECT_EQ(modelOf<AudioTrackItemModel>(TrackContentAudio).volume(), 40);
    clickTab(container, 0);
    // Page 3 does not exist in a container of one page, and asking for it leaves page 0 current.
    // Neither this nor the click on the tab already shown counts as a change.
    container.setCurrentPage(3);
    EXPECT_EQ(container.currentPage(), 0);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ClipSettingContainers, EachContainerShowsItsTabsOverItsPagesAndPassesEveryPageChangeOnOnce) {
    // The fonts are declared before the text container, which is handed a plain pointer to their
    // table. Locals are destroyed in reverse order, so the table outlives the container.
    const kytest::PageFonts fonts;
    EffectSettingPanel effect;
    FilterSettingPanel filter;
    StickerSettingPanel sticker;
    TextSettingPanel text(nullptr, fonts.table());
    // Titles and pages are both listed in tab order, and the pages are compared as pointers, so a
    // swapped pair fails even when the titles are right.
    struct Expected {
        ClipSettingContainer* container;
        QStringList titles;
        std::vector<ScrollSettingPanel*> pages;
    };
    const auto utf8 = [](const char* text) { return QString::fromUtf8(text); };
    const Expected expected[] = {
        {&effect, {utf8("编辑"), utf8("更换特效")}, {effect.editPage(), effect.changePage()}},
        {&filter, {utf8("编辑"), utf8("更换滤镜")}, {filter.editPage(), filter.changePage()}},
        {&sticker, {utf8("编辑"), utf8("动画")}, {sticker.editPage(), sticker.animationPage()}},
        {&text,
         {utf8("编辑"), utf8("气泡"), utf8("动画")},
         {text.editPage(), text.bubblePage(), text.animationPage()}},
    };
    for (const Expected& each : expected) {
        ClipSettingContainer& container = *each.container;
        const std::string name = each.titles.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(tabTitles(container), each.titles) << name;
        EXPECT_EQ(container.pages(), each.pages) << name;
        EXPECT_EQ(container.currentPage(), 0) << name;
        // A fresh spy per container starts the count at 0, which lets the tab index predict it.
        QSignalSpy changes(&container, &ClipSettingContainer::signal_ValueChangged);
        for (int tab = 0; tab < static_cast<int>(each.pages.size()); ++tab) {
            ScrollSettingPanel* page = each.pages[tab];
            EXPECT_EQ(page->parentWidget(), &container) << name;
            clickTab(container, tab);
            EXPECT_EQ(container.currentPage(), tab) << name << " tab " << tab;
            for (ScrollSettingPanel* other : each.pages) {
                // The containers are not shown on screen, so plain visibility would be false for
                // every page. Visibility relative to the container tells which page its stack
                // would show.
                EXPECT_EQ(other->isVisibleTo(&container), other == page) << name << " tab " << tab;
            }
            // The signal is sent by hand to test the forwarding apart from the controls. After tab
            // 0 the count is 1 and after tab 1 it is 2; a doubled connection or a signal caused by
            // the tab click would push it higher.
            emit page->signal_ValueChangged();
            EXPECT_EQ(changes.count(), tab + 1) << name << " tab " << tab;
        }
    }
}

// The current tab belongs to the container and the opacity to the clip, so changing the selection
// must keep the first and reload the second.
TEST_F(ClipSettingContainers, TheChosenTabStaysWhenAnotherClipOfTheKindIsShown) {
    StickerSettingPanel container;
    TrackControllerItem* first = clip(TrackContentSticker);
    TrackControllerItem* second = addClip(TrackContentSticker, 0, 250);
    select(first);
    container.updateParamToModel();
    // Index 2 is the opacity, after scale and rotation.
    QSlider* opacity = kytest::slidersOf(*container.editPage()).at(2);
    opacity->setValue(55);
    clickTab(container, 1);

    select(second);
    container.updateParamToModel();
    EXPECT_EQ(container.currentPage(), 1);
    // The edit page is hidden behind tab 1 at this point and must be refreshed all the same. The
    // second clip still has its full opacity, as the 55 went to the first one alone.
    EXPECT_EQ(opacity->value(), 100);
    select(first);
    container.updateParamToModel();
    EXPECT_EQ(container.currentPage(), 1);
    // Showing the second clip must not have written its 100 into the first, which still gives 55.
    EXPECT_EQ(opacity->value(), 55);
}
