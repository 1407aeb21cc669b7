/*
 * Drives a list view with mouse and drag events sent to its viewport, and watches what it signals,
 * which drags it starts and which folders it hands on. Two hooks stand in for the parts that would
 * block a test: the drag runner records the payload in place of a real drag, and the folder prompt
 * answers in place of a dialog. The last test calls the folder choice directly, on package folders
 * written to a temporary directory.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/widgets/DragData.h"
#include "tests/editor/widgets/AssetLists.h"
#include "tests/editor/widgets/FolderPrompt.h"
#include "tests/editor/widgets/WidgetFixtures.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/MotionPackages.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::qtPath;

namespace {

constexpr int kFilterModType = 2;

AssetItemData sticker(const QString& name) {
    AssetItemData item;
    item.kind = 7;
    item.path = QStringLiteral("/stickers/") + name;
    item.fileName = name;
    item.durationFrames = 50;
    return item;
}

std::string filterPackage(const kytest::TempDir& dir, const std::string& name) {
    // The folder becomes a package by its config.json; the path returned is the folder's, not the
    // file's.
    dir.write(name + "/config.json", kytest::packageConfigJson(kFilterModType));
    return dir.file(name);
}

// A list of 60-pixel rows that records the drags it starts.
class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.setItemDelegate(&delegate);
        list.resize(200, 400);
        list.setDragExec([this](QDrag& drag) {
            const auto* payload = dynamic_cast<const DragData*>(drag.mimeData());
            // A drag that carries some other mime data is logged as "?", so it shows up in the
            // comparison and is not lost.
            dragged.append(payload ? payload->name : QStringLiteral("?"));
            return Qt::MoveAction;
        });
        list.show();
        // Row rectangles and click positions come from the laid-out list, so it has to be on
        // screen before a test sends events.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    QPoint rowCentre(int row) { return list.visualRect(list.model()->index(row, 0)).center(); }

    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &event);
    }
    // A press, then a move of a few pixels with the button held.
    void pressAndMove(QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        // The move is only 3 + 2 = 5 pixels, under Qt's usual start distance of 10, so a recorded
        // drag shows that the view does not wait for that distance. The held buttons are passed
        // separately to allow a move with none down.
        send(QEvent::MouseMove, at + QPoint(3, 2), Qt::NoButton, held);
        send(QEvent::MouseButtonRelease, at + QPoint(3, 2), Qt::LeftButton, Qt::NoButton);
    }
    void click(int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(row));
    }

    // The list does not own its delegate; this order of members destroys the list first.
    kytest::EntryDelegate delegate{QSize(180, 60)};
    kytest::EntryList list;
    QStringList dragged;
    kytest::FolderPrompt prompt;
};

}  // namespace

TEST_F(ListTest, TheTilesComeOnceEachAndTheAddTileKeepsItsFirstKind) {
    kytest::TempDir dir;
    const QString filter = qtPath(filterPackage(dir, "f1"));
    // The second call is ignored: one tile is added and its kind stays 4.
    list.addNoneItem(4);
    list.addNoneItem(5);
    list.addAddItem(2);
    list.addAddItem(4);  // a transition's kind would refuse the filter
    list.addEntry(sticker("tz1"));
    ASSERT_EQ(list.model()->rowCount(), 3);
    const AssetItemData none = list.itemData(list.model()->index(0, 0));
    EXPECT_EQ(none.kind, 4);
    EXPECT_EQ(none.fileName, QString::fromUtf8("无"));
    EXPECT_EQ(list.itemData(list.model()->index(1, 0)).fileName, QString::fromUtf8("添加素材"));
    // The add tile's own record has kind 0. The kind 2 given to addAddItem() shows only on a
    // click, when the filter package passes as a choice.
    EXPECT_EQ(list.itemData(list.model()->index(1, 0)).kind, 0);
    // An invalid index gives an empty record, not a failure.
    EXPECT_EQ(list.itemData(QModelIndex()).kind, 0);

    QSignalSpy noneClicks(&list, &DragListView::signal_noneEvent);
    QSignalSpy imports(&list, &DragListView::signal_addAssetFiles);
    prompt.answer = QStringList{filter};
    click(0);
    EXPECT_EQ(noneClicks.count(), 1);
    EXPECT_EQ(prompt.asked, 0);
    click(1);
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_EQ(prompt.lastTitle, QString::fromUtf8("选择素材文件夹"));
    ASSERT_EQ(imports.count(), 1);
    EXPECT_EQ(imports.first().first().toStringList(), QStringList({filter}));
    EXPECT_EQ(list.model()->rowCount(), 3) << "the view adds no rows itself";
    // A click on an entry neither reports the "none" tile nor opens the dialog, so both counts
    // stay at 1.
    click(2);
    EXPECT_EQ(noneClicks.count(), 1);
    EXPECT_EQ(prompt.asked, 1);

    prompt.answer.clear();
    click(1);
    EXPECT_EQ(imports.count(), 1) << "a cancelled dialog imports nothing";
}

TEST_F(ListTest, OnlyAnEntryRowStartsADragAndOnlyWhileDraggingIsOn) {
    struct Case {
        int tiles;  // 1 "none", 2 "add", 3 both
        int firstEntryRow;
    };
    // The tiles value is a pair of bits: 3 sets both, which puts two tiles first and the entry in
    // row 2.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}}) {
        SCOPED_TRACE(c.tiles);
        kytest::EntryList fresh;
        fresh.setItemDelegate(&delegate);
        fresh.resize(200, 400);
        if (c.tiles & 1) fresh.addNoneItem(7);
        if (c.tiles & 2) fresh.addAddItem(5);
        fresh.addEntry(sticker("tz1"));
        int drags = 0;
        fresh.setDragExec([&](QDrag&) {
            ++drags;
            return Qt::MoveAction;
        });
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        // Tiles are tried first and the entry last. With both tiles, rows 0 and 1 leave the count
        // at 0 and row 2 makes it 1.
        for (int row = 0; row <= c.firstEntryRow; ++row) {
            const QPoint at = fresh.visualRect(fresh.model()->index(row, 0)).center();
            QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(fresh.viewport(), &press);
            QMouseEvent move(QEvent::MouseMove, at + QPoint(2, 2), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(fresh.viewport(), &move);
            EXPECT_EQ(drags, row == c.firstEntryRow ? 1 : 0) << "row " << row;
        }
    }

    list.addEntry(sticker("tz1"));
    list.addEntry(sticker("tz2"));
    pressAndMove(rowCentre(1));
    EXPECT_EQ(dragged, QStringList({QStringLiteral("tz2")}));
    // Two rows of 60 pixels end at 120, so y = 390 is empty space inside the 400-pixel list.
    pressAndMove(QPoint(100, 390));
    pressAndMove(rowCentre(0), Qt::NoButton);
    EXPECT_EQ(dragged.size(), 1) << "no drag from empty space, nor without the button";
    list.setItemDragEnabled(false);
    pressAndMove(rowCentre(0));
    EXPECT_EQ(dragged.size(), 1);
    list.setItemDragEnabled(true);
    pressAndMove(rowCentre(0));
    EXPECT_EQ(dragged, QStringList({QStringLiteral("tz2"), QStringLiteral("tz1")}));
    // The manager is one shared instance, so a kind left behind by a drag would reach later tests
    // too.
    EXPECT_EQ(TrackControllerManager::instance()->draggingType(), 0);
}

TEST_F(ListTest, RefreshingKeepsTheModelAndTheSelection) {
    list.addEntry(sticker("tz1"));
    list.setCurrentIndex(list.model()->index(0, 0));
    // Setting a model on a Qt view gives it a new selection model and loses the current row. The
    // same pointer after two refreshes shows that the model was filled in place.
    const QItemSelectionModel* selection = list.selectionModel();
    list.addEntry(sticker("tz2"));
    list.refreshModel();
    EXPECT_EQ(list.selectionModel(), selection);
    EXPECT_EQ(list.currentIndex().row(), 0);
    EXPECT_EQ(list.model()->rowCount(), 2);
}

TEST_F(ListTest, AForeignDropIsTakenAsAMoveAndChangesNothing) {
    list.addEntry(sticker("tz1"));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))});
    const QPoint at = rowCentre(0);
    // The source offers copy and move; the view must choose move itself. The payload is a plain
    // file URL, not a DragData.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    EXPECT_EQ(list.model()->rowCount(), 1);
}

TEST(FolderChooser, APackageOrThePackagesOneLevelInsideInNameOrder) {
    kytest::TempDir dir;
    kytest::FolderPrompt prompt;
    // The folder of packages is itself inside a package: its ".." is one.
    filterPackage(dir, "outer");
    QStringList expected;
    // The names run backwards and prepend() turns them round, giving f00, f01 and so on to f09.
    // F05 and F08 keep their places among the small letters, so the expected order ignores case.
    for (const char* name : {"f09", "F08", "f07", "f06", "F05", "f04", "f03", "f02", "f01", "f00"}) {
        expected.prepend(qtPath(filterPackage(dir, std::string("outer/many/") + name)));
    }
    // Three things to pass over: a folder without config.json, one whose config.json is broken
    // JSON, and a plain file.
    dir.write("outer/many/not-a-package/readme", "");
    dir.write("outer/many/broken/config.json", "{");
    dir.write("outer/many/zz-file", "");
    // A sound package of another type, which a search for kind 2 has to leave out of the list.
    kytest::writePackage(dir, "outer/many/transition", kytest::TransitionPackage{});
    const QString single = qtPath(filterPackage(dir, "单个滤镜"));
    // This folder has no config.json of its own, so the choice falls to the package one level
    // inside it.
    dir.write("中文/keep", "");
    const QString chineseInside = qtPath(filterPackage(dir, "中文/柔光"));
    const QString transition = qtPath(kytest::writePackage(dir, "tr1", kytest::TransitionPackage{}));
    const QString many = qtPath(dir.file("outer/many"));

    struct Case {
        int kind;
        QStringList answer;
        QStringList packages;
        int asked;
    };
    // The asked column separates two ways to an empty result. Kind 4 with a filter, a cancelled
    // dialog and kind 9 ask once and then yield nothing; kind 0 returns without asking.
    const Case cases[] = {
        {2, {single}, {single}, 1},
        {2, {many}, expected, 1},
        {2, {qtPath(dir.file("中文"))}, {chineseInside}, 1},
        {4, {transition}, {transition}, 1},
        {4, {single}, {}, 1},
        {2, {}, {}, 1},
        {9, {single}, {}, 1},
        {0, {single}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // One prompt serves all cases, so its count starts again for each.
        prompt.asked = 0;
        prompt.answer = c.answer;
        EXPECT_EQ(DragListView::chooseAssetFolders(c.kind), c.packages);
        EXPECT_EQ(prompt.asked, c.asked);
    }
}
