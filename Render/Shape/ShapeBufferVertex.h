#pragma once

namespace KYVideoEngine::Core {

// The vertex of all shape drawing, 24 bytes: a position (z always 0) and a
// texture coordinate (w always 1). u runs across an edge (0 and 1 on the two
// sides of a fringe or stroke band, 0.5 on the outline and inside fills); v
// is 1, or 0 at the far end of a butt cap's fade.
struct ShapeBufferVertex {
    ShapeBufferVertex() = default;
    ShapeBufferVertex(float px, float py, float pu, float pv) : x(px), y(py), u(pu), v(pv) {}

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float w = 1.0f;
};

static_assert(sizeof(ShapeBufferVertex) == 24, "the GL attribute layout expects 6 packed floats");

}  // namespace KYVideoEngine::Core
