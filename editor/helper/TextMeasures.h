#pragma once

#include <QFont>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// Text measures with which list delegates and timeline clips fit and centre
// names: Qt's font metrics of the font as given. GUI thread.

// The advance width of the text in pixels.
int textWidth(const QString& text, const QFont& font);
// The font's line height in pixels.
int fontLineHeight(const QFont& font);
// The text itself when it fits into width pixels, else the text elided in
// the mode (Qt::ElideRight for the editor's names) to fit.
QString elidedTextForWidth(const QString& text, int width, const QFont& font, Qt::TextElideMode mode);

}  // namespace KYZUVideoEngine::Cutbench
