#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Mat4.h"
#include "Render/Core/Vec2i.h"
#include "Render/Core/Vec3.h"

namespace KYVideoEngine::Core {

class GLShader;
class RenderCameraLayer;
class RenderComp;
class RenderLayer;
struct EffectParameter;

// What the 3D wraps (the cylinder and the box) share: their program setup,
// their own camera that follows the composition's, the model matrix and the
// back-to-front order of their triangles.

// A program with "position" at location 0 and "input_uv" at 1.
std::unique_ptr<GLShader> makeSpaceShader(std::string vertexSource, std::string fragmentSource);

// A camera layer of the owner's composition with the clip planes 1 and
// 200000 (the projection built when it is first followed).
std::unique_ptr<RenderCameraLayer> makeOwnCamera(RenderLayer* owner);

// T(position) * R * S, the rotation in degrees applied in the order x, y, z.
Mat4 modelMatrix(const Vec3& position, const Vec3& rotationDegrees, const Vec3& scale);

// Points the own camera at the viewport (when it has an area) with the
// focal length of the composition's active camera and returns its
// projection times the view of that camera (the inverse of its world
// matrix); without a composition, the projection alone.
Mat4 followCompositionCamera(RenderCameraLayer& own, RenderComp* comp, const Vec2i& viewport);

// Three float parameters into the vector's components (each one that the
// definition has), divided by 100 when percent.
void readVec3(const EffectParameter* x, const EffectParameter* y, const EffectParameter* z, int64_t frame,
              Vec3& out, bool percent);

// A triangle of an index list while it is sorted.
struct DepthTriangle {
    float depth = 0.0f;
    int32_t faceNumber = 0;
    uint32_t index[3] = {0, 0, 0};
};

// Reorders the triangles of indices (three indices each) by the depth of
// their centroids under mvp, the greatest (farthest) first: the z of
// mvp * centroid, divided by w when projected. faceNumbers, when given,
// holds one number per triangle and is reordered alike. scratch is the
// caller's, kept between frames. Equal depths keep no particular order.
template <class Point>
void sortTrianglesFarthestFirst(const Mat4& mvp, const std::vector<Point>& vertices,
                                std::vector<uint32_t>& indices, std::vector<int32_t>* faceNumbers,
                                bool projected, std::vector<DepthTriangle>& scratch) {
    const size_t count = indices.size() / 3;
    scratch.resize(count);
    for (size_t t = 0; t < count; ++t) {
        DepthTriangle& triangle = scratch[t];
        Vec3 centre(0.0f, 0.0f, 0.0f);
        for (size_t k = 0; k < 3; ++k) {
            triangle.index[k] = indices[t * 3 + k];
            const Point& p = vertices[triangle.index[k]];
            centre = centre + Vec3(p.x, p.y, p.z);
        }
        centre = centre * (1.0f / 3.0f);
        triangle.depth = projected ? mvp.projectPoint(centre).z() : mvp.transformPoint(centre).z();
        triangle.faceNumber = faceNumbers && t < faceNumbers->size() ? (*faceNumbers)[t] : 0;
    }
    std::sort(scratch.begin(), scratch.end(),
              [](const DepthTriangle& a, const DepthTriangle& b) { return a.depth > b.depth; });
    for (size_t t = 0; t < count; ++t) {
        for (size_t k = 0; k < 3; ++k) indices[t * 3 + k] = scratch[t].index[k];
        if (faceNumbers && t < faceNumbers->size()) (*faceNumbers)[t] = scratch[t].faceNumber;
    }
}

}  // namespace KYVideoEngine::Core
