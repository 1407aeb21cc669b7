#pragma once

#include <QColor>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// The theme's colours, which widgets all over the editor take their colours
// from, as QColor or as the style-sheet text of the same colour.

// (0, 92, 255) from integers.
QColor highlightColor();
// The same blue from floating-point components.
QColor accentColor();
// "rgb(0,92,255)".
QString accentColorName();
// Grey 32.
QColor panelColor();
// "rgb(32, 32, 32)".
QString panelColorName();
// Each component of panelColor times 0.4.
QColor midColor();
// "rgb(15, 15, 15)".
QString frameColorName();
// Grey 25.
QColor backgroundColor();
// "rgb(25, 25, 25)".
QString backgroundColorName();
// Grey 0.95 (242).
QColor textColor();
// Grey 145.
QColor windowTextColor();

}  // namespace KYZUVideoEngine::Cutbench
