/*
 * Checks how the library column picks the panel it shows, from a click on the category bar or from
 * a page index set by code. The two are separate states: setting a page leaves the bar's tab
 * alone, and one special index falls back to the panel of that tab. The steps of the first test
 * build on each other, so their order matters. The second test only makes sure that the icons
 * exist in the resources.
 */
#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTest>

#include "editor/library/AssetPanel.h"
#include "editor/library/BackgroundPanel.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/library/EffectPanel.h"
#include "editor/library/FilterPanel.h"
#include "editor/library/StickerPanel.h"
#include "editor/library/TextPanel.h"
#include "editor/library/TransitionPanel.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/ImgButtonCateWidget.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// The cast gives null for a panel of another type and for an empty stack, so both read as not
// shown.
template <class Panel>
bool shows(const EachGroupWidget& host) {
    return dynamic_cast<Panel*>(host.stack()->currentWidget()) != nullptr;
}

}  // namespace

TEST(EachGroupWidget, TheCategoryBarAndThePageIndicesChooseTheLibraryPanels) {
    EachGroupWidget host;
    EXPECT_EQ(host.minimumWidth(), 550);
    EXPECT_EQ(host.maximumWidth(), 800);
    EXPECT_TRUE(shows<AssetPanel>(host));
    EXPECT_EQ(host.currentLibraryIndex(), 0);
    EXPECT_EQ(host.currentPageIndex(), 0);
    ASSERT_EQ(host.stack()->count(), 15);
    EXPECT_TRUE(dynamic_cast<TextPanel*>(host.stack()->widget(1)));
    EXPECT_TRUE(dynamic_cast<StickerPanel*>(host.stack()->widget(2)));
    EXPECT_TRUE(dynamic_cast<EffectPanel*>(host.stack()->widget(4)));
    EXPECT_TRUE(dynamic_cast<TransitionPanel*>(host.stack()->widget(5)));
    EXPECT_TRUE(dynamic_cast<BackgroundPanel*>(host.stack()->widget(6)));
    const QList<CImgButton*> tabs = host.categoryBar()->findChildren<CImgButton*>();
    // Stops the test here if tabs are missing, since tabs[3] is used below.
    ASSERT_EQ(tabs.size(), 7);
    for (const CImgButton* tab : tabs) EXPECT_EQ(tab->size(), QSize(100, 40));

    host.resize(700, 600);
    host.show();
    // The click lands on the label inside the tab, so it passes only if the child lets the tab
    // react.
    QTest::mouseClick(tabs[3]->findChild<CLabel*>(), Qt::LeftButton);
    EXPECT_TRUE(shows<FilterPanel>(host));
    EXPECT_EQ(host.currentLibraryIndex(), 3);
    host.setCurrentPanel(1);
    EXPECT_TRUE(shows<TextPanel>(host));
    EXPECT_EQ(host.currentLibraryIndex(), 3) << "the bar keeps its tab";
    // The stack's pages are 0 to 14, so 15 names none of them: it returns to the panel of the
    // checked tab, which is still 3, the filters.
    host.setCurrentPanel(15);
    EXPECT_TRUE(shows<FilterPanel>(host));
    // Indices outside the range leave the shown panel alone, yet are still reported as the current
    // page index.
    for (int index : {16, -1}) {
        host.setCurrentPanel(index);
        EXPECT_TRUE(shows<FilterPanel>(host)) << index;
        EXPECT_EQ(host.currentPageIndex(), index);
    }
    // With no tab checked, 15 has no panel to return to, so the stickers chosen by index 2 stay.
    host.categoryBar()->setCurrentCate(-1, false);
    host.setCurrentPanel(2);
    host.setCurrentPanel(15);
    EXPECT_TRUE(shows<StickerPanel>(host)) << "no tab checked keeps the panel";
}

TEST(EachGroupWidget, EveryIconOfTheColumnLoads) {
    QStringList icons;
    for (const char* name : {"asset", "text", "sticker", "filter", "effect", "transition", "background"})
        icons << QStringLiteral(":eachGroup/eachGroup/%1.png").arg(QLatin1String(name))
              << QStringLiteral(":eachGroup/eachGroup/%1_active.png").arg(QLatin1String(name));
    for (const char* name : {"all", "video", "music", "image", "filter", "edit"})
        icons << QStringLiteral(":/topIcons/topIcons/%1.png").arg(QLatin1String(name))
              << QStringLiteral(":/topIcons/topIcons/%1_active.png").arg(QLatin1String(name));
    icons << ":topIcons/topIcons/microphone.png"
          << ":topIcons/topIcons/upload.png"
          << ":playerIcons/playerIcons/add.png"
          << ":playerIcons/playerIcons/none.png"
          << ":playerIcons/playerIcons/music.png";
    // A pixmap from a missing or unreadable resource is null and raises no error, so each path is
    // tested and named on failure.
    for (const QString& icon : icons) EXPECT_FALSE(QPixmap(icon).isNull()) << icon.toStdString();
}
