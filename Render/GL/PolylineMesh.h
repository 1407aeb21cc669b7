#pragma once

#include <vector>

#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"
#include "Render/Core/Vec4.h"

namespace KYVideoEngine::Core {

// A thin triangle strip along a closed polyline: a band of constant width
// centred on the outline with mitred corners, whose vertices carry a
// per-point attribute and a coverage of 1 on the inner side and 0 on the outer
// one. Drawn with a shader that multiplies alpha by the coverage, it is an
// anti-aliased edge. Vertex layout: x, y, then (a0, a1, a2, coverage), 6
// floats. The point and attribute lists are the caller's and must live until
// build() has run.
class PolylineMesh {
public:
    PolylineMesh() = default;

    // Stores w * 1.01 as the full width of the band.
    void setWidth(float w) { mWidth = w * 1.01f; }
    float width() const { return mWidth; }
    void setPoints(const std::vector<Vec2>* points) { mPoints = points; }
    // Also empties the attribute outputs at once.
    void setSecondary(const std::vector<Vec3>* attributes);
    // Rebuilds every output; they stay empty unless the width exceeds 2e-6,
    // both inputs are set and of one length, and there are at least 3 points.
    void build();
    // Empties the outputs; the inputs stay.
    void clear();

    // The inner points (point + offset), where the band's coverage is 1.
    const std::vector<Vec2>& vertices() const { return mInnerPoints; }
    const std::vector<Vec2>& outerPoints() const { return mOuterPoints; }
    const std::vector<Vec4>& innerAttributes() const { return mInnerAttributes; }
    const std::vector<Vec4>& outerAttributes() const { return mOuterAttributes; }
    // One GL_TRIANGLE_STRIP of stripVertices().size() / 6 vertices.
    const std::vector<float>& stripVertices() const { return mStripVertices; }

private:
    const std::vector<Vec2>* mPoints = nullptr;
    const std::vector<Vec3>* mAttributes = nullptr;
    std::vector<Vec2> mInnerPoints;
    std::vector<Vec2> mOuterPoints;
    std::vector<Vec4> mInnerAttributes;
    std::vector<Vec4> mOuterAttributes;
    std::vector<float> mStripVertices;
    float mWidth = 1.0f;
};

}  // namespace KYVideoEngine::Core
