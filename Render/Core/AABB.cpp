#include "Render/Core/AABB.h"

namespace KYVideoEngine::Core {

void AABB::setFromFloats(const float* values, std::size_t count) {
    reset();
    if (!values) return;
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        expandToInclude(Vec3(values[i], values[i + 1], values[i + 2]));
    }
}

void AABB::setFromPoints(const Vec3* points, std::size_t count) {
    reset();
    if (!points || count == 0) return;
    set(points[0], points[0]);
    for (std::size_t i = 1; i < count; ++i) expandToInclude(points[i]);
}

}  // namespace KYVideoEngine::Core
