/*
 * Adjusts the wrapped Fusion style in three places: the palette, hover tracking per widget and two
 * style hints. Qt calls the palette polish when the style is installed, and the widget polish and
 * unpolish as a widget gains or loses the style. Both widget hooks share one type test, so what
 * one sets the other clears.
 */
#include "editor/app/AppStyle.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyleFactory>

#include "editor/helper/Theme.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

bool takesHover(QWidget* widget) {
    return qobject_cast<QPushButton*>(widget) || qobject_cast<QComboBox*>(widget);
}

}  // namespace

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::polish(QPalette& palette) {
    palette.setColor(QPalette::Highlight, accentColor());
    palette.setColor(QPalette::Window, panelColor());
    palette.setColor(QPalette::Button, backgroundColor());
    palette.setColor(QPalette::ButtonText, textColor());
    palette.setColor(QPalette::WindowText, windowTextColor());
    palette.setColor(QPalette::Text, textColor());
    palette.setColor(QPalette::Mid, midColor());
    palette.setColor(QPalette::Base, backgroundColor());

    // Reads the window brush set above, so it must follow that line. A factor of 120 divides the
    // colour's brightness by 1.2: 60 becomes 50.
    QBrush disabled = palette.window();
    disabled.setColor(disabled.color().darker(120));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::Base, QPalette::Button, QPalette::Mid}) {
        // The setColor calls above name no colour group and so write the disabled group too; run
        // earlier, this loop would be overwritten.
        palette.setBrush(QPalette::Disabled, role, disabled);
    }
}

void AppStyle::polish(QWidget* widget) {
    if (takesHover(widget)) widget->setAttribute(Qt::WA_Hover, true);
}

void AppStyle::unpolish(QWidget* widget) {
    if (takesHover(widget)) widget->setAttribute(Qt::WA_Hover, false);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_EtchDisabledText) return 1;
    if (hint == QStyle::SH_DitherDisabledText) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace KYZUVideoEngine::Cutbench
