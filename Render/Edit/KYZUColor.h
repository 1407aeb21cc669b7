#pragma once

#include "Render/Edit/KYEditExport.h"

namespace KYEdit {

// A colour of the edit interface: red, green, blue and alpha, each 0 to 1.
struct KYEDIT_EXPORT KYZUColor {
    float r;
    float g;
    float b;
    float a;
};

}  // namespace KYEdit
