/*
 * Checks the contents and order of the preset lists: tiles that are not presets come first, then
 * the packages found beside the running binary. Two kinds of list are covered, model-based views
 * and lists with a widget in each row, and small helpers reduce both to the same record so that
 * they can be compared alike. The last test imports packages through a prepared folder prompt and
 * checks that they follow the presets without any recorded player call.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "editor/library/EffectPanel.h"
#include "editor/library/FilterPanel.h"
#include "editor/library/StickerPanel.h"
#include "editor/library/TextPanel.h"
#include "editor/library/TransitionPanel.h"
#include "editor/panels/EffectList.h"
#include "editor/panels/FilterList.h"
#include "editor/panels/StickerList.h"
#include "editor/panels/TextList.h"
#include "editor/panels/TransitionList.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/ListWidgetItem.h"
#include "tests/editor/widgets/FolderPrompt.h"
#include "tests/editor/widgets/WidgetFixtures.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/editor/StandInCalls.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

struct Row {
    int kind;
    QString path;
    QString name;
};

// Takes the row's data from the model, so the row need not be scrolled into view.
Row rowOf(const DragListView* list, int row) {
    const AssetItemData item = list->itemData(list->model()->index(row, 0));
    return {item.kind, item.path, item.fileName};
}

// A row without a tile widget gives kind -1 and empty texts, so a comparison fails with a readable
// value and no null pointer is followed.
Row tileOf(const ListWidget* list, int row) {
    const auto* tile = qobject_cast<ListWidgetItem*>(list->itemWidget(list->item(row)));
    if (!tile) return {-1, {}, {}};
    return {tile->itemData().kind, tile->path(), tile->itemData().fileName};
}

// The pattern must begin with a slash, as it is appended directly to the binary's folder.
QString asset(const char* pattern) {
    return QCoreApplication::applicationDirPath() + QLatin1String(pattern);
}

}  // namespace

TEST(PresetPanels, TextAndStickerListsHoldTheAddTileThenTheirPresetsInOrder) {
    TextPanel text;
    // The add tile, the default text and 18 presets. Preset n stands in row n + 1, so qipao10 is
    // in row 11; a plain text sort would have put it right after qipao1, in row 3.
    ASSERT_EQ(text.list()->model()->rowCount(), 20);
    EXPECT_EQ(rowOf(text.list(), 0).name, QString::fromUtf8("添加素材"));
    EXPECT_EQ(rowOf(text.list(), 1).name, QString::fromUtf8("默认文字"));
    EXPECT_EQ(rowOf(text.list(), 1).kind, 3);
    EXPECT_EQ(rowOf(text.list(), 2).path, asset("/EditAsset/text/qipao1"));
    EXPECT_EQ(rowOf(text.list(), 11).path, asset("/EditAsset/text/qipao10"));
    EXPECT_EQ(rowOf(text.list(), 19).kind, 3);

    StickerPanel stickers;
    // Here only the add tile comes first, so preset n stands in row n: 16 presets make 17 rows.
    ASSERT_EQ(stickers.list()->model()->rowCount(), 17);
    EXPECT_EQ(rowOf(stickers.list(), 1).path, asset("/EditAsset/sticker/tz1"));
    EXPECT_EQ(rowOf(stickers.list(), 16).path, asset("/EditAsset/sticker/tz16"));
    EXPECT_EQ(rowOf(stickers.list(), 16).kind, 7);
}

TEST(PresetPanels, FilterEffectAndTransitionListsAndTheirTiles) {
    FilterPanel filters;
    ASSERT_EQ(filters.list()->model()->rowCount(), 10);
    EXPECT_EQ(rowOf(filters.list(), 1).path, asset("/EditAsset/filter/f1"));
    EXPECT_EQ(rowOf(filters.list(), 9).path, asset("/EditAsset/filter/f9"));
    EXPECT_EQ(rowOf(filters.list(), 9).kind, 4);

    EffectPanel effects;
    TransitionPanel transitions;
    // Each count includes the add tile, so 12 rows hold 11 effects and the last row is v11.
    const struct {
        ListWidget* list;
        int count, kind;
        QString last;
    } cases[] = {{effects.list(), 12, 5, asset("/EditAsset/videoEffect/v11")},
                 {transitions.list(), 6, 6, asset("/EditAsset/videoTransition/tr5")}};
    for (const auto& c : cases) {
        ASSERT_EQ(c.list->count(), c.count);
        const auto* add = qobject_cast<ListWidgetItem*>(c.list->itemWidget(c.list->item(0)));
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->picturePath(), QStringLiteral(":playerIcons/playerIcons/add.png"));
        const Row last = tileOf(c.list, c.count - 1);
        EXPECT_EQ(last.kind, c.kind);
        EXPECT_EQ(last.path, c.last);
        // Starts at 1 because row 0 is the add tile, whose size is not checked here.
        for (int row = 1; row < c.count; ++row) EXPECT_EQ(c.list->item(row)->sizeHint(), QSize(79, 150));
    }
    // v10 in row 10 shows the effects ordered by number, not by text.
    EXPECT_EQ(tileOf(effects.list(), 10).path, asset("/EditAsset/videoEffect/v10"));
}

TEST(PresetPanels, ChosenFilterPackagesFollowThePresetsInNameOrder) {
    // The package b is written before a, so finding a first below shows a sort by name and not the
    // order of creation.
    kytest::TempDir dir;
    // Engine filter packages (mod type 2).
    for (const char* name : {"b", "a"})
        dir.write(std::string("two/") + name + "/config.json", kytest::packageConfigJson(2));
    kytest::FolderPrompt prompt;
    // The answer is the parent folder, not a package: the import has to find the two packages
    // inside it.
    prompt.answer = QStringList{kytest::qtPath(dir.file("two"))};
    FilterPanel filters;
    // Cleared after the panel is built, so the empty record at the end covers just the import and
    // the click on a preset.
    StandInCalls::clear();
    const QRect addTile = filters.list()->visualRect(filters.list()->model()->index(0, 0));
    QTest::mouseClick(filters.list()->viewport(), Qt::LeftButton, {}, addTile.center());
    EXPECT_EQ(prompt.asked, 1);
    // The ten rows of the untouched list and the two packages found.
    ASSERT_EQ(filters.list()->model()->rowCount(), 12);
    EXPECT_EQ(rowOf(filters.list(), 10).path, kytest::qtPath(dir.file("two/a")));
    EXPECT_EQ(rowOf(filters.list(), 11).path, kytest::qtPath(dir.file("two/b")));
    EXPECT_EQ(rowOf(filters.list(), 11).kind, 4);

    // Clicking a preset only selects it.
    const QRect preset = filters.list()->visualRect(filters.list()->model()->index(3, 0));
    QTest::mouseClick(filters.list()->viewport(), Qt::LeftButton, {}, preset.center());
    EXPECT_EQ(filters.list()->currentIndex().row(), 3);
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_TRUE(StandInCalls::all().isEmpty()) << StandInCalls::all().join(' ').toStdString();
}
