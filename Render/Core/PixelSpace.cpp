#include "Render/Core/PixelSpace.h"

namespace KYVideoEngine::Core {
namespace {

Mat4 centerToTopLeft(float width, float height) {
    return Mat4(1, 0, 0, width * 0.5f, 0, -1, 0, height * 0.5f, 0, 0, -1, 0, 0, 0, 0, 1, false);
}

}  // namespace

Mat4 pixelToGLMatrix(const Mat4& m, float width, float height) {
    return Mat4::topLeftToCenter(width, height) * m * centerToTopLeft(width, height);
}

Mat4 glToPixelMatrix(const Mat4& m, float width, float height) {
    return centerToTopLeft(width, height) * m * Mat4::topLeftToCenter(width, height);
}

}  // namespace KYVideoEngine::Core
