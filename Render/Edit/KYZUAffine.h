#pragma once

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUVec2.h"

namespace KYEdit {

// A 2D affine matrix of the edit interface. A point (x, y) maps to
// (a * x + c * y + tx, b * x + d * y + ty); the identity is
// {1, 0, 0, 1, 0, 0}. The fields are in the order the engine's own matrix
// takes them in its constructor, which stores them row by row instead.
struct KYEDIT_EXPORT KYZUAffine {
    float a;
    float b;
    float c;
    float d;
    float tx;
    float ty;

    KYZUVec2 map(const KYZUVec2& point) const {
        return KYZUVec2{a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
};

}  // namespace KYEdit
