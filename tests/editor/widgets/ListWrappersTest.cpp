/*
 * Checks what thin wrappers around Qt's list view, list widget, table and plain widget add to
 * them: signals for a released item, a release on empty space, the Delete key, showing and
 * closing. The list view tests share a fixture that shows three rows and collects the reported row
 * numbers; the others build their widgets locally. Mouse events go to the viewport at points
 * computed from the layout, so a view has to be exposed before it is clicked, while key and focus
 * events go to the view itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include "editor/widgets/CListView.h"
#include "editor/widgets/CListWidget.h"
#include "editor/widgets/CTableWidget.h"
#include "editor/widgets/CWidget.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Three rows at the top of a tall view: below them is empty space.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setStringList({"one", "two", "three"});
        view.setModel(&model);
        view.resize(200, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The row is stored at once, because the index arrives by reference and is only sure to be
        // good during the call. An invalid index is stored as -1, its row number in Qt.
        QObject::connect(&view, &CListView::signal_selectedItem,
                         [this](QModelIndex& index) { selected.append(index.row()); });
    }

    QPoint rowCentre(int row) { return view.visualRect(model.index(row)).center(); }
    // Close to the bottom of the 300 pixel high view, so it stays blank only while the three rows
    // end above y = 290.
    QPoint blank() { return QPoint(100, 290); }

    // Declared before the view so that it outlives it: setModel does not hand over ownership.
    QStringListModel model;
    CListView view;
    QList<int> selected;
};

}  // namespace

TEST_F(ListViewTest, ALeftReleaseOnARowReportsItsIndex) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(1));
    EXPECT_EQ(selected, QList<int>({1}));
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, rowCentre(2));
    EXPECT_EQ(selected, QList<int>({1})) << "a right release reports nothing";
}

TEST_F(ListViewTest, AReleaseOnEmptySpaceClearsTheSelection) {
    QSignalSpy unchecked(&view, &CListView::signal_unCheckedItem);
    view.setCurrentIndex(model.index(0));
    // Makes sure there is something to clear; otherwise the check after the click would pass
    // without proving anything.
    ASSERT_TRUE(view.selectionModel()->hasSelection());
    // The right button is used on purpose: it reports no row, yet on empty space it clears the
    // selection just the same.
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, blank());
    EXPECT_FALSE(view.selectionModel()->hasSelection());
    EXPECT_EQ(unchecked.count(), 1);
    EXPECT_TRUE(selected.isEmpty());

    // With the option off, a blank release is handled like one on a row, so the index found there
    // is reported even though it is invalid.
    view.setClearOnBlankClick(false);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, blank());
    EXPECT_EQ(unchecked.count(), 1);
    EXPECT_EQ(selected, QList<int>({-1})) << "an invalid index is reported";
}

TEST_F(ListViewTest, DeleteIsReportedAfterQtsOwnHandling) {
    QSignalSpy deleted(&view, &CListView::signal_keyDelete);
    view.setCurrentIndex(model.index(0));
    // The move from row 0 to row 1 shows that ordinary keys still reach Qt's own handling and are
    // not reported as Delete.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(deleted.count(), 0);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(deleted.count(), 1);
}

TEST_F(ListViewTest, OnlyAFocusLostToTheMouseClearsTheSelection) {
    view.setClearOnFocusOut(true);
    QSignalSpy unchecked(&view, &CListView::signal_unCheckedItem);
    struct Case {
        Qt::FocusReason reason;
        bool clears;
    };
    for (const Case& c : {Case{Qt::TabFocusReason, false}, Case{Qt::ActiveWindowFocusReason, false},
                          Case{Qt::MouseFocusReason, true}}) {
        // Each case starts with a selected row and an empty spy, so a result cannot leak in from
        // the case before.
        view.setCurrentIndex(model.index(0));
        unchecked.clear();
        // Sending the event directly fixes the reason; a real change of focus would leave it to
        // the window system.
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(&view, &out);
        EXPECT_EQ(view.selectionModel()->hasSelection(), !c.clears) << c.reason;
        EXPECT_EQ(unchecked.count(), c.clears ? 1 : 0) << c.reason;
    }
}

TEST(ListWrappers, AListViewReportsItsHidingAListWidgetOnlyItsClosing) {
    CListView view;
    CListWidget list;
    CWidget plain;
    QSignalSpy viewClosed(&view, &CListView::signal_close);
    QSignalSpy listClosed(&list, &CListWidget::signal_close);
    QSignalSpy listShown(&list, &CListWidget::signal_show);
    QSignalSpy plainShown(&plain, &CWidget::signal_show);
    QSignalSpy plainClosed(&plain, &CWidget::signal_close);
    // The element type is spelled out because three different pointer types would not let the
    // list's type be deduced. The spies already exist, so this first show is counted.
    for (QWidget* w : std::initializer_list<QWidget*>{&view, &list, &plain}) w->show();
    EXPECT_EQ(listShown.count(), 1);
    EXPECT_EQ(plainShown.count(), 1);
    // The same call has different results: the view sends signal_close as soon as it is hidden,
    // the list widget only from close().
    view.hide();
    list.hide();
    EXPECT_EQ(viewClosed.count(), 1);
    EXPECT_EQ(listClosed.count(), 0);
    list.show();
    list.close();
    plain.close();
    EXPECT_EQ(listClosed.count(), 1);
    EXPECT_EQ(plainClosed.count(), 1);
}

TEST(ListWrappers, AListWidgetReportsTheItemAndATableOnlyTheBlankRelease) {
    CListWidget list;
    list.addItems({"a", "b"});
    list.resize(200, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QList<QListWidgetItem*> items;
    QObject::connect(&list, &CListWidget::signal_selectedItem,
                     [&](QListWidgetItem* item) { items.append(item); });
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.visualItemRect(list.item(1)).center());
    EXPECT_EQ(items, QList<QListWidgetItem*>({list.item(1)}));
    // Created after the click on the item, so it counts the blank release alone. That release must
    // also leave items at its one entry.
    QSignalSpy listUnchecked(&list, &CListWidget::signal_unCheckedItem);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 290));
    EXPECT_EQ(listUnchecked.count(), 1);
    EXPECT_EQ(items.size(), 1);

    CTableWidget table;
    table.setRowCount(1);
    table.setColumnCount(1);
    // The table takes ownership of the item, so nothing deletes it here.
    table.setItem(0, 0, new QTableWidgetItem("x"));
    table.resize(300, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QSignalSpy tableUnchecked(&table, &CTableWidget::signal_unCheckedItem);
    QSignalSpy tableDeleted(&table, &CTableWidget::signal_keyDelete);
    table.setCurrentCell(0, 0);
    // The point lies beyond the only cell. The cell was selected just before, so the empty
    // selection afterwards is the work of this click.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 250));
    EXPECT_EQ(tableUnchecked.count(), 1);
    EXPECT_TRUE(table.selectedItems().isEmpty());
    // Delete is reported even though nothing is selected any more, so a receiver must cope with an
    // empty selection.
    QTest::keyClick(&table, Qt::Key_Delete);
    EXPECT_EQ(tableDeleted.count(), 1);
}
