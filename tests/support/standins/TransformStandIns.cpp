// The pixel/GL matrix conversions of the render graph's transforms, which the
// drawable shapes call before the graph exists.
#include "Render/Graph/TransformManager.h"

namespace KYVideoEngine::Core {

Mat4 pixelToGLMatrix(const Mat4& m, float width, float height) {
    const Mat4 c = Mat4::topLeftToCenter(width, height);
    Mat4 inverse;
    Mat4::invert(c, inverse);
    return c * m * inverse;
}

Mat4 glToPixelMatrix(const Mat4& m, float width, float height) {
    const Mat4 c = Mat4::topLeftToCenter(width, height);
    Mat4 inverse;
    Mat4::invert(c, inverse);
    return inverse * m * c;
}

}  // namespace KYVideoEngine::Core
