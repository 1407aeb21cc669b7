#include <gtest/gtest.h>

#include <memory>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>

#include "editor/helper/TextMeasures.h"
#include "editor/panels/LayerSettingPanel.h"
#include "editor/panels/LayerTopWidget.h"
#include "editor/widgets/CDoubleSpinBox.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CSlider.h"
#include "editor/widgets/CateSelectorWidget.h"
#include "editor/widgets/ImgButtonCateWidget.h"
#include "tests/support/editor/WidgetTestFont.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

const QStringList kTitles{QString::fromUtf8("基础"), QStringLiteral("Colour")};
const QStringList kIcons{QStringLiteral(":eachGroup/eachGroup/asset.png"),
                         QStringLiteral(":eachGroup/eachGroup/text.png")};
const QStringList kActiveIcons{QStringLiteral(":eachGroup/eachGroup/asset_active.png"),
                               QStringLiteral(":eachGroup/eachGroup/text_active.png")};

QList<CImgButton*> iconTabs(const LayerSettingPanel& panel) {
    return panel.topWidget()->iconSelector()->findChildren<CImgButton*>();
}

void click(CImgButton* tab) {
    QTest::mouseClick(tab->findChild<CLabel*>(), Qt::LeftButton);
}

// A panel whose builders a test calls, with its rows placed in its own
// widget tree.
class RowPanel : public LayerSettingPanel {
public:
    RowPanel() : LayerSettingPanel(QStringList()) {}
    void place(QLayout* row) { mMainLayout->addLayout(row); }
    QVBoxLayout* mainLayout() const { return mMainLayout; }
};

}  // namespace

TEST(LayerTabBar, AnIconBarStartsOnTabZeroAndReportsEveryClickThroughThePanel) {
    kytest::useWidgetTestFont();
    LayerSettingPanel panel(kTitles, kIcons, kActiveIcons);
    QSignalSpy bar(panel.topWidget(), &LayerTopWidget::signal_changedIndex);
    QSignalSpy options(&panel, &LayerSettingPanel::signal_optionChanged);
    const auto indices = [](const QSignalSpy& spy) {
        QList<int> out;
        for (const QList<QVariant>& call : spy) out.append(call.at(0).toInt());
        return out;
    };

    const QList<CImgButton*> tabs = iconTabs(panel);
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(panel.topWidget()->iconSelector()->currentCate(), 0);
    EXPECT_TRUE(tabs[0]->isChecked());
    EXPECT_FALSE(tabs[1]->isChecked());
    EXPECT_EQ(tabs[0]->currentStatus(), 1) << "the chosen tab shows its active icon";
    EXPECT_EQ(tabs[1]->currentStatus(), 0);

    click(tabs[1]);
    EXPECT_EQ(indices(bar), QList<int>({1}));
    EXPECT_EQ(indices(options), QList<int>({1}));
    EXPECT_TRUE(tabs[1]->isChecked());
    EXPECT_FALSE(tabs[0]->isChecked());
    EXPECT_EQ(tabs[1]->currentStatus(), 1);
    EXPECT_EQ(tabs[0]->currentStatus(), 0);
    click(tabs[1]);
    EXPECT_EQ(indices(bar), QList<int>({1, 1})) << "the chosen tab again";
    EXPECT_EQ(indices(options), QList<int>({1, 1}));
    EXPECT_TRUE(tabs[1]->isChecked());
    click(tabs[0]);
    EXPECT_EQ(indices(options), QList<int>({1, 1, 0}));
}

TEST(LayerTabBar, AnIconTabIsItsTitleAtTwelvePixelsPlusTwoByForty) {
    kytest::useWidgetTestFont();
    LayerSettingPanel panel(kTitles, kIcons, kActiveIcons);
    LayerTopWidget* bar = panel.topWidget();
    EXPECT_EQ(bar->minimumHeight(), 40);
    EXPECT_EQ(bar->maximumHeight(), 40);
    const QList<CImgButton*> tabs = iconTabs(panel);
    ASSERT_EQ(tabs.size(), 2);
    for (int i = 0; i < tabs.size(); ++i) {
        QFont font = tabs[i]->font();
        font.setPixelSize(12);
        EXPECT_EQ(tabs[i]->minimumSize(), QSize(textWidth(kTitles[i], font) + 2, 40)) << i;
        EXPECT_EQ(tabs[i]->maximumSize(), tabs[i]->minimumSize()) << i;
    }
    EXPECT_EQ(bar->tabLayout(), panel.topLayout());
    EXPECT_EQ(bar->tabLayout()->itemAt(0)->widget(), bar->iconSelector());
}

TEST(LayerTabBar, ATextBarSizesItsButtonsToTheTitlesAndChoosesNothingAtTheStart) {
    kytest::useWidgetTestFont();
    LayerSettingPanel panel(kTitles);
    QStringList heard;
    QObject::connect(&panel, &LayerSettingPanel::signal_optionChanged, &panel,
                     [&heard](int index) { heard.append(QString::number(index)); });
    LayerTopWidget* bar = panel.topWidget();
    EXPECT_EQ(bar->maximumHeight(), 25);
    ASSERT_NE(bar->textSelector(), nullptr);
    EXPECT_EQ(bar->iconSelector(), nullptr);
    EXPECT_EQ(bar->textSelector()->currentCate(), -1);
    const QList<CPushButton*> buttons = bar->textSelector()->findChildren<CPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->text(), kTitles[i]);
        EXPECT_EQ(buttons[i]->maximumSize(), QSize(textWidth(kTitles[i], buttons[i]->font()), 25)) << i;
    }
    EXPECT_TRUE(buttons[0]->styleSheet().startsWith("color:#FFFFFF;border-width:1px")) << "underlined";
    EXPECT_TRUE(buttons[1]->styleSheet().startsWith("color:#888888;border-width:0px"));

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(heard, QStringList({"1", "1"}));
    EXPECT_TRUE(buttons[0]->styleSheet().startsWith("color:#888888"));
    EXPECT_TRUE(buttons[1]->styleSheet().startsWith("color:#FFFFFF"));
}

TEST(LayerTabBar, WithoutTitlesEitherFormIsAnEmptyStripOfItsHeight) {
    struct Case {
        bool iconForm;
        int height;
    };
    for (const Case& c : {Case{true, 40}, Case{false, 25}}) {
        auto panel = c.iconForm
                         ? std::make_unique<LayerSettingPanel>(QStringList(), QStringList(), QStringList())
                         : std::make_unique<LayerSettingPanel>(QStringList());
        LayerTopWidget* bar = panel->topWidget();
        EXPECT_EQ(bar->minimumHeight(), c.height);
        EXPECT_EQ(bar->maximumHeight(), c.height);
        EXPECT_EQ(bar->tabLayout()->count(), 0) << c.height;
        EXPECT_TRUE(bar->findChildren<CImgButton*>().isEmpty());
        EXPECT_TRUE(bar->findChildren<CPushButton*>().isEmpty());
        QSignalSpy options(panel.get(), &LayerSettingPanel::signal_optionChanged);
        panel->show();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(30, 10));
        EXPECT_EQ(options.count(), 0);
    }
}

TEST(LayerSettingPanel, TheTabBarComesFirstAndCanBeRemoved) {
    LayerSettingPanel panel(kTitles, kIcons, kActiveIcons);
    auto* layout = qobject_cast<QVBoxLayout*>(panel.layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 2, 0));
    EXPECT_EQ(layout->itemAt(0)->widget(), panel.topWidget());
    ASSERT_NE(panel.topLayout(), nullptr);

    QPointer<LayerTopWidget> bar = panel.topWidget();
    panel.removeTopWidget();
    EXPECT_TRUE(bar.isNull());
    EXPECT_EQ(panel.topWidget(), nullptr);
    EXPECT_EQ(panel.topLayout(), nullptr);
    EXPECT_EQ(layout->count(), 0);
    panel.removeTopWidget();
}

TEST(LayerSettingPanel, ASliderRowsLabelShowsTheValueInItsFormatOnceItChanges) {
    struct Case {
        const char* format;
        int value;
        const char* shown;
    };
    const Case cases[] = {{"%1%", 50, "50%"}, {"", 50, "50"}, {"%1°", -90, "-90°"}, {"%1s", 15, "15s"}};
    for (const Case& c : cases) {
        RowPanel panel;
        QAbstractSlider* slider = nullptr;
        QHBoxLayout* row =
            panel.createSliderRow(QString::fromUtf8("旋    转"), &slider, QString::fromUtf8(c.format));
        panel.place(row);
        ASSERT_NE(qobject_cast<CSlider*>(slider), nullptr);
        slider->setRange(-360, 360);
        QLabel* label = panel.labelForSlider(slider);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "") << "empty until the value first changes";
        EXPECT_EQ(slider->orientation(), Qt::Horizontal);

        // What a drag does: the position moves and, tracking, the value.
        slider->setSliderDown(true);
        slider->setSliderPosition(c.value);
        slider->setSliderDown(false);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.shown)) << c.format;

        ASSERT_EQ(row->count(), 3);
        EXPECT_EQ(qobject_cast<QLabel*>(row->itemAt(0)->widget())->text(), QString::fromUtf8("旋    转"));
        EXPECT_EQ(row->itemAt(1)->widget(), slider);
        EXPECT_EQ(row->itemAt(2)->widget(), label);
        EXPECT_EQ(label->font().pixelSize(), 11);
    }
}

TEST(LayerSettingPanel, LoadingASliderSetsValueAndLabelWithoutAnyValueChanged) {
    RowPanel panel;
    QAbstractSlider* slider = nullptr;
    panel.place(panel.createSliderRow(QStringLiteral("speed"), &slider, QStringLiteral("%1x")));
    slider->setRange(-360, 360);
    QSignalSpy changes(slider, &QAbstractSlider::valueChanged);

    panel.updateSliderLabel(slider, 450, QString::fromUtf8("%1°"));
    EXPECT_EQ(slider->value(), 360) << "clamped by the slider";
    EXPECT_EQ(panel.labelForSlider(slider)->text(), QString::fromUtf8("450°")) << "the value as given";
    panel.updateSliderLabel(slider, 7, QString());
    EXPECT_EQ(panel.labelForSlider(slider)->text(), "7");
    panel.updateSliderText(slider, 25, QStringLiteral("2.6x"));
    EXPECT_EQ(slider->value(), 25);
    EXPECT_EQ(panel.labelForSlider(slider)->text(), "2.6x");
    EXPECT_EQ(changes.count(), 0);

    QSlider plain(Qt::Horizontal);
    QSignalSpy plainChanges(&plain, &QAbstractSlider::valueChanged);
    panel.updateSliderLabel(&plain, 30, QStringLiteral("%1%"));
    panel.updateSliderText(&plain, 40, QStringLiteral("x"));
    EXPECT_EQ(plain.value(), 40);
    EXPECT_EQ(plainChanges.count(), 0);
    EXPECT_EQ(panel.labelForSlider(&plain), nullptr);
    panel.updateSliderLabel(nullptr, 1, QString());
    EXPECT_EQ(panel.labelForSlider(nullptr), nullptr);
}

TEST(LayerSettingPanel, ASliderRowThatIsDeletedLeavesNoLabelBehind) {
    RowPanel panel;
    QAbstractSlider* slider = nullptr;
    QHBoxLayout* row = panel.createSliderRow(QStringLiteral("a"), &slider, QString());
    panel.place(row);
    QLabel* label = panel.labelForSlider(slider);
    delete label;
    slider->setValue(5);
    EXPECT_EQ(panel.labelForSlider(slider), nullptr);
    panel.updateSliderLabel(slider, 6, QString());
    EXPECT_EQ(slider->value(), 6);
    delete slider;
    EXPECT_EQ(panel.labelForSlider(slider), nullptr)
        << "a slider later made at this address is not the old one";
}

TEST(LayerSettingPanel, TheOtherBuildersMakeTheirRowsAndButtons) {
    RowPanel panel;
    QHBoxLayout* title = panel.createTitleRow(QString::fromUtf8("透 明 度"));
    panel.place(title);
    EXPECT_EQ(title->spacing(), 25);
    ASSERT_EQ(title->count(), 1);
    auto* caption = qobject_cast<QLabel*>(title->itemAt(0)->widget());
    EXPECT_EQ(caption->text(), QString::fromUtf8("透 明 度"));
    EXPECT_EQ(caption->font().pixelSize(), 15);

    QWidget* box = nullptr;
    QHBoxLayout* spin = panel.createSpinBoxRow(QStringLiteral("X"), &box);
    panel.place(spin);
    EXPECT_EQ(spin->spacing(), 5);
    ASSERT_EQ(spin->count(), 3);
    EXPECT_EQ(qobject_cast<QLabel*>(spin->itemAt(0)->widget())->font().pixelSize(), 15);
    ASSERT_NE(qobject_cast<CDoubleSpinBox*>(box), nullptr);
    EXPECT_EQ(spin->itemAt(1)->widget(), box);
    EXPECT_EQ(box->maximumWidth(), 80);
    EXPECT_EQ(box->minimumWidth(), 80);
    EXPECT_NE(spin->itemAt(2)->spacerItem(), nullptr);

    std::unique_ptr<CPushButton> pressed(panel.createIconButton("a.png", "b.png"));
    EXPECT_EQ(pressed->maximumSize(), QSize(22, 22));
    EXPECT_EQ(pressed->minimumSize(), QSize(22, 22));
    EXPECT_EQ(pressed->styleSheet(),
              "QPushButton{border-image:url(a.png)}QPushButton:pressed{border-image:url(b.png)}\n"
              "QToolTip{background-color: #ffffff; color:#484848;}");
    std::unique_ptr<CPushButton> plain(panel.createIconButton("a.png", QString()));
    EXPECT_EQ(plain->styleSheet(), "QPushButton{border-image:url(a.png)}");

    std::unique_ptr<CPushButton> text(panel.createTextButton(QString::fromUtf8("删除")));
    EXPECT_EQ(text->text(), QString::fromUtf8("删除"));
    EXPECT_EQ(text->minimumHeight(), 40);
    EXPECT_EQ(text->maximumHeight(), 40);
    EXPECT_EQ(text->styleSheet(), "border-width:1px;border-style:none none solid none;border-color:#ffffff;");
}
