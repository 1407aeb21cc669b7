#pragma once

#include <QProxyStyle>

namespace KYZUVideoEngine::Cutbench {

// The editor's dark theme over Qt's "Fusion" style: the theme's palette,
// disabled roles in the window colour darkened by 120, hover events on push
// buttons and combo boxes, and disabled text neither etched nor dithered.
// Handed to QApplication::setStyle, which owns it.
class AppStyle : public QProxyStyle {
    Q_OBJECT

public:
    AppStyle();

    void polish(QPalette& palette) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace KYZUVideoEngine::Cutbench
