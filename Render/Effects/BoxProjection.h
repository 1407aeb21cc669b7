#pragma once

#include "Render/Core/Mat4.h"
#include "Render/Core/Vec2i.h"

namespace KYVideoEngine::Core {

// The orthographic projection of an effect's output box of W by H scaled
// pixels, centred on the origin with y up: x from -W/2 to W/2, y from -H/2
// (bottom) to H/2 (top), near -1, far 100. Built again only when the size
// changes; identity before the first size.
class BoxProjection {
public:
    const Mat4& forSize(const Vec2i& size);

    const Vec2i& size() const { return mViewSize; }
    const Mat4& matrix() const { return mProjection; }

private:
    Vec2i mViewSize;
    Mat4 mProjection;
};

}  // namespace KYVideoEngine::Core
