#pragma once

#include "Render/Edit/KYEditExport.h"

namespace KYEdit {

// Three floats crossing the edit interface by value.
struct KYEDIT_EXPORT KYZUVec3 {
    float x;
    float y;
    float z;
};

}  // namespace KYEdit
