#pragma once

namespace KYVideoEngine::Core {

class Shape;

// The two pieces of a split shape, both owned by the caller.
struct ShapePair {
    Shape* first = nullptr;
    Shape* second = nullptr;
};

}  // namespace KYVideoEngine::Core
