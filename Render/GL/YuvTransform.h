#pragma once

#include <array>

namespace KYVideoEngine::Core {

// An affine map between R'G'B' and Y'CbCr with every value in 0..1, as the
// YUV passes apply it: out = matrix * in + offset (to Y'CbCr), or
// out = matrix * (in - offset) (from it). The matrix is row-major. The
// media layer fills it from its colour rules.
struct YuvTransform {
    std::array<float, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<float, 3> offset{0, 0, 0};
};

}  // namespace KYVideoEngine::Core
