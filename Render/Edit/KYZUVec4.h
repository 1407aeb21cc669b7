#pragma once

#include "Render/Edit/KYEditExport.h"

namespace KYEdit {

// Four floats crossing the edit interface by value.
struct KYEDIT_EXPORT KYZUVec4 {
    float x;
    float y;
    float z;
    float w;
};

}  // namespace KYEdit
