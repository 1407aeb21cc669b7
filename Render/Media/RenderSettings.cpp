#include "Render/Media/RenderSettings.h"

#include <cmath>
#include <limits>

#include "Render/Graph/TransformManager.h"
#include "Render/Shape/Shape.h"

namespace KYVideoEngine::Core {
namespace {

// A float as a 32-bit integer, saturated instead of overflowing.
int32_t toInt32(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t RenderSettings::scaleInt(int32_t value) const {
    if (mPreviewScale == 100) return value;
    // The product is taken in 64 bits, so large sizes never overflow.
    const float x = static_cast<float>(static_cast<int64_t>(value) * mPreviewScale) / 100.0f;
    const float nearest = std::round(x);
    if (std::fabs(x - nearest) < 0.001f) return toInt32(nearest);
    return toInt32(std::floor(x));
}

float RenderSettings::scaleFloat(float value) const {
    return value * static_cast<float>(mPreviewScale) / 100.0f;
}

Vec2i RenderSettings::scaleSize(const Vec2i& size) const {
    const float scale = static_cast<float>(mPreviewScale) / 100.0f;
    return {toInt32(static_cast<float>(size.x()) * scale), toInt32(static_cast<float>(size.y()) * scale)};
}

Mat4 RenderSettings::scaleMatrix(const Mat4& m, float width, float height, bool translationOnly) const {
    if (mPreviewScale == 100) return m;
    const float s = static_cast<float>(mPreviewScale) / 100.0f;
    Mat4 p = translationOnly ? m : glToPixelMatrix(m, width, height);
    p[12] *= s;
    p[13] *= s;
    p[14] *= s;
    return translationOnly ? p : pixelToGLMatrix(p, scaleFloat(width), scaleFloat(height));
}

void RenderSettings::scaleShape(Shape& shape) const {
    if (mPreviewScale == 100) return;
    const float scale = static_cast<float>(mPreviewScale) / 100.0f;
    shape.scale(scale, scale);
}

}  // namespace KYVideoEngine::Core
