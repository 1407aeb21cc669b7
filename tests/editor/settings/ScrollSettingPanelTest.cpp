/*
 * Exercises what ScrollSettingPanel gives a settings page: a frame with an optional tab bar above
 * a scroll area, and factories for ready-made rows. A factory returns the row's layout and hands
 * its controls back through pointer arguments; the tests add that layout to the page's content
 * layout, then inspect the controls or drive them with values, clicks and wheel events. Two small
 * subclasses stand in for the rest of the editor: a bare page, and a colour dialog that answers
 * from a list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "editor/panels/LayerTopWidget.h"
#include "editor/settings/ColorDialog.h"
#include "editor/settings/ScrollSettingPanel.h"
#include "editor/widgets/CDoubleSpinBox.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CScrollAreaWidget.h"
#include "editor/widgets/CSlider.h"
#include "editor/widgets/CateSelectorWidget.h"
#include "tests/support/editor/WidgetTestFont.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// A page that shows nothing of a clip: what the base gives every page.
class Page : public ScrollSettingPanel {
public:
    using ScrollSettingPanel::ScrollSettingPanel;
    // Does nothing, so the rows are tested without a model behind them.
    void updateParamToModel() override {}
    QVBoxLayout* mainLayout() const { return mMainLayout; }
};

// Answers the colour rows in the dialog's place, in the order given.
class AnsweringColorDialog : public ColorDialog {
public:
    explicit AnsweringColorDialog(std::vector<QColor> answers) : mAnswers(std::move(answers)) {}
    // The nth call returns the nth answer. A call beyond the list makes at() throw, so an
    // unexpected extra question can't pass unnoticed.
    QColor chooseColor() override {
        ++asked;
        return mAnswers.at(static_cast<size_t>(asked - 1));
    }
    int asked = 0;

private:
    std::vector<QColor> mAnswers;
};

// Needs a row with at least one item and expects the caption first. If something else stands
// there, the placeholder text makes the comparison fail readably instead of a null pointer being
// followed.
QString captionOf(QLayout* row) {
    auto* label = qobject_cast<QLabel*>(row->itemAt(0)->widget());
    return label ? label->text() : QStringLiteral("<no caption>");
}

QStringList textsOf(const QList<CPushButton*>& buttons) {
    QStringList out;
    for (CPushButton* button : buttons) out.append(button->text());
    return out;
}

const QString kIcons = QStringLiteral(":settingIcons/settingIcons/");

}  // namespace

// The ten pixels lie above the scroll area, the eighteen are the content's left margin inside it,
// so the caption ends up at (18, 10) on the page.
TEST(ScrollSettingPanel, APageWithoutTabsStartsItsRowsTenBelowTheTopAndEighteenFromTheLeft) {
    kytest::useWidgetTestFont();
    Page page(nullptr);
    EXPECT_EQ(page.topWidget(), nullptr);
    QVBoxLayout* content = page.contentLayout();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->contentsMargins(), QMargins(18, 0, 100, 2));
    EXPECT_EQ(content->spacing(), 16);
    QAbstractSlider* slider = nullptr;
    QHBoxLayout* row = page.createOpacityRow(&slider);
    content->addLayout(row);
    page.resize(500, 300);
    page.show();
    QApplication::processEvents();

    QWidget* caption = row->itemAt(0)->widget();
    auto* area = page.findChild<CScrollAreaWidget*>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->mapTo(&page, QPoint(0, 0)), QPoint(0, 10));
    EXPECT_EQ(caption->mapTo(area, QPoint(0, 0)), QPoint(18, 0));
}

// Names with two icon lists give the bar an icon selector, names alone a text selector; the frame
// below is the same for both.
TEST(ScrollSettingPanel, TabbedPagesKeepTheirBarAboveTheScrollArea) {
    Page icons({"a", "b"}, {"a.png", "b.png"}, {"a1.png", "b1.png"});
    Page texts(QStringList({"a", "b"}), nullptr);
    for (Page* page : {&icons, &texts}) {
        ASSERT_NE(page->topWidget(), nullptr);
        QVBoxLayout* main = page->mainLayout();
        ASSERT_EQ(main->count(), 2);
        EXPECT_EQ(main->itemAt(0)->widget(), page->topWidget());
        auto* scroll = qobject_cast<QVBoxLayout*>(main->itemAt(1)->layout());
        ASSERT_NE(scroll, nullptr);
        // The gap under the bar is the top margin of the nested layout around the area, not
        // spacing of the main layout.
        EXPECT_EQ(scroll->contentsMargins(), QMargins(0, 10, 0, 0));
        EXPECT_NE(qobject_cast<CScrollAreaWidget*>(scroll->itemAt(0)->widget()), nullptr);
    }
    EXPECT_NE(icons.topWidget()->iconSelector(), nullptr);
    EXPECT_NE(texts.topWidget()->textSelector(), nullptr);
}

TEST(ScrollSettingPanel, RemovingTheScrollAreaLeavesTheMainLayoutToThePage) {
    Page page(nullptr);
    QPointer<CScrollAreaWidget> area = page.findChild<CScrollAreaWidget*>();
    page.removeScrollArea();
    // Read without returning to the event loop, so the area must be gone when the call returns; a
    // deferred delete would leave this pointer set. From here on there is no content layout to add
    // rows to.
    EXPECT_TRUE(area.isNull());
    EXPECT_EQ(page.contentLayout(), nullptr);
    EXPECT_EQ(page.mainLayout()->count(), 0);
    // A second removal finds nothing left and must be harmless.
    page.removeScrollArea();
    auto* own = new QLabel("own");
    page.mainLayout()->addWidget(own);
    EXPECT_EQ(own->parentWidget(), &page);
}

TEST(ScrollSettingPanel, TheSliderRowsCarryTheirCaptionRangeAndFormat) {
    struct Case {
        // The four factories share this signature, so one loop can run them all through a member
        // pointer.
        QHBoxLayout* (ScrollSettingPanel::*build)(QAbstractSlider**);
        const char* caption;
        int minimum;
        int maximum;
        int loaded;
        const char* shown;
    };
    const Case cases[] = {
        {&ScrollSettingPanel::createOpacityRow, "透 明 度", 0, 100, 100, "100%"},
        {&ScrollSettingPanel::createRotationRow, "旋    转", -360, 360, -90, "-90°"},
        {&ScrollSettingPanel::createScaleRow, "缩    放", 0, 1000, 1000, "1000%"},
        {&ScrollSettingPanel::createVolumeRow, "音    量", 0, 100, 50, "50"},
    };
    for (const Case& c : cases) {
        Page page(nullptr);
        QAbstractSlider* slider = nullptr;
        QHBoxLayout* row = (page.*c.build)(&slider);
        page.contentLayout()->addLayout(row);
        // The spaces inside the captions are part of the expected text.
        EXPECT_EQ(captionOf(row), QString::fromUtf8(c.caption));
        ASSERT_NE(qobject_cast<CSlider*>(slider), nullptr) << c.caption;
        EXPECT_EQ(slider->minimum(), c.minimum) << c.caption;
        EXPECT_EQ(slider->maximum(), c.maximum) << c.caption;
        ASSERT_NE(page.labelForSlider(slider), nullptr);
        EXPECT_EQ(page.labelForSlider(slider)->text(), "") << c.caption;
        // The label starts empty and is filled when the slider changes. The loaded values all
        // differ from a new slider's 0, since setting an equal value would emit nothing. Loading
        // -90, for example, shows "-90°".
        slider->setValue(c.loaded);
        EXPECT_EQ(page.labelForSlider(slider)->text(), QString::fromUtf8(c.shown)) << c.caption;
    }
}

TEST(ScrollSettingPanel, ThePositionRowHoldsTwoWheelSpinBoxesToTenThousand) {
    Page page(nullptr);
    QDoubleSpinBox* x = nullptr;
    QDoubleSpinBox* y = nullptr;
    QHBoxLayout* row = page.createPositionRow(&x, &y);
    page.contentLayout()->addLayout(row);
    EXPECT_EQ(captionOf(row), QString::fromUtf8("位    移"));
    // The row's items are the caption, the X pair and the Y pair; each pair is a nested layout of
    // name and box.
    ASSERT_EQ(row->count(), 3);
    for (auto [index, box, name] : {std::tuple{1, x, "X"}, std::tuple{2, y, "Y"}}) {
        ASSERT_NE(qobject_cast<CDoubleSpinBox*>(box), nullptr) << name;
        QLayout* nested = row->itemAt(index)->layout();
        ASSERT_NE(nested, nullptr) << name;
        EXPECT_EQ(captionOf(nested), name);
        EXPECT_EQ(nested->itemAt(1)->widget(), box);
        EXPECT_EQ(box->minimum(), -10000.0);
        EXPECT_EQ(box->maximum(), 10000.0);
        // Input out of range is clamped, so 20000 becomes 10000. The box then goes back to 0,
        // because at the maximum a wheel step up would change nothing.
        box->setValue(20000);
        EXPECT_EQ(box->value(), 10000.0) << name;
        box->setValue(0);
        // An angle delta of 120 is one notch of an ordinary wheel and raises the box by one step,
        // from 0 to 1.
        QWheelEvent up(QPointF(5, 5), box->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &up);
        EXPECT_EQ(box->value(), 1.0) << name << " takes the wheel";
    }
}

TEST(ScrollSettingPanel, TheIconRowsHoldTheirButtonsInOrderWithIconsThatLoad) {
    using Build = std::function<QHBoxLayout*(Page&, std::vector<CPushButton*>&)>;
    struct Case {
        const char* caption;
        // The factories take different numbers of pointers, so each case wraps its own call. The
        // vector must be resized before the addresses are taken, as growing it later could move
        // its elements.
        Build build;
        QStringList icons;
    };
    const Case cases[] = {
        {"遮    罩",
         [](Page& page, std::vector<CPushButton*>& b) {
             b.resize(5);
             return page.createMaskRow(&b[0], &b[1], &b[2], &b[3], &b[4]);
         },
         {"none_mask", "circle_mask", "rect_mask", "hexagon_mask", "five_pointed_mask"}},
        {"旋转设置",
         [](Page& page, std::vector<CPushButton*>& b) {
             b.resize(4);
             return page.createRotateButtonsRow(&b[0], &b[1], &b[2], &b[3]);
         },
         {"lefit_roat", "right_rota", "vertically_flip", "horizontally_flip"}},
    };
    for (const Case& c : cases) {
        Page page(nullptr);
        std::vector<CPushButton*> buttons;
        QHBoxLayout* row = c.build(page, buttons);
        page.contentLayout()->addLayout(row);
        EXPECT_EQ(captionOf(row), QString::fromUtf8(c.caption));
        // That makes 5 + 2 = 7 items for the mask row and 4 + 2 = 6 for the rotation row. With the
        // caption at 0, button i is item i + 1.
        ASSERT_EQ(row->count(), static_cast<int>(buttons.size()) + 2) << "caption, buttons, stretch";
        EXPECT_NE(row->itemAt(row->count() - 1)->spacerItem(), nullptr);
        for (int i = 0; i < c.icons.size(); ++i) {
            const QString normal = kIcons + c.icons[i] + ".png";
            const QString active = kIcons + c.icons[i] + "_active.png";
            EXPECT_EQ(row->itemAt(i + 1)->widget(), buttons[i]);
            EXPECT_EQ(buttons[i]->maximumSize(), QSize(22, 22));
            EXPECT_EQ(buttons[i]->styleSheet(), QStringLiteral("QPushButton{border-image:url(%1)}QPushButton:"
                                                               "pressed{border-image:url(%2)}\nQToolTip{"
                                                               "background-color: #ffffff; color:#484848;}")
                                                    .arg(normal, active));
            // The sheet comparison would pass with missing pictures too, as it compares text
            // alone. Loading both shows that the resources exist under these names.
            EXPECT_FALSE(QPixmap(normal).isNull()) << normal.toStdString();
            EXPECT_FALSE(QPixmap(active).isNull()) << active.toStdString();
        }
    }
}

TEST(ScrollSettingPanel, ACategoryRowChecksItsFirstNameAndReportsClicksMadeAfterwards) {
    kytest::useWidgetTestFont();
    Page page(nullptr);
    QWidget* made = nullptr;
    QHBoxLayout* row =
        page.createCategoryRow({QString::fromUtf8("常规变速"), QString::fromUtf8("曲线变速")}, &made);
    page.contentLayout()->addLayout(row);
    auto* selector = qobject_cast<CateSelectorWidget*>(made);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(row->contentsMargins(), QMargins(12, 0, 0, 0));
    EXPECT_EQ(row->itemAt(0)->widget(), selector);
    EXPECT_EQ(selector->currentCate(), 0);
    // The children are listed in the order they were added, which here is the order of the
    // category indexes.
    const QList<CPushButton*> buttons = selector->findChildren<CPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(textsOf(buttons), QStringList({QString::fromUtf8("常规变速"), QString::fromUtf8("曲线变速")}));
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());
    for (CPushButton* button : buttons) {
        EXPECT_EQ(button->maximumSize(), QSize(60, 25));
        EXPECT_EQ(button->font().pixelSize(), 12);
        EXPECT_EQ(button->styleSheet(),
                  "QPushButton{background-color:rgb(15, 15, 15);border:none;border-radius:4px}\n"
                  "QPushButton:checked{color:#6495ED}");
    }
    // Attached after the row is built, so the initial choice of index 0 isn't counted. The click
    // must then give exactly one signal, carrying the new index 1.
    QSignalSpy chosen(selector, &CateSelectorWidget::currentCateChanged);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[0]->isChecked());

    // The animation tabs are a category selector as well, with three fixed names and the same
    // starting index.
    CateSelectorWidget* animations = nullptr;
    page.contentLayout()->addLayout(page.createAnimationTabs(&animations));
    ASSERT_NE(animations, nullptr);
    EXPECT_EQ(textsOf(animations->findChildren<CPushButton*>()),
              QStringList({QString::fromUtf8("入场动画"), QString::fromUtf8("出场动画"),
                           QString::fromUtf8("循环动画")}));
    EXPECT_EQ(animations->currentCate(), 0);
}

// The row neither filters answers nor shows them: checking for an invalid colour and repainting
// the swatch is left to the callback's side.
TEST(ScrollSettingPanel, AColourRowPassesEveryAnswerOnAndLeavesItsSwatchBlack) {
    Page page(nullptr);
    // A default QColor is invalid and plays the part of a cancelled dialog.
    AnsweringColorDialog dialog({QColor(0, 128, 255), QColor()});
    page.setColorDialog(&dialog);
    std::vector<QColor> passed;
    QWidget* made = nullptr;
    QHBoxLayout* row = page.createColorRow(QString::fromUtf8("文本颜色"), &made,
                                           [&passed](const QColor& colour) { passed.push_back(colour); });
    page.contentLayout()->addLayout(row);
    auto* swatch = qobject_cast<CPushButton*>(made);
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(captionOf(row), QString::fromUtf8("文本颜色"));
    EXPECT_EQ(row->itemAt(1)->widget(), swatch);
    EXPECT_NE(row->itemAt(2)->spacerItem(), nullptr);
    // Minimum and maximum agree, so no layout can change the size. TextSwatchOnDisplay finds its
    // swatch by exactly this 60 by 30.
    EXPECT_EQ(swatch->maximumSize(), QSize(60, 30));
    EXPECT_EQ(swatch->minimumSize(), QSize(60, 30));

    QTest::mouseClick(swatch, Qt::LeftButton);
    QTest::mouseClick(swatch, Qt::LeftButton);
    EXPECT_EQ(dialog.asked, 2);
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_EQ(passed[0], QColor(0, 128, 255));
    EXPECT_FALSE(passed[1].isValid()) << "a cancel reaches the callback too";
    EXPECT_EQ(swatch->palette().color(QPalette::Button), QColor(0, 0, 0)) << "the row never recolours it";
}
