// The preset pages: the library's filters, video effects and bubbles as
// rows or tiles whose click gives the selected clip that package.
#include <gtest/gtest.h>

#include <memory>

#include <QSignalSpy>

#include "editor/helper/TrackContentType.h"
#include "editor/panels/FilterList.h"
#include "editor/panels/TextList.h"
#include "editor/settings/AssetEffectSettingPanel.h"
#include "editor/settings/AssetFilterSettingPanel.h"
#include "editor/settings/EffectChangedSettingPanel.h"
#include "editor/settings/FilterChangedSettingPanel.h"
#include "editor/settings/TextBubbleSettingPanel.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;

// The tests compare the engine's text dump before and after a click, so a write is proved by a
// changed line and not by what a control happens to show.
class PresetPages : public kytest::ClipKindsFixture {
protected:
    // The engine's lines that begin with the prefix.
    QStringList lines(const QString& prefix) {
        QStringList out;
        // The dump has one entry per line, and its order is kept, so index 0 of a result is the
        // first matching entry and the size is the number of packages in use.
        for (const QString& line : engine().split(QLatin1Char('\n'))) {
            if (line.startsWith(prefix)) out << line;
        }
        return out;
    }
    QStringList filters() { return lines(QStringLiteral("filter ")); }
    QStringList videoEffects() { return lines(QStringLiteral("video effect ")); }
    // Reads the package path from the row's stored item data instead of its visible name. An empty
    // path marks a row that has no package.
    static QString rowPath(DragListView& list, int row) {
        return list.itemData(list.model()->index(row, 0)).path;
    }

    // The redraws one action gave.
    template <class Action>
    int redrawsOf(Action action) {
        // The call log is shared and keeps growing, so it is emptied first and the count covers
        // this one action. Calls recorded earlier are lost, so a test must not rely on them
        // afterwards.
        kytest::StandInCalls::clear();
        action();
        return redraws();
    }
};

TEST_F(PresetPages, TheMediaFilterPageSetsRemovesAndWeighsTheClipsFilter) {
    AssetFilterSettingPanel page;
    redrawOnChange(page);
    FilterList& list = *page.filterList();
    // Row 0 is the entry for no filter and rows 1 to 9 hold f1 to f9, so on this page the row
    // number is also the filter's number.
    ASSERT_EQ(list.model()->rowCount(), 10);
    EXPECT_EQ(list.itemData(list.model()->index(0, 0)).fileName, QString::fromUtf8("无"));
    EXPECT_TRUE(rowPath(list, 9).endsWith(QStringLiteral("/EditAsset/filter/f9")));
    QSlider* strength = kytest::slidersOf(page).at(0);
    EXPECT_EQ(strength->maximum(), 100);
    // The page acts on the selected clip, so the selection has to come before the first click.
    select(clip(TrackContentMedia));

    EXPECT_EQ(redrawsOf([&] { kytest::clickRow(list, 1); }), 1);
    ASSERT_EQ(filters().size(), 1);
    // The match runs on into the word after the number, so an alpha such as 1.5 or 10 does not
    // pass for 1.
    EXPECT_TRUE(filters()[0].contains(QStringLiteral(" alpha 1 from ")));
    EXPECT_TRUE(filters()[0].endsWith(QStringLiteral("/EditAsset/filter/f1")));
    // The click itself leaves the slider alone. The refresh reads the filter's alpha back, and 1
    // becomes 100 on the slider's scale.
    page.updateParamToModel();
    EXPECT_EQ(strength->value(), 100);
    // A release below the rows carries no preset.
    const QString withFilter = engine();
    EXPECT_EQ(redrawsOf([&] { kytest::clickRow(list, 99); }), 0);
    EXPECT_EQ(engine(), withFilter);
    // The slider counts in hundredths, so 40 is written as alpha 0.4. Reading with value(0) gives
    // an empty string when no filter is left, which makes the check fail instead of indexing past
    // the end.
    strength->setValue(40);
    EXPECT_TRUE(filters().value(0).contains(QStringLiteral(" alpha 0.4000")))
        << filters().value(0).toStdString();

    // The same filter again starts anew at full strength; the slider waits
    // for the next refresh.
    kytest::clickRow(list, 1);
    EXPECT_TRUE(filters().value(0).contains(QStringLiteral(" alpha 1 from ")));
    EXPECT_EQ(strength->value(), 40);

    // Row 0 takes the filter off: its line leaves the dump, which still needs one redraw, and the
    // slider again stays at 40 until a refresh.
    EXPECT_EQ(redrawsOf([&] { kytest::clickRow(list, 0); }), 1);
    EXPECT_TRUE(filters().isEmpty());
    EXPECT_EQ(strength->value(), 40);
    const QString before = engine();
    // Without a filter there is nothing to weigh. Moving the slider still causes its one redraw,
    // but the engine's state stays the same.
    EXPECT_EQ(redrawsOf([&] { strength->setValue(30); }), 1);
    EXPECT_EQ(engine(), before);
    page.updateParamToModel();
    // A clip without a filter reads as full strength, so the 30 set above is not remembered.
    EXPECT_EQ(strength->value(), 100);
}

TEST_F(PresetPages, TheMediaEffectPageKeepsTheEffectTheClipHas) {
    AssetEffectSettingPanel page;
    redrawOnChange(page);
    ListWidget& list = *page.presetList();
    // Tile 0 takes the effect off, tile 1 is the add tile and tiles 2 to 12 hold v1 to v11. The
    // effect's number is therefore the tile's number less one: tile 12 holds v11.
    ASSERT_EQ(list.count(), 13);
    EXPECT_TRUE(kytest::isAddTile(list, 1));
    EXPECT_TRUE(kytest::tileOf(list, 2)->path().endsWith(QStringLiteral("/EditAsset/videoEffect/v1")));
    EXPECT_TRUE(kytest::tileOf(list, 12)->path().endsWith(QStringLiteral("/EditAsset/videoEffect/v11")));
    EXPECT_EQ(list.item(2)->sizeHint(), QSize(79, 150));
    select(clip(TrackContentMedia));

    kytest::clickTile(list, 2);
    ASSERT_EQ(videoEffects().size(), 1);
    const QString first = videoEffects()[0];
    // Here the page differs from the filter page: choosing the same effect again leaves the
    // engine's line exactly as it was, though it still redraws once.
    EXPECT_EQ(redrawsOf([&] { kytest::clickTile(list, 2); }), 1);
    EXPECT_EQ(videoEffects(), QStringList{first});
    kytest::clickTile(list, 3);
    // Another effect takes the place of the first instead of being stacked on it, hence still one
    // line but a different one.
    ASSERT_EQ(videoEffects().size(), 1);
    EXPECT_NE(videoEffects()[0], first);
    kytest::clickTile(list, 0);
    EXPECT_TRUE(videoEffects().isEmpty());
}

TEST_F(PresetPages, TheBubblePageGivesAndTakesTheTextClipsBubble) {
    TextBubbleSettingPanel page;
    redrawOnChange(page);
    TextList& list = *page.bubbleList();
    // Row 0 has an empty path and stands for no bubble. Row 10 holds qipao10, so the numbers run
    // level with the rows, as in the media filter list.
    ASSERT_EQ(list.model()->rowCount(), 19);
    EXPECT_TRUE(rowPath(list, 0).isEmpty());
    EXPECT_TRUE(rowPath(list, 10).endsWith(QStringLiteral("/EditAsset/text/qipao10")));
    select(clip(TrackContentText));

    EXPECT_EQ(redrawsOf([&] { kytest::clickRow(list, 1); }), 1);
    // The bubble's path closes the text clip's size line. Matching the end of the line keeps
    // qipao1 from being mistaken for qipao10.
    EXPECT_TRUE(lines(QStringLiteral("size ")).value(0).endsWith(QStringLiteral("/EditAsset/text/qipao1")));
    EXPECT_EQ(redrawsOf([&] { kytest::clickRow(list, 0); }), 1);
    // With the bubble gone the line keeps its bubble key with nothing behind it, so the trailing
    // space is part of what is matched.
    EXPECT_TRUE(lines(QStringLiteral("size ")).value(0).endsWith(QStringLiteral(" bubble ")));
}

TEST_F(PresetPages, TheCoveringClipsPagesSwapThePackageOnEveryCoveredClip) {
    // Two media clips are needed, since with a single one a swap that stopped after the first
    // covered clip would go unnoticed.
    clip(TrackContentMedia);
    addClip(TrackContentMedia, 0, 250);
    FilterChangedSettingPanel filterPage;
    EffectChangedSettingPanel effectPage;
    FilterList& filterList = *filterPage.filterList();
    ListWidget& effectList = *effectPage.presetList();
    // Neither page can take the package off.
    ASSERT_EQ(filterList.model()->rowCount(), 9);
    // With no row for "none" the numbers shift by one against the media page: row 0 is f1, so the
    // click on row 1 below gives f2. The effect tiles begin at v1 in the same way.
    EXPECT_TRUE(rowPath(filterList, 0).endsWith(QStringLiteral("/EditAsset/filter/f1")));
    ASSERT_EQ(effectList.count(), 11);
    EXPECT_TRUE(kytest::tileOf(effectList, 0)->path().endsWith(QStringLiteral("/EditAsset/videoEffect/v1")));

    select(clip(TrackContentFilter));
    // The one filter clip shows up as two filter lines, one for each media clip it covers. The
    // loop below depends on this, as it would pass without checking anything on an empty list.
    ASSERT_EQ(filters().size(), 2);
    // No redraw hook is set up in this test. The page's own signal is counted instead, and it
    // comes once per click although two clips change.
    QSignalSpy filterChanges(&filterPage, &ScrollSettingPanel::signal_ValueChangged);
    kytest::clickRow(filterList, 1);
    EXPECT_EQ(filterChanges.count(), 1);
    ASSERT_EQ(filters().size(), 2);
    for (const QString& filter : filters())
        EXPECT_TRUE(filter.endsWith(QStringLiteral("/EditAsset/filter/f2")));

    select(clip(TrackContentEffect));
    const QStringList before = videoEffects();
    ASSERT_EQ(before.size(), 2);
    QSignalSpy effectChanges(&effectPage, &ScrollSettingPanel::signal_ValueChangged);
    kytest::clickTile(effectList, 1);
    EXPECT_EQ(effectChanges.count(), 1);
    const QStringList after = videoEffects();
    ASSERT_EQ(after.size(), 2);
    // Both entries are compared with their own earlier line, so the test fails if either covered
    // clip keeps its old effect.
    EXPECT_NE(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
}
