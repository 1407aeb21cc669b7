/*
 * Tests the editor's small input controls one by one: what they signal, what they leave alone and
 * which setters stay silent. A common thread is the wheel guard: a control ignores the wheel until
 * it is switched on, and the turn then passes to the scroll area around it. Events are mostly sent
 * straight to the widget; wheel turns go through a helper, because only a spontaneous event
 * travels on to the parents.
 */
#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "editor/widgets/CComboBox.h"
#include "editor/widgets/CDoubleSpinBox.h"
#include "editor/widgets/CFontComboBox.h"
#include "editor/widgets/CInputTextEdit.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CListView.h"
#include "editor/widgets/CScrollAreaWidget.h"
#include "editor/widgets/CSlider.h"
#include "editor/widgets/CSpinBox.h"
#include "editor/widgets/CStyledLineEdit.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

QLabel* counterOf(CInputTextEdit& edit) {
    // The counter is known only by the slash in its text, as in "0/15"; null means that no child
    // label has one.
    for (QLabel* label : edit.findChildren<QLabel*>())
        if (label->text().contains('/')) return label;
    return nullptr;
}

// A wheel turn as the window system delivers it: spontaneous, so that an
// ignored turn goes on to the parent widgets.
void turnWheel(QWidget* widget, int steps) {
    const QPoint middle = widget->rect().center();
    // 120 is one notch of a usual wheel in Qt's units. Positive steps turn up and raise a spin
    // box, negative ones turn down.
    QWheelEvent wheel(middle, widget->mapToGlobal(middle), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Straight to notify, as QTest delivers its key events: sendEvent would
    // make the turn a synthetic one again.
    qApp->notify(widget, &wheel);
}

}  // namespace

TEST(CLabel, TheMouseBecomesSignalsInOrder) {
    CLabel label(QStringLiteral("label"));
    QStringList order;
    QObject::connect(&label, &CLabel::signal_pressEvent, [&] { order << "press"; });
    QObject::connect(&label, &CLabel::signal_releaseEvent, [&] { order << "release"; });
    QObject::connect(&label, &CLabel::clicked, [&] { order << "clicked"; });
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(order, QStringList({"press", "release", "clicked"}));

    QSignalSpy rested(&label, &CLabel::signal_timeEnter);
    QEvent enter(QEvent::Enter);
    // Only the event is sent and the pointer does not move, so the label's own timing has to
    // produce the signal. The wait of 3000 ms leaves room on a slow machine.
    QApplication::sendEvent(&label, &enter);
    EXPECT_TRUE(rested.wait(3000)) << "resting on the label for a second";
    EXPECT_EQ(rested.count(), 1);
}

TEST(CInputTextEdit, EnterFinishesAndCtrlEnterMakesANewLine) {
    CInputTextEdit edit;
    edit.show();
    QSignalSpy finished(&edit, &CInputTextEdit::signal_editFinish);

    edit.setPlainTextSilently(QStringLiteral("abcd"));
    QTextCursor cursor = edit.textCursor();
    // In the middle of the text, a line break that slipped in would split it and a moved cursor
    // would show.
    cursor.setPosition(2);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.toPlainText(), "abcd");
    EXPECT_EQ(edit.textCursor().position(), 2);
    EXPECT_EQ(finished.count(), 1);

    // Both enter keys are covered: Return above, the keypad's Enter here. With Ctrl the break goes
    // in at position 2, the cursor moves to 3 and editing is not finished.
    QTest::keyClick(&edit, Qt::Key_Enter, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), "ab\ncd");
    EXPECT_EQ(edit.textCursor().position(), 3);
    EXPECT_EQ(finished.count(), 1);

    // Now a plain Return breaks the line at position 3 and no longer finishes, so the signal count
    // stays at 1.
    edit.setEnterNewLine(true);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.toPlainText(), "ab\n\ncd");
    EXPECT_EQ(finished.count(), 1);
}

TEST(CInputTextEdit, TheCounterCountsCharactersWithoutLineBreaks) {
    CInputTextEdit edit;
    QLabel* counter = counterOf(edit);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), "0/15");
    EXPECT_FALSE(counter->isVisibleTo(&edit));
    EXPECT_EQ(counter->toolTip(), QString::fromUtf8("Enter确认,Ctrl+Enter换行"));
    struct Case {
        const char* text;
        const char* counted;
        const char* colour;
    };
    // "ab\ncd" has five characters, less one break, so 4. The limit itself is still white: 15 of
    // 15 passes and 16 turns red. The text over the limit is counted, not cut.
    const Case cases[] = {{"ab\ncd", "4/15", "color:white"},
                          {"\n\nabc", "3/15", "color:white"},
                          {"0123456789abcde", "15/15", "color:white"},
                          {"0123456789abcdef", "16/15", "color:red"}};
    for (const Case& c : cases) {
        edit.setPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(counter->text(), c.counted) << c.text;
        EXPECT_EQ(counter->styleSheet(), c.colour) << c.text;
    }
    edit.setPlainTextSilently(QStringLiteral("x"));
    EXPECT_EQ(counter->text(), "16/15") << "a silent text leaves the counter stale";
    EXPECT_EQ(edit.textCursor().position(), 1);
    // Changing the limit counts again, which also brings the stale number up to date: 1 of 20.
    edit.setMaxLength(20);
    EXPECT_EQ(counter->text(), "1/20");
}

TEST(CStyledLineEdit, CapturingReportsCombinationsAndTypesNothing) {
    CStyledLineEdit edit(QStringLiteral("F2"));
    EXPECT_EQ(edit.styleSheet(), "QLineEdit {border:0.5px solid #353535;border-radius:5px;font-size:14px}");
    edit.setHotKeyEnabled(true);
    QSignalSpy keys(&edit, &CStyledLineEdit::signal_HotKey);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* reported;
        const char* shown;
    };
    // The cases share one edit, so their order matters. A modifier alone or a plain letter reports
    // the text already there, "F2", which holds only until Ctrl+S replaces it.
    const Case cases[] = {
        {Qt::Key_Control, Qt::ControlModifier, "F2", "F2"},
        {Qt::Key_A, Qt::NoModifier, "F2", "F2"},
        {Qt::Key_S, Qt::ControlModifier, "Ctrl+S", "Ctrl+S"},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+S", "Ctrl+Shift+S"}};
    for (const Case& c : cases) {
        keys.clear();
        // One press, without the modifier presses QTest would add.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(&edit, &press);
        ASSERT_EQ(keys.count(), 1) << c.reported;
        EXPECT_EQ(keys.first().at(0).toString(), c.reported);
        EXPECT_EQ(edit.text(), c.shown);
    }
    edit.setHotKeyEnabled(false);
    keys.clear();
    // With capturing off the key types as usual, adding its small letter to the last combination.
    QTest::keyClick(&edit, Qt::Key_X);
    EXPECT_EQ(edit.text(), "Ctrl+Shift+Sx");
    EXPECT_EQ(keys.count(), 0);
}

TEST(WheelGuard, AWheelOverAGuardedControlScrollsThePanel) {
    CScrollAreaWidget area;
    area.resize(200, 100);
    CDoubleSpinBox* spin = nullptr;
    // Twenty boxes cannot fit into a height of 100, so there is something to scroll. The second
    // one is used because it is in view at the top.
    for (int i = 0; i < 20; ++i) {
        auto* box = new CDoubleSpinBox(area.mContentWidget);
        box->setRange(0, 100);
        box->setValue(50);
        area.mContentLayout->addWidget(box);
        if (i == 1) spin = box;
    }
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    turnWheel(spin, -1);
    EXPECT_EQ(spin->value(), 50);
    EXPECT_GT(bar->value(), 0) << "the area scrolls";

    const int scrolled = bar->value();
    spin->setWheelEnabled(true);
    // With its wheel on the box takes the turn itself, going from 50 to 51, and the area must not
    // scroll as well.
    turnWheel(spin, 1);
    EXPECT_EQ(spin->value(), 51);
    EXPECT_EQ(bar->value(), scrolled);

    area.setWheelEnabled(false);
    spin->setWheelEnabled(false);
    // The bar stands above 0, so an upward turn could move it; an unchanged value shows that the
    // area ignored the turn.
    turnWheel(spin, 1);
    EXPECT_EQ(bar->value(), scrolled) << "an area without its wheel stays";
}

TEST(WheelGuard, EveryGuardedControlLeavesItsValueUnlessItsWheelIsOn) {
    CSpinBox spin;
    spin.setRange(0, 10);
    spin.setValue(5);
    CSlider slider(Qt::Horizontal, nullptr);
    slider.setRange(0, 10);
    slider.setValue(5);
    CComboBox combo;
    combo.addItems({"a", "b", "c"});
    combo.setCurrentIndex(1);
    const auto values = [&] { return QList<int>({spin.value(), slider.value(), combo.currentIndex()}); };
    for (QWidget* w : std::initializer_list<QWidget*>{&spin, &slider, &combo}) turnWheel(w, 1);
    EXPECT_EQ(values(), QList<int>({5, 5, 1}));
    spin.setWheelEnabled(true);
    slider.setWheelEnabled(true);
    combo.setWheelEnabled(true);
    // One notch down lowers the spin box from 5 to 4 but moves the combo box forward, from index 1
    // to 2.
    for (QWidget* w : std::initializer_list<QWidget*>{&spin, &slider, &combo}) turnWheel(w, -1);
    EXPECT_NE(values(), QList<int>({5, 5, 1}));
    EXPECT_EQ(spin.value(), 4);
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST(CSlider, JumpToClickGoesToTheValueUnderThePress) {
    CSlider slider(Qt::Horizontal, nullptr);
    slider.setRange(0, 100);
    slider.setJumpToClick(true);
    // The slider is its own event filter, so a press reaches its eventFilter() before the normal
    // handling.
    slider.installEventFilter(&slider);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);

    // The jump scales the press by the slider's width, so a width of 0 needs its own answer: the
    // value stays.
    slider.resize(0, 20);
    QApplication::sendEvent(&slider, &press);
    EXPECT_EQ(slider.value(), 0) << "a slider of width 0 jumps nowhere";

    slider.resize(200, 20);
    QApplication::sendEvent(&slider, &press);
    // x = 50 of 200 pixels is a quarter of the way, so 25 in a range of 0 to 100.
    EXPECT_EQ(slider.value(), 25);

    // At x = 180 a jump would give 90. Neither the right button nor, further down, the left one
    // with jumping off may do that.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(180, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&slider, &right);
    EXPECT_EQ(slider.value(), 25);
    slider.setJumpToClick(false);
    QMouseEvent far(QEvent::MouseButtonPress, QPointF(180, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&slider, &far);
    EXPECT_EQ(slider.value(), 25);

    QSignalSpy moved(&slider, &QSlider::valueChanged);
    slider.setValueSilently(70);
    EXPECT_EQ(slider.value(), 70);
    EXPECT_EQ(moved.count(), 0);
}

TEST(CScrollAreaWidget, AnAutoHiddenBarShowsOnlyWhileHovered) {
    CScrollAreaWidget area;
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    area.setAutoHideScrollBar(true);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&area, &enter);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&area, &leave);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Without auto-hiding the bar is shown for good, even though the pointer has just left.
    area.setAutoHideScrollBar(false);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(CComboBox, ThePopupIsAListOfFiveRowsThatReportsItsShowingAndHiding) {
    CComboBox combo;
    // Eight items are more than the five visible rows.
    for (int i = 0; i < 8; ++i) combo.addItem(QString::number(i));
    EXPECT_EQ(combo.maxVisibleItems(), 5);
    EXPECT_NE(qobject_cast<CListView*>(combo.view()), nullptr);
    QSignalSpy shown(&combo, &CComboBox::signal_showEvent);
    QSignalSpy closed(&combo, &CComboBox::signal_closeEvent);
    combo.show();
    combo.showPopup();
    EXPECT_EQ(shown.count(), 1);
    combo.hidePopup();
    // Only a lower bound: one hiding may be reported more than once.
    EXPECT_GE(closed.count(), 1);

    QSignalSpy changed(&combo, qOverload<int>(&QComboBox::currentIndexChanged));
    combo.setCurrentIndexSilently(3);
    // Chosen by its text: "6" is the item at index 6, so this also replaces the 3 set just before.
    combo.setCurrentTextSilently(QStringLiteral("6"));
    EXPECT_EQ(combo.currentIndex(), 6);
    EXPECT_EQ(changed.count(), 0);

    CFontComboBox fonts;
    fonts.addFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")});
    ASSERT_EQ(fonts.count(), 2);
    EXPECT_EQ(fonts.itemText(1), "DejaVu Serif");
    // Each family's item carries a font of that family, for showing the name in its own letters,
    // and an icon.
    EXPECT_EQ(qvariant_cast<QFont>(fonts.itemData(1, Qt::FontRole)).family(), "DejaVu Serif");
    EXPECT_FALSE(qvariant_cast<QIcon>(fonts.itemData(0, Qt::DecorationRole)).isNull());
}
