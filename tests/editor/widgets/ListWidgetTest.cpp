#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QSignalSpy>
#include <QTest>

#include "editor/widgets/DragData.h"
#include "editor/widgets/ListWidget.h"
#include "editor/widgets/ListWidgetItem.h"
#include "tests/editor/widgets/FolderPrompt.h"
#include "tests/editor/widgets/WidgetFixtures.h"
#include "tests/support/MotionPackages.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::packageFolder;
using kytest::qtPath;

namespace {

class IconListTest : public ::testing::Test {
protected:
    // QDrag::exec would block in its own event loop until a drop, so the handler notes the
    // payload's kind and returns at once. A drag whose mime data is not DragData is noted as -1
    // and so cannot pass for a tile's kind.
    void SetUp() override {
        list.resize(400, 400);
        list.setDragExec([this](QDrag& drag) {
            const auto* payload = dynamic_cast<const DragData*>(drag.mimeData());
            dragged.append(payload ? payload->kind : -1);
            return Qt::MoveAction;
        });
    }

    // A failed ASSERT leaves only this helper; the calling test goes on.
    void showList() {
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    ListWidgetItem* tile(int row) { return qobject_cast<ListWidgetItem*>(list.itemWidget(list.item(row))); }
    // Relies on the order of the tile's child labels: the first is the picture and the last is the
    // caption, which the tests read with last().
    QLabel* picture(int row) { return tile(row)->findChildren<QLabel*>().first(); }
    // The rectangle is in viewport coordinates, so the events built from it go to list.viewport()
    // and not to the list.
    QPoint centre(int row) { return list.visualItemRect(list.item(row)).center(); }
    void click(int row) { QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre(row)); }
    // The move is only 2 + 1 = 3 pixels long, below Qt's default start distance of 10, so the drag
    // expected from it must not wait for that distance. The release ends the press, so that one
    // call leaves no button down for the next.
    void pressAndMove(int row) {
        const QPoint at = centre(row);
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &press);
        QMouseEvent move(QEvent::MouseMove, at + QPoint(2, 1), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &release);
    }

    // Members are destroyed in reverse order, so the list and any movie it is playing go before
    // the folder that holds their files.
    kytest::TempDir dir;
    ListWidget list;
    QList<int> dragged;
    kytest::FolderPrompt prompt;
};

}  // namespace

TEST_F(IconListTest, TilesTakeTheSizesGivenBeforeThem) {
    list.addItem(packageFolder(dir, "v1", "", {".png"}), 5);
    // The new size applies to later tiles only. Tile 0 keeps its 90 x 90 picture in a 100 x 100
    // cell, while tile 1 gets 67 x 120 in a cell 12 wider and 30 higher, 79 x 150.
    list.setItemSize(QSize(67, 120));
    list.addItem(packageFolder(dir, "v2", "", {".png"}), 5);
    EXPECT_EQ(list.item(0)->sizeHint(), QSize(100, 100));
    EXPECT_EQ(picture(0)->size(), QSize(90, 90));
    EXPECT_EQ(list.item(1)->sizeHint(), QSize(79, 150));
    EXPECT_EQ(picture(1)->size(), QSize(67, 120));
}

TEST_F(IconListTest, APackageShowsItsPngBeforeItsGifAndAPictureFileIsSmall) {
    list.addItem(packageFolder(dir, "both", "", {".png", ".gif"}), 0);
    list.addItem(packageFolder(dir, "gif", "", {".gif"}), 0);
    list.addItem(packageFolder(dir, "none", ""), 0);
    list.addItem(kytest::widgetFixture("widgets_1080p.png"), 0);

    EXPECT_TRUE(tile(0)->picturePath().endsWith(QStringLiteral("/both/both.png")));
    EXPECT_TRUE(tile(1)->picturePath().endsWith(QStringLiteral("/gif/gif.gif")));
    ASSERT_NE(picture(1)->movie(), nullptr);
    EXPECT_EQ(picture(1)->movie()->state(), QMovie::Running);
    // Without any picture the path is still formed from the folder's name, just with no suffix.
    EXPECT_TRUE(tile(2)->picturePath().endsWith(QStringLiteral("/none/none")));
    EXPECT_EQ(tile(0)->path(), qtPath(dir.file("both")));
    EXPECT_EQ(tile(0)->findChildren<QLabel*>().last()->text(), QStringLiteral("both"));

    // A plain picture file is not a package: its path stays empty and only picturePath names the
    // file.
    EXPECT_TRUE(tile(3)->path().isEmpty());
    EXPECT_EQ(tile(3)->picturePath(), kytest::widgetFixture("widgets_1080p.png"));
    EXPECT_EQ(picture(3)->pixmap(Qt::ReturnByValue).size(), QSize(24, 24));
    EXPECT_EQ(tile(3)->findChildren<QLabel*>().last()->text(), QStringLiteral("widgets_1080p.png"));
}

TEST_F(IconListTest, TheSpecialTilesComeOnceAndReportNoPath) {
    list.addNoneItem();
    list.addNoneItem();
    list.addAddItem(4);
    list.addAddItem(7);
    list.addItem(packageFolder(dir, "tr", "", {".png"}), 6);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(tile(0)->findChildren<QLabel*>().last()->text(), QString::fromUtf8("无"));
    EXPECT_EQ(tile(1)->findChildren<QLabel*>().last()->text(), QString::fromUtf8("添加素材"));
    showList();

    QSignalSpy clicks(&list, &ListWidget::signal_clicked);
    click(0);
    ASSERT_EQ(clicks.count(), 1);
    // takeFirst empties the spy, so each later count covers one click only. The comparison holds
    // for a null and for an empty string alike.
    EXPECT_EQ(clicks.takeFirst().first().toString(), QString());
    click(2);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.takeFirst().first().toString(), qtPath(dir.file("tr")));
    click(1);
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_TRUE(clicks.isEmpty()) << "the add tile reports no click";
}

TEST_F(IconListTest, ImportedPackagesBecomeTilesWithTheKindOfTheAddTile) {
    const QString first = qtPath(kytest::writePackage(dir, "imports/tr1", kytest::TransitionPackage{}));
    const QString second = qtPath(kytest::writePackage(dir, "imports/tr2", kytest::TransitionPackage{}));
    // The answer is the parent folder, so the import has to find both packages beneath it.
    prompt.answer = QStringList{qtPath(dir.file("imports"))};
    list.addAddItem(4);
    QSignalSpy imports(&list, &ListWidget::signal_addAssetFiles);
    list.addAssetFolders();
    ASSERT_EQ(imports.count(), 1);
    EXPECT_EQ(imports.first().first().toStringList(), QStringList({first, second}));
    ASSERT_EQ(list.count(), 3);
    for (int row : {1, 2}) {
        // The add tile was made with 4, yet the tiles it brings in carry kind 6.
        EXPECT_EQ(tile(row)->itemData().kind, 6);
        EXPECT_EQ(tile(row)->itemData().durationFrames, 125);
    }
    EXPECT_EQ(tile(1)->path(), first);

    ListWidget animations;
    animations.addAddItem(7);
    // The prompt still gives the same folder, but a list whose add tile has kind 7 takes neither
    // package and keeps its single tile.
    animations.addAssetFolders();
    EXPECT_EQ(animations.count(), 1) << "transitions are no animations";
    // An empty answer acts as a cancelled prompt: the spy on the first list stays at its one
    // import.
    prompt.answer.clear();
    list.addAssetFolders();
    EXPECT_EQ(imports.count(), 1) << "cancelled";
}

TEST_F(IconListTest, OnlyAnEnabledListDragsAndNeverItsSpecialTiles) {
    list.addNoneItem();
    list.addItem(packageFolder(dir, "tr", "", {".png"}), 6);
    list.addAddItem(4);
    showList();
    pressAndMove(1);
    EXPECT_TRUE(dragged.isEmpty()) << "dragging is off by default";
    list.setItemDragEnabled(true);
    // Rows 0 and 2 are the special tiles. Nothing clears dragged in this test, so the final {6}
    // also shows that none of the earlier attempts started a drag.
    pressAndMove(0);
    pressAndMove(2);
    EXPECT_TRUE(dragged.isEmpty());
    pressAndMove(1);
    EXPECT_EQ(dragged, QList<int>({6}));
}
