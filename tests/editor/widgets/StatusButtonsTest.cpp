/*
 * Exercises two buttons that step through a list of statuses, each with its own look, and report
 * the index of the status they reach. The text button is clicked directly and judged by its text
 * and style sheet. The image button is covered by a label that takes the mouse, so clicks go to
 * that cover, whose style sheet also shows whether the button is shaded. Signals are collected in
 * order, since the sequence of status change and click is part of what is checked.
 */
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CPushButton.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// The cover's two looks, black with alpha 100 or fully transparent. They are compared as text, so
// the button must set exactly these strings.
const QString kShaded = QStringLiteral("background-color:rgba(0,0,0,100)");
const QString kClear = QStringLiteral("background-color:rgba(0,0,0,0)");
const QString kImages = QStringLiteral(":/centerBarIcons/centerBarIcons/");

// Finds the cover by its type, as it is the label of class CLabel, while caption and image are
// told apart by their text.
CLabel* coverOf(CImgButton& button) {
    return button.findChild<CLabel*>();
}

// A click as the user makes it: on the cover that lies over the button.
void click(CImgButton& button) {
    QTest::mouseClick(coverOf(button), Qt::LeftButton);
}

// Takes the first argument of each recorded emission, oldest first, so one comparison checks both
// the number of signals and their order.
QList<int> statuses(const QSignalSpy& spy) {
    QList<int> out;
    for (const QList<QVariant>& call : spy) out.append(call.at(0).toInt());
    return out;
}

}  // namespace

TEST(CPushButton, ClicksCycleTheStatusesAndSetCurrentStatusReportsOnlyChanges) {
    CPushButton button;
    button.addStatus(QStringLiteral("color:red"), QStringLiteral("A"));
    EXPECT_EQ(button.text(), "A") << "the first status shows at once";
    button.addStatus(QStringLiteral("color:blue"), QStringLiteral("B"));
    EXPECT_TRUE(button.hasTwoStatuses());
    QSignalSpy reported(&button, &CPushButton::signal_currentStatus);

    // Starting at status 0 of two, three clicks go to 1, back round to 0 and to 1 again, which
    // leaves B and its blue sheet showing.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(statuses(reported), QList<int>({1, 0, 1}));
    EXPECT_EQ(button.text(), "B");
    EXPECT_EQ(button.styleSheet(), "color:blue");

    reported.clear();
    // None of these three calls reports: 1 is already current, and -1 and 2 lie outside the valid
    // range 0 to 1.
    button.setCurrentStatus(1);
    button.setCurrentStatus(-1);
    button.setCurrentStatus(2);
    EXPECT_EQ(reported.count(), 0);
    button.setCurrentStatus(0);
    EXPECT_EQ(statuses(reported), QList<int>({0}));

    // With one status a click wraps from 0 to 0 and is still reported, unlike setCurrentStatus,
    // which stays silent when nothing changes.
    CPushButton single;
    single.addStatus(QString(), QStringLiteral("only"));
    QSignalSpy singleReported(&single, &CPushButton::signal_currentStatus);
    QTest::mouseClick(&single, Qt::LeftButton);
    QTest::mouseClick(&single, Qt::LeftButton);
    EXPECT_EQ(statuses(singleReported), QList<int>({0, 0}));
}

TEST(CPushButton, TheBorderSettersAppendTheirRulesToTheStyleSheet) {
    struct Case {
        std::function<void(CPushButton&)> set;
        const char* sheet;
    };
    // The expected sheets are exact text. A width of 0 turns into border:none instead of a zero
    // width, a blue value of 16 is written as hex 10, and an empty second image leaves out both
    // the pressed rule and the tooltip rule.
    const Case cases[] = {
        {[](CPushButton& b) { b.setBorderWidth(0); }, "border:none"},
        {[](CPushButton& b) { b.setBorderWidth(3); }, "border-width:3px"},
        {[](CPushButton& b) { b.setBorderColor(QColor(255, 0, 16)); }, "border-color:#ff0010"},
        {[](CPushButton& b) { b.setBottomBorder(1, Qt::white); },
         "border-width:1px;border-style:none none solid none;border-color:#ffffff;"},
        {[](CPushButton& b) { b.setBorderImages("a.png", QString()); },
         "QPushButton{border-image:url(a.png)}"},
        {[](CPushButton& b) { b.setBorderImages("a.png", "b.png"); },
         "QPushButton{border-image:url(a.png)}QPushButton:pressed{border-image:url(b.png)}\n"
         "QToolTip{background-color: #ffffff; color:#484848;}"},
    };
    // Every setter runs twice, on a button without a sheet and on one that has one, so that
    // overwriting the old text would show up in the second run.
    for (const Case& c : cases) {
        CPushButton empty;
        c.set(empty);
        EXPECT_EQ(empty.styleSheet(), QString(c.sheet));
        CPushButton styled;
        styled.setStyleSheet(QStringLiteral("color:red;"));
        c.set(styled);
        EXPECT_EQ(styled.styleSheet(), "color:red;" + QString(c.sheet)) << "appended, never replacing";
    }

    CPushButton button;
    button.addStatus(QStringLiteral("color:red"), QString());
    button.addStatus(QStringLiteral("color:blue"), QString());
    // This rule is added to the sheet of status 0 and is lost at the next status change, so a
    // border meant to last has to be part of the status's own sheet or be set again.
    button.setBorderWidth(0);
    button.setCurrentStatus(1);
    EXPECT_EQ(button.styleSheet(), "color:blue") << "a status's sheet replaces what was appended";
}

TEST(CImgButton, AClickCyclesTheStatusesBeforeItIsReported) {
    CImgButton button;
    button.addStatus(kImages + "delete.png", QStringLiteral("one"), Qt::red);
    // The invalid colour tests the fallback: the caption must stay in the red that status 0 set.
    button.addStatus(kImages + "delete_highlight.png", QStringLiteral("two"), QColor());
    QStringList order;
    QObject::connect(&button, &CImgButton::signal_currentStatus,
                     [&](int index) { order << QStringLiteral("status %1").arg(index); });
    QObject::connect(&button, &CImgButton::clicked, [&] { order << "clicked"; });
    button.resize(80, 30);

    click(button);
    // A slot on clicked can therefore read currentStatus() and get the new status.
    EXPECT_EQ(order, QStringList({"status 1", "clicked"}));
    QLabel* caption = nullptr;
    // The labels are looked up by text, so finding one that reads "two" also proves that the
    // caption changed with the status.
    for (QLabel* label : button.findChildren<QLabel*>())
        if (label->text() == "two") caption = label;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->styleSheet(), "color:rgba(255,0,0,255)") << "a status without colour keeps the last";
    click(button);
    EXPECT_EQ(button.currentStatus(), 0);

    order.clear();
    // Clicks still arrive, but they no longer move the status, which stays at the 0 reached by
    // wrapping round.
    button.setCycleStatusOnClick(false);
    click(button);
    click(button);
    EXPECT_EQ(order, QStringList({"clicked", "clicked"}));
    EXPECT_EQ(button.currentStatus(), 0);
}

TEST(CImgButton, ACheckableButtonShowsItsStateAsAStatusOrAsTheShade) {
    CImgButton withStatuses;
    withStatuses.addImageStatus(kImages + "copy.png");
    withStatuses.addImageStatus(kImages + "copy_highlight.png");
    withStatuses.setCheckable(true);
    withStatuses.resize(30, 30);
    // With statuses, checked maps to status 1 and unchecked to status 0, and the cover stays clear
    // in both states.
    click(withStatuses);
    EXPECT_TRUE(withStatuses.isChecked());
    EXPECT_EQ(withStatuses.currentStatus(), 1);
    EXPECT_EQ(coverOf(withStatuses)->styleSheet(), kClear);
    click(withStatuses);
    EXPECT_FALSE(withStatuses.isChecked());
    EXPECT_EQ(withStatuses.currentStatus(), 0);
    EXPECT_EQ(coverOf(withStatuses)->styleSheet(), kClear);

    CImgButton plain;
    plain.setCheckable(true);
    plain.setChecked(true);
    EXPECT_EQ(coverOf(plain)->styleSheet(), kShaded);
    plain.setChecked(false);
    EXPECT_EQ(coverOf(plain)->styleSheet(), kClear);
    // Swaps the meaning of the shade and repaints at once: the button is unchecked here, so it
    // turns dark without any change of state.
    plain.setShadeWhenUnchecked(true);
    EXPECT_EQ(coverOf(plain)->styleSheet(), kShaded);
    plain.setChecked(true);
    EXPECT_EQ(coverOf(plain)->styleSheet(), kClear);
    // The swapped rule is still set but must not count for a button that cannot be checked, or it
    // would stay dark for good.
    plain.setCheckable(false);
    EXPECT_EQ(coverOf(plain)->styleSheet(), kClear);

    // Not checkable: the shade lasts while the mouse is down.
    QTest::mousePress(coverOf(plain), Qt::LeftButton);
    EXPECT_EQ(coverOf(plain)->styleSheet(), kShaded);
    QTest::mouseRelease(coverOf(plain), Qt::LeftButton);
    EXPECT_EQ(coverOf(plain)->styleSheet(), kClear);
    plain.setShadeEnabled(false);
    QTest::mousePress(coverOf(plain), Qt::LeftButton);
    EXPECT_EQ(coverOf(plain)->styleSheet(), kClear);
}

TEST(CImgButton, TheLayoutTypePlacesTheCaptionAroundTheImage) {
    struct Case {
        int type;
        bool captionFirst;
        bool vertical;
    };
    // Type 0 puts the image above the caption, 1 puts it to the left, 2 puts the caption on the
    // left and 3 puts the caption on top.
    for (const Case& c :
         {Case{0, false, true}, Case{1, false, false}, Case{2, true, false}, Case{3, true, true}}) {
        CImgButton button(QStringLiteral("caption"), kImages + "timer.png", c.type, nullptr);
        button.resize(120, 120);
        // Positions are read from the laid-out labels, so the button has to be on screen before x
        // and y mean anything.
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        auto* layout = qobject_cast<QBoxLayout*>(button.layout());
        ASSERT_NE(layout, nullptr);
        QLabel* caption = nullptr;
        QLabel* image = nullptr;
        for (QLabel* label : button.findChildren<QLabel*>()) {
            // The cover is a QLabel too and would otherwise be taken for the image.
            if (qobject_cast<CLabel*>(label)) continue;
            (label->text() == "caption" ? caption : image) = label;
        }
        ASSERT_TRUE(caption && image) << c.type;
        const bool vertical = layout->direction() == QBoxLayout::TopToBottom;
        EXPECT_EQ(vertical, c.vertical) << c.type;
        // Only the coordinate along the layout's direction tells which label comes first.
        const int captionAt = vertical ? caption->y() : caption->x();
        const int imageAt = vertical ? image->y() : image->x();
        EXPECT_EQ(captionAt < imageAt, c.captionFirst) << c.type;
        // The image gets a stretch of 4 only when the caption precedes it; in types 0 and 1 it has
        // none.
        EXPECT_EQ(layout->stretch(layout->indexOf(image)), c.captionFirst ? 4 : 0) << c.type;
        EXPECT_EQ(coverOf(button)->size(), button.size()) << "the cover lies over the whole button";
    }
}
