#pragma once

#include <string>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUColor.h"

namespace KYEdit {

// Every attribute of a text track at once, as textAttribute hands it out.
// Colours are RGBA in 0..1; sizes and widths are pixels of the composite.
struct KYEDIT_EXPORT KYZUTextAttribute {
    std::string content;
    KYZUColor fillColor{1.0f, 1.0f, 1.0f, 1.0f};
    KYZUColor strokeColor{1.0f, 1.0f, 1.0f, 1.0f};
    float strokeWidth = 0.0f;
    float fontSize = 40.0f;
    std::string fontFile;
    // Thousandths of an em, as the host's slider shows it (50 = 0.05 em at
    // any size).
    int tracking = 0;
    // 1 draws the stroke first with the fill over it, 0 the fill first.
    int strokeStyle = 1;
    // 0 horizontal, 1 vertical.
    int direction = 0;
    // 0 start, 1 end, 2 centre.
    int alignment = 0;
};

}  // namespace KYEdit
