#pragma once

#include <QColor>

namespace KYZUVideoEngine::Cutbench {

// Asks the user for a colour: the one chosen, an invalid colour when the
// user cancels. The colour rows and the background swatch ask through it
// (SystemColorDialog unless replaced), so that tests can answer in the
// dialog's place.
class ColorDialog {
public:
    virtual ~ColorDialog() = default;
    virtual QColor chooseColor() = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
