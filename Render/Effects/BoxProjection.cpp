/*
 * Turns an output size into a cached centred projection, halving in floats so that a width of 5
 * spans -2.5 to 2.5.
 */
#include "Render/Effects/BoxProjection.h"

namespace KYVideoEngine::Core {

const Mat4& BoxProjection::forSize(const Vec2i& size) {
    if (size != mViewSize) {
        const float halfW = static_cast<float>(size.x()) / 2.0f;
        const float halfH = static_cast<float>(size.y()) / 2.0f;
        mProjection.setToOrtho(-halfW, halfW, halfH, -halfH, -1.0f, 100.0f);
        mViewSize = size;
    }
    return mProjection;
}

}  // namespace KYVideoEngine::Core
