#pragma once

#include "Render/Core/Mat4.h"

namespace KYVideoEngine::Core {

// Declared here so far: the conversions between pixel space (origin top
// left, y down) and GL space (origin at the centre of a width x height area,
// y up) that drawables use; the keyframed transform itself comes with the
// render graph.

// C x m x C^-1 with C = Mat4::topLeftToCenter(width, height).
Mat4 pixelToGLMatrix(const Mat4& m, float width, float height);
// C^-1 x m x C, the inverse conversion.
Mat4 glToPixelMatrix(const Mat4& m, float width, float height);

}  // namespace KYVideoEngine::Core
