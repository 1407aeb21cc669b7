#pragma once

#include "Render/Edit/KYEditExport.h"

namespace KYEdit {

// Two floats crossing the edit interface by value. An aggregate: the host
// fills it field by field.
struct KYEDIT_EXPORT KYZUVec2 {
    float x;
    float y;
};

}  // namespace KYEdit
