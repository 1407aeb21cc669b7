/*
 * Checks the general settings panels through the widgets and layouts they build, with no project
 * or model behind them. A panel's addGroup puts a group into the content layout, and the group's
 * row methods append a caption, slider and box, handing the last two back through reference
 * parameters. The tests then set one control and read the other, or walk the layouts by item
 * index, so the order and number of layout items is part of what is fixed here.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "editor/settings/BaseGeneralSettingPanel.h"
#include "editor/settings/GeneralSettingPanel.h"
#include "editor/settings/GeneralSettingPanelGroup.h"
#include "tests/support/editor/WidgetTestFont.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Replaces the box's text as a user would: with everything selected, the first key overwrites the
// old number, and Enter commits the edit. A spin box tracks the keyboard by default, so its value
// also changes on the way, after a key that leaves a valid number.
void typeInto(QAbstractSpinBox* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Enter);
}

}  // namespace

// The slider holds whole numbers and reports its changes back, so a fraction survives in the box
// just when the slider already stands at the truncated value.
TEST(GeneralSettingRows, ADecimalRowKeepsSliderAndBoxTogetherUpToTheTruncatedValue) {
    BaseGeneralSettingPanel panel;
    GeneralSettingPanelGroup* group = panel.addGroup(QStringLiteral("Light"));
    QSlider* slider = nullptr;
    QDoubleSpinBox* box = nullptr;
    group->addDoubleSliderRow(QStringLiteral("Gain"), slider, box);
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->maximumWidth(), 100);
    EXPECT_EQ(slider->minimumHeight(), 20);
    EXPECT_EQ(slider->maximum(), 99) << "the row sets no range";

    slider->setValue(40);
    EXPECT_EQ(box->value(), 40.0);
    // 12.7 moves the slider from 40 to 12, and that change overwrites the box with 12.0. Rounding
    // would have given 13.
    box->setValue(12.7);
    EXPECT_EQ(slider->value(), 12);
    EXPECT_EQ(box->value(), 12.0) << "the slider's change comes back";
    // This time the slider is already at 12, so it emits nothing and the box keeps its fraction.
    box->setValue(12.7);
    EXPECT_EQ(slider->value(), 12);
    EXPECT_EQ(box->value(), 12.7) << "the slider stood at 12 already";

    // Typed key by key, each digit moves the slider on its way.
    slider->setValue(60);
    // From 60, the key 2 brings the slider to 2 and the key 5 to 25. The remaining keys leave the
    // truncated value at 25, so nothing comes back to cut off the .5.
    typeInto(box, QStringLiteral("25.5"));
    EXPECT_EQ(box->value(), 25.5);
    EXPECT_EQ(slider->value(), 25);
}

TEST(GeneralSettingRows, AnIntegerRowLinksItsPairBothWays) {
    BaseGeneralSettingPanel panel;
    GeneralSettingPanelGroup* group = panel.addGroup(QStringLiteral("Size"));
    QSlider* slider = nullptr;
    QSpinBox* box = nullptr;
    group->addIntSliderRow(QStringLiteral("Width"), slider, box);
    EXPECT_EQ(box->maximumWidth(), 70);
    // Counts the direct move to 7 and the move to 9 caused by the box. The echo sets a value
    // already held, which emits nothing, and that ends the loop between the two.
    QSignalSpy slides(slider, &QAbstractSlider::valueChanged);
    slider->setValue(7);
    EXPECT_EQ(box->value(), 7);
    box->setValue(9);
    EXPECT_EQ(slider->value(), 9);
    EXPECT_EQ(slides.count(), 2) << "each change crosses once";
}

TEST(GeneralSettingRows, ARowIsARightAlignedCaptionAStretchedSliderAndItsBox) {
    kytest::useWidgetTestFont();
    BaseGeneralSettingPanel panel;
    GeneralSettingPanelGroup* group = panel.addGroup(QStringLiteral("Light"));
    QSlider* slider = nullptr;
    QDoubleSpinBox* box = nullptr;
    group->addDoubleSliderRow(QStringLiteral("Gain"), slider, box);
    // New rows go to the end of the group, after its caption, so the last item is the row just
    // added.
    auto* row = qobject_cast<QHBoxLayout*>(group->itemAt(group->count() - 1)->layout());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->count(), 3);
    auto* caption = qobject_cast<QLabel*>(row->itemAt(0)->widget());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Gain");
    EXPECT_EQ(caption->alignment(), Qt::AlignRight);
    EXPECT_EQ(caption->font().pixelSize(), 11) << "one smaller than the 12 pixel default";
    EXPECT_EQ(row->itemAt(1)->widget(), slider);
    EXPECT_EQ(row->stretch(1), 1);
    EXPECT_EQ(row->itemAt(1)->alignment(), Qt::AlignVCenter);
    EXPECT_EQ(row->itemAt(2)->widget(), box);
    // Compared character by character, so a change of spacing or line breaks in the sheet shows up
    // here too.
    EXPECT_EQ(
        slider->styleSheet(),
        "QSlider::handle:horizontal {border-radius: 5px; background:rgb(202, 202, 202); margin: -5px 0px; "
        "width:12px;}\n"
        "QSlider::groove:horizontal{height:10px;border-radius:8px;background:rgb(30, 30, 30);}\n"
        "QSlider::sub-page::horizontal{height:8px;border-radius:4px; background:rgb(43, 136, 205);}");

    // The slider variable now points at the new row's slider; the first one stays in its own row.
    // An integer row's caption keeps the 12 pixel default.
    QSpinBox* intBox = nullptr;
    group->addIntSliderRow(QStringLiteral("Count"), slider, intBox);
    auto* intRow = group->itemAt(group->count() - 1)->layout();
    EXPECT_EQ(qobject_cast<QLabel*>(intRow->itemAt(0)->widget())->font().pixelSize(), 12);
}

TEST(GeneralSettingRows, AGroupHeadsItsRowsWithAWhiteCaptionAndMayCarryACompanion) {
    kytest::useWidgetTestFont();
    BaseGeneralSettingPanel panel;
    // A group built directly keeps the default caption size, while one made by addGroup gets the
    // larger one. Adding it to the content layout hands over its ownership.
    auto* plain = new GeneralSettingPanelGroup(QStringLiteral("Plain"));
    panel.contentLayout()->addLayout(plain);
    GeneralSettingPanelGroup* alone = panel.addGroup(QStringLiteral("Alone"), nullptr);
    auto* companion = new QLabel(QStringLiteral("reset"));
    GeneralSettingPanelGroup* paired = panel.addGroup(QStringLiteral("Paired"), companion);

    EXPECT_EQ(plain->captionLabel()->font().pixelSize(), 12);
    EXPECT_EQ(alone->captionLabel()->font().pixelSize(), 13) << "one larger";
    for (GeneralSettingPanelGroup* group : {plain, alone, paired})
        EXPECT_EQ(group->captionLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Without a companion the caption is the group's own first item; with one, item 0 is a
    // horizontal line holding both. Code that walks a group has to allow for either.
    for (GeneralSettingPanelGroup* group : {plain, alone}) {
        ASSERT_EQ(group->count(), 1);
        EXPECT_EQ(group->itemAt(0)->widget(), group->captionLabel());
        EXPECT_EQ(group->itemAt(0)->alignment(), Qt::AlignTop);
    }
    ASSERT_EQ(paired->count(), 1);
    auto* line = qobject_cast<QHBoxLayout*>(paired->itemAt(0)->layout());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->spacing(), 20);
    ASSERT_EQ(line->count(), 3);
    EXPECT_EQ(line->itemAt(0)->widget(), paired->captionLabel());
    EXPECT_NE(line->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(line->itemAt(2)->widget(), companion);
    // The companion was created without a parent. Its place in a layout installed on the panel
    // gives it one, so it is destroyed with the panel.
    EXPECT_EQ(companion->parentWidget(), &panel);

    EXPECT_EQ(panel.layout(), panel.contentLayout());
    EXPECT_EQ(panel.contentLayout()->contentsMargins(), QMargins(14, 14, 14, 14));
}

// The icon label depends on the name being non-empty, not on the file being found: a path that
// fails to load still leaves an empty label and its place in the band.
TEST(GeneralSettingPanel, ATitledPanelShowsADarkBandWithTheIconWhenOneIsNamed) {
    struct Case {
        const char* icon;
        bool iconLabel;
        bool picture;
    };
    const Case cases[] = {
        {"", false, false},
        {":eachGroup/eachGroup/filter.png", true, true},
        {"/no/such/icon.png", true, false},
    };
    for (const Case& c : cases) {
        GeneralSettingPanel panel(QStringLiteral("Colour"), QString::fromUtf8(c.icon), true, false);
        ASSERT_NE(panel.titleBand(), nullptr) << c.icon;
        QLabel* title = panel.titleLabel();
        EXPECT_EQ(title->text(), "Colour");
        EXPECT_TRUE(title->font().bold());
        EXPECT_EQ(title->maximumHeight(), 32);
        for (QWidget* dark : {static_cast<QWidget*>(title), panel.titleBand()}) {
            EXPECT_TRUE(dark->autoFillBackground());
            EXPECT_EQ(dark->palette().color(QPalette::Window), QColor(25, 25, 25));
            EXPECT_EQ(dark->palette().color(QPalette::WindowText), QColor(Qt::white));
        }
        QLayout* band = panel.titleBand()->layout();
        // No slot is kept for an absent icon, so the title moves up from index 2 to 1.
        ASSERT_EQ(band->count(), c.iconLabel ? 5 : 4) << c.icon;
        EXPECT_EQ(band->itemAt(0)->spacerItem()->sizeHint().width(), 10);
        ASSERT_EQ(panel.iconLabel() != nullptr, c.iconLabel) << c.icon;
        if (c.iconLabel) {
            EXPECT_EQ(band->itemAt(1)->widget(), panel.iconLabel());
            EXPECT_EQ(panel.iconLabel()->maximumSize(), QSize(22, 22));
            EXPECT_EQ(!panel.iconLabel()->pixmap(Qt::ReturnByValue).isNull(), c.picture) << c.icon;
        }
        EXPECT_EQ(band->itemAt(c.iconLabel ? 2 : 1)->widget(), title);
        EXPECT_NE(band->itemAt(band->count() - 1)->spacerItem(), nullptr);
        panel.setTitle(QStringLiteral("Light"));
        EXPECT_EQ(title->text(), "Light");
    }

    // An empty title suppresses the band altogether, even with an icon named. A later setTitle has
    // to cope with the absent label and doesn't build a band after the fact.
    GeneralSettingPanel untitled(QString(), QStringLiteral(":eachGroup/eachGroup/filter.png"), false, false);
    EXPECT_EQ(untitled.titleBand(), nullptr);
    EXPECT_EQ(untitled.titleLabel(), nullptr);
    EXPECT_EQ(untitled.iconLabel(), nullptr);
    untitled.setTitle(QStringLiteral("Light"));
    EXPECT_EQ(untitled.titleLabel(), nullptr);
    EXPECT_TRUE(untitled.findChildren<QLabel*>().isEmpty());
}

// Of the four combinations, just an end stretch without scrolling yields a third outer item. With
// scrolling the area fills the height itself.
TEST(GeneralSettingPanel, ScrollingTakesTheContentIntoTheAreaAndIgnoresTheEndStretch) {
    struct Case {
        bool endStretch;
        bool scrollable;
        int items;  // of the outer layout, after the band
    };
    for (const Case& c :
         {Case{true, true, 1}, Case{false, true, 1}, Case{true, false, 2}, Case{false, false, 1}}) {
        GeneralSettingPanel panel(QStringLiteral("T"), QString(), c.endStretch, c.scrollable);
        auto* outer = qobject_cast<QVBoxLayout*>(panel.layout());
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->contentsMargins(), QMargins(6, 6, 6, 6));
        ASSERT_EQ(outer->count(), 1 + c.items) << c.endStretch << c.scrollable;
        EXPECT_EQ(outer->itemAt(0)->widget(), panel.titleBand());
        EXPECT_EQ(outer->itemAt(0)->alignment(), Qt::AlignTop);
        if (c.scrollable || !c.endStretch) {
            EXPECT_EQ(outer->stretch(1), 1);
        }
        if (c.scrollable) {
            ASSERT_NE(panel.scrollArea(), nullptr);
            EXPECT_EQ(outer->itemAt(1)->widget(), panel.scrollArea());
            // The content layout sits on the area's inner widget, so whatever is added to it
            // scrolls.
            EXPECT_EQ(panel.scrollArea()->widget()->layout(), panel.contentLayout());
            EXPECT_EQ(panel.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            EXPECT_TRUE(panel.scrollArea()->widgetResizable());
        } else {
            EXPECT_EQ(panel.scrollArea(), nullptr);
            EXPECT_EQ(outer->itemAt(1)->layout(), panel.contentLayout());
        }
        if (c.items == 2) {
            EXPECT_EQ(outer->stretch(1), 0) << "the end stretch takes the spare height";
            EXPECT_NE(outer->itemAt(2)->spacerItem(), nullptr);
        }
    }
}

TEST(GeneralSettingPanel, AnEndStretchKeepsTheGroupsAtTheTop) {
    kytest::useWidgetTestFont();
    GeneralSettingPanel panel(QString(), QString(), true, false);
    GeneralSettingPanelGroup* group = panel.addGroup(QStringLiteral("Light"));
    QSlider* slider = nullptr;
    QDoubleSpinBox* box = nullptr;
    group->addDoubleSliderRow(QStringLiteral("Gain"), slider, box);
    panel.resize(400, 600);
    panel.show();
    // The layouts set positions once the shown panel has handled its events; before that the
    // slider's place means nothing.
    QApplication::processEvents();
    EXPECT_LT(slider->mapTo(&panel, QPoint(0, 0)).y(), 100);
}
