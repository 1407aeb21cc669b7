#pragma once

#include "Render/Core/Mat4.h"

namespace KYVideoEngine::Core {

// Between the two spaces of a width x height area: pixel space (origin top
// left, y down) and GL space (origin at the centre, y up, z negated). With
// C = Mat4::topLeftToCenter(width, height) the GL form of m is C * m * C^-1.
Mat4 pixelToGLMatrix(const Mat4& m, float width, float height);
Mat4 glToPixelMatrix(const Mat4& m, float width, float height);

}  // namespace KYVideoEngine::Core
