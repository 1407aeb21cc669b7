/*
 * Drives the button groups and category strips with mouse clicks and calls, and checks which
 * button is checked, how it is styled and what the signals report. In an exclusive group a click
 * moves the check to the clicked button and emits the button itself; the strips emit an index
 * instead. Checked state, look and signal are compared separately, because some calls change one
 * without the others. Spies are set up after the buttons are added, so they count only what the
 * test does next.
 */
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "editor/widgets/ButtonGroupWidget.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CateSelectorWidget.h"
#include "editor/widgets/ImgButtonCateWidget.h"
#include "editor/widgets/ImgButtonGroupWidget.h"
#include "tests/support/editor/WidgetTestFont.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

const QString kSelected = QStringLiteral("color:white");
const QString kUnselected = QStringLiteral("color:grey");

CPushButton* twoStatusButton(const QString& text) {
    auto* button = new CPushButton();
    // The order matters: the group applies the first status to the checked button and the second
    // to the others.
    button->addStatus(kSelected, text);
    button->addStatus(kUnselected, text);
    return button;
}

void click(CImgButton* button) {
    // QTest hands the event straight to the widget it is given, so the click goes to the label
    // inside the image button, not to the button around it.
    QTest::mouseClick(button->findChild<CLabel*>(), Qt::LeftButton);
}

QList<bool> checkedStates(const QList<CPushButton*>& buttons) {
    QList<bool> out;
    for (CPushButton* b : buttons) out.append(b->isChecked());
    return out;
}

// The groups' signals carry the buttons; the spies need their types known
// by the names the signals give them.
const bool kButtonTypesKnown = [] {
    qRegisterMetaType<CPushButton*>("CPushButton*");
    qRegisterMetaType<CImgButton*>("CImgButton*");
    // The value serves only to run the lambda during static initialisation, before any test makes
    // a spy.
    return true;
}();

}  // namespace

TEST(ButtonGroup, TheExclusiveRuleKeepsTheClickedPushButtonCheckedAndStyled) {
    ButtonGroupWidget group(Qt::Horizontal, true);
    QList<CPushButton*> buttons;
    for (const char* name : {"a", "b", "c"}) {
        buttons.append(twoStatusButton(name));
        group.addButton(buttons.back());
    }
    // The group restyles buttons of exactly two statuses; this one has three, so it must keep its
    // first look whatever is clicked.
    auto* three = new CPushButton();
    for (const QString& sheet :
         {QStringLiteral("color:red"), QStringLiteral("color:blue"), QString("color:green")})
        three->addStatus(sheet, QStringLiteral("d"));
    group.addButton(three);
    QSignalSpy chosen(&group, &ButtonGroupWidget::optionChanged);

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(checkedStates(buttons), QList<bool>({false, true, false}));
    EXPECT_EQ(buttons[1]->styleSheet(), kSelected);
    EXPECT_EQ(buttons[0]->styleSheet(), kUnselected);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(checkedStates(buttons), QList<bool>({false, true, false})) << "the checked one stays checked";
    EXPECT_EQ(buttons[1]->styleSheet(), kSelected);
    // The click on the button that was already checked is reported too, although it changes
    // nothing.
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).value<CPushButton*>(), buttons[1]);
    EXPECT_FALSE(three->isChecked());
    EXPECT_EQ(three->styleSheet(), "color:red") << "a button of three statuses is never restyled";

    // With unchecking allowed, the same click clears the check and leaves the group with none, and
    // it still emits.
    group.setAllowUncheck(true);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(checkedStates(buttons), QList<bool>({false, false, false}));
    EXPECT_EQ(chosen.count(), 3);
}

// Without the exclusive rule the group only lays out and frames its buttons: they don't become
// checkable, and clicks on them emit no optionChanged.
TEST(ButtonGroup, APlainGroupIsAFramedRowThatIgnoresClicks) {
    ButtonGroupWidget group(Qt::Horizontal, false);
    auto* button = twoStatusButton("a");
    group.addButton(button);
    QSignalSpy chosen(&group, &ButtonGroupWidget::optionChanged);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isCheckable());
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(group.styleSheet(),
              "border: 1px solid #4A4A4A; border-radius: 5px; background-color: rgb(25, 25, 25)");
    EXPECT_TRUE(group.testAttribute(Qt::WA_StyledBackground));
    EXPECT_EQ(group.boxLayout()->spacing(), 10);
    EXPECT_EQ(group.boxLayout()->contentsMargins(), QMargins(6, 2, 6, 2));
}

TEST(ButtonGroup, ANewOrientationLaysTheButtonsOutAgainWithoutStretches) {
    ButtonGroupWidget group(Qt::Horizontal, true);
    QList<CPushButton*> buttons;
    for (const char* name : {"a", "b"}) {
        buttons.append(twoStatusButton(name));
        group.addButton(buttons.back());
    }
    QBoxLayout* first = group.boxLayout();
    EXPECT_EQ(first->itemAt(0)->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // Serves as a marker: a stretch is a layout item without a widget, so a layout that carried
    // over all items would count three.
    first->addStretch();
    group.setOrientation(Qt::Horizontal, false);
    // Setting the orientation it already has does nothing, so the layout object stays the same.
    EXPECT_EQ(group.boxLayout(), first);

    // The first layout pointer isn't used past this call; boxLayout() is asked again for the
    // current one.
    group.setOrientation(Qt::Vertical, false);
    QBoxLayout* column = group.boxLayout();
    EXPECT_EQ(group.orientation(), Qt::Vertical);
    EXPECT_EQ(column->direction(), QBoxLayout::TopToBottom);
    ASSERT_EQ(column->count(), 2) << "the stretch is gone";
    EXPECT_EQ(column->itemAt(0)->widget(), buttons[0]);
    EXPECT_EQ(column->itemAt(1)->widget(), buttons[1]);
    // The left and top alignment belongs to a row; in a column the buttons get none.
    EXPECT_EQ(column->itemAt(0)->alignment(), Qt::Alignment());
    EXPECT_EQ(group.layout(), column);

    ButtonGroupWidget empty(Qt::Vertical, true);
    // Turning a group without buttons must work too and leave an empty layout.
    empty.setOrientation(Qt::Horizontal, true);
    EXPECT_EQ(empty.boxLayout()->count(), 0);
}

TEST(ImgButtonGroup, TheExclusiveRuleChecksTheClickedImageButton) {
    ImgButtonGroupWidget group(Qt::Horizontal, true);
    QList<CImgButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.append(new CImgButton());
        buttons.back()->resize(20, 20);
        group.addButton(buttons.back());
    }
    QSignalSpy chosen(&group, &ImgButtonGroupWidget::optionChanged);
    click(buttons[2]);
    // A second click on the checked button keeps it checked and emits again, the same rule as for
    // push buttons.
    click(buttons[2]);
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_FALSE(buttons[0]->isChecked());
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).value<CImgButton*>(), buttons[2]);
    click(buttons[0]);
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[2]->isChecked());
}

TEST(CateSelector, ClicksReportTheCategoryIndex) {
    kytest::useWidgetTestFont();
    CateSelectorWidget selector(Qt::Horizontal, QSize(40, 25));
    // No category is current until a click or setCurrentCate picks one.
    EXPECT_EQ(selector.currentCate(), -1);
    // The strip is 4 pixels thicker than its buttons: 25 + 4 = 29, and a column of width 40 gets
    // 44.
    EXPECT_EQ(selector.height(), 29);
    QList<CPushButton*> buttons;
    const QStringList names{QString::fromUtf8("文字"), QStringLiteral("Stickers"), QStringLiteral("FX")};
    for (const QString& name : names) buttons.append(selector.addTextButton(name, kSelected, kUnselected));
    QList<QString> looks;
    for (CPushButton* b : buttons) looks.append(b->styleSheet());
    // The first button added wears the selected look from the start, although none is checked and
    // the current index is still -1.
    EXPECT_EQ(looks, QList<QString>({kSelected, kUnselected, kUnselected}));
    EXPECT_EQ(checkedStates(buttons), QList<bool>({false, false, false}));
    for (int i = 0; i < buttons.size(); ++i) {
        // A text button is as wide as its caption in its own font; only the height comes from the
        // size given to the strip.
        EXPECT_EQ(buttons[i]->width(), QFontMetrics(buttons[i]->font()).horizontalAdvance(names[i]));
        EXPECT_EQ(buttons[i]->height(), 25);
    }

    QSignalSpy changed(&selector, &CateSelectorWidget::currentCateChanged);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 2) << "the current category again";
    EXPECT_EQ(buttons[2]->styleSheet(), kSelected);
    EXPECT_EQ(buttons[0]->styleSheet(), kUnselected);

    changed.clear();
    // With false as the second argument the check moves, but neither the styles nor the signal
    // follow.
    selector.setCurrentCate(0, false);
    EXPECT_EQ(checkedStates(buttons), QList<bool>({true, false, false}));
    EXPECT_EQ(buttons[0]->styleSheet(), kUnselected) << "the looks stay as they were";
    EXPECT_EQ(changed.count(), 0);
    selector.setCurrentCate(1, true);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    // An index on either side of 0 to 2 unchecks every button and is kept as given, not clamped;
    // nothing is emitted even though the second argument is true.
    for (int outside : {-1, 3}) {
        changed.clear();
        selector.setCurrentCate(outside, true);
        EXPECT_EQ(checkedStates(buttons), QList<bool>({false, false, false}));
        EXPECT_EQ(selector.currentCate(), outside);
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST(CateSelector, TheStripKeepsToItsButtonsThicknessWithoutScrollBars) {
    CateSelectorWidget column(Qt::Vertical, QSize(40, 25));
    EXPECT_EQ(column.width(), 44);
    ImgButtonCateWidget row(Qt::Horizontal, QSize(40, 25));
    // Unlike the text strip, the image strip adds no margin to its thickness.
    EXPECT_EQ(row.height(), 25);
    ImgButtonCateWidget imageColumn(Qt::Vertical, QSize(40, 25));
    EXPECT_EQ(imageColumn.width(), 40);
    // Thirty buttons of 40 pixels need 1200, far beyond the 200 the row gets, so a scroll bar
    // would appear if the strip allowed one.
    for (int i = 0; i < 30; ++i) row.addButton(new CImgButton());
    row.resize(200, 25);
    row.show();
    // Children of a hidden window are never visible, so the scroll bar checks mean something only
    // once the row is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    EXPECT_FALSE(row.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(row.verticalScrollBar()->isVisible());

    QList<CImgButton*> buttons = row.findChildren<CImgButton*>();
    ASSERT_EQ(buttons.size(), 30);
    EXPECT_EQ(buttons[0]->size(), QSize(40, 25));
    QSignalSpy changed(&row, &ImgButtonCateWidget::currentCateChanged);
    click(buttons[3]);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 3);
    EXPECT_EQ(row.currentCate(), 3);
    // Clearing the choice unchecks the button without a signal, so the count stays at the one from
    // the click.
    row.setCurrentCate(-1, true);
    EXPECT_FALSE(buttons[3]->isChecked());
    EXPECT_EQ(changed.count(), 1);
}

TEST(CateSelector, ImageAndTextPairButtonsFollowTheCheckedStateAndTheCaption) {
    CateSelectorWidget selector(Qt::Horizontal, QSize(40, 25));
    // The two pictures sit in one style sheet, where the :checked rule switches between them
    // without restyling.
    CPushButton* image = selector.addImageButton("n.png", "c.png");
    EXPECT_EQ(image->size(), QSize(40, 25));
    EXPECT_EQ(image->styleSheet(),
              "QPushButton{border-image: url(n.png);}\nQPushButton:checked{border-image: url(c.png);}\n"
              "QToolTip{background-color:#ffffff;color:#484848;}");
    CPushButton* pair = selector.addTextPairButton(QStringLiteral("On"), QStringLiteral("Off"));
    // The second caption belongs to the unchecked state, so the button starts with Off and the
    // click brings On.
    EXPECT_EQ(pair->text(), "Off");
    QTest::mouseClick(pair, Qt::LeftButton);
    EXPECT_EQ(pair->text(), "On");
    // Indexes follow the order of adding across button types: the image button is 0, the pair 1.
    EXPECT_EQ(selector.currentCate(), 1);
}
