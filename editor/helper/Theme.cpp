#include "editor/helper/Theme.h"

namespace KYZUVideoEngine::Cutbench {

QColor highlightColor() {
    return QColor(0, 92, 255);
}

QColor accentColor() {
    return QColor::fromRgbF(0.0, 0.3607843, 1.0);
}

QString accentColorName() {
    return QStringLiteral("rgb(0,92,255)");
}

QColor panelColor() {
    return QColor::fromRgbF(0.125490196, 0.125490196, 0.125490196);
}

QString panelColorName() {
    return QStringLiteral("rgb(32, 32, 32)");
}

QColor midColor() {
    const QColor panel = panelColor();
    return QColor::fromRgbF(panel.redF() * 0.4, panel.greenF() * 0.4, panel.blueF() * 0.4);
}

QString frameColorName() {
    return QStringLiteral("rgb(15, 15, 15)");
}

QColor backgroundColor() {
    return QColor::fromRgbF(0.098039215, 0.098039215, 0.098039215);
}

QString backgroundColorName() {
    return QStringLiteral("rgb(25, 25, 25)");
}

QColor textColor() {
    return QColor::fromRgbF(0.95, 0.95, 0.95);
}

QColor windowTextColor() {
    return QColor::fromRgbF(0.568641894, 0.568641894, 0.568641894);
}

}  // namespace KYZUVideoEngine::Cutbench
