/*
 * Pins the theme's colours to literal numbers, then checks what AppStyle makes of them. The
 * palette test compares with the theme's functions and not with numbers, so it leans on the first
 * test for the values. Each style test builds its own AppStyle and calls polish directly, without
 * installing the style on the application. The widgets polished here need a running QApplication.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "editor/app/AppStyle.h"
#include "editor/helper/Theme.h"
#include "editor/widgets/CPushButton.h"

using namespace KYZUVideoEngine::Cutbench;

TEST(Theme, ColoursAndTheirStyleSheetTexts) {
    struct Case {
        const char* what;
        QColor colour;
        int red, green, blue;
    };
    const Case cases[] = {{"highlight", highlightColor(), 0, 92, 255},
                          {"accent", accentColor(), 0, 92, 255},
                          {"panel", panelColor(), 32, 32, 32},
                          {"background", backgroundColor(), 25, 25, 25},
                          {"text", textColor(), 242, 242, 242},
                          {"window text", windowTextColor(), 145, 145, 145},
                          {"mid", midColor(), 13, 13, 13}};
    for (const Case& c : cases) {
        // QColor::rgb() reports an opaque colour whatever the alpha is, so the alpha needs its own
        // check.
        EXPECT_EQ(c.colour.rgb(), qRgb(c.red, c.green, c.blue)) << c.what;
        EXPECT_EQ(c.colour.alpha(), 255) << c.what;
    }
    // Mid is 0.4 of the panel: 32 * 0.4 = 12.8, which reads as 13 in whole channels. The tolerance
    // is finer than that: a colour stored as 13 would give 0.0510 against 0.0502 and fail.
    EXPECT_NEAR(midColor().redF(), panelColor().redF() * 0.4, 1e-4);
    // The texts are compared to the letter: the accent's has no spaces after its commas, the
    // others have.
    EXPECT_EQ(accentColorName(), QStringLiteral("rgb(0,92,255)"));
    EXPECT_EQ(panelColorName(), QStringLiteral("rgb(32, 32, 32)"));
    EXPECT_EQ(frameColorName(), QStringLiteral("rgb(15, 15, 15)"));
    EXPECT_EQ(backgroundColorName(), QStringLiteral("rgb(25, 25, 25)"));
}

TEST(AppStyle, ThePaletteIsTheThemesAndDisabledRolesTakeTheDarkenedWindow) {
    AppStyle style;
    QPalette palette;
    style.polish(palette);
    // Active and inactive must agree, so that a window keeps its look when it loses the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_EQ(palette.color(group, QPalette::Highlight), accentColor());
        EXPECT_EQ(palette.color(group, QPalette::Window), panelColor());
        EXPECT_EQ(palette.color(group, QPalette::Button), backgroundColor());
        EXPECT_EQ(palette.color(group, QPalette::ButtonText), textColor());
        EXPECT_EQ(palette.color(group, QPalette::WindowText), windowTextColor());
        EXPECT_EQ(palette.color(group, QPalette::Text), textColor());
        EXPECT_EQ(palette.color(group, QPalette::Mid), midColor());
        EXPECT_EQ(palette.color(group, QPalette::Base), backgroundColor());
    }
    // darker(120) divides the brightness by 1.2, which takes the panel's 32 to about 27.
    const QColor darkened = panelColor().darker(120);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::Base, QPalette::Button, QPalette::Mid}) {
        EXPECT_EQ(palette.color(QPalette::Disabled, role), darkened) << role;
    }
    // The window role is the exception: it keeps the panel colour when disabled, so the darkened
    // parts still differ from what lies behind them.
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Window), panelColor());
}

TEST(AppStyle, PushButtonsAndComboBoxesGetHoverEventsAndDisabledTextIsEtched) {
    AppStyle style;
    QPushButton button;
    CPushButton ownButton;
    QFontComboBox fonts;
    QLabel label;
    for (QWidget* widget : std::initializer_list<QWidget*>{&button, &ownButton, &fonts, &label}) {
        // Cleared first, so that a set attribute can only come from polish. The label is the
        // counterexample that must stay without it.
        widget->setAttribute(Qt::WA_Hover, false);
        style.polish(widget);
    }
    EXPECT_TRUE(button.testAttribute(Qt::WA_Hover));
    EXPECT_TRUE(ownButton.testAttribute(Qt::WA_Hover));
    EXPECT_TRUE(fonts.testAttribute(Qt::WA_Hover));
    EXPECT_FALSE(label.testAttribute(Qt::WA_Hover));
    style.unpolish(&button);
    EXPECT_FALSE(button.testAttribute(Qt::WA_Hover));

    EXPECT_EQ(style.styleHint(QStyle::SH_EtchDisabledText), 1);
    EXPECT_EQ(style.styleHint(QStyle::SH_DitherDisabledText), 0);
    EXPECT_EQ(style.baseStyle()->objectName().toLower(), QStringLiteral("fusion"));
    // Compared with the base style's own answer, not a fixed number: this hint must pass through
    // unchanged.
    EXPECT_EQ(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons),
              style.baseStyle()->styleHint(QStyle::SH_Slider_AbsoluteSetButtons));
}
