#include "editor/helper/TextMeasures.h"

#include <QFontMetrics>

namespace KYZUVideoEngine::Cutbench {

int textWidth(const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
}

int fontLineHeight(const QFont& font) {
    return QFontMetrics(font).height();
}

QString elidedTextForWidth(const QString& text, int width, const QFont& font, Qt::TextElideMode mode) {
    if (width < textWidth(text, font)) return QFontMetrics(font).elidedText(text, mode, width);
    return text;
}

}  // namespace KYZUVideoEngine::Cutbench
