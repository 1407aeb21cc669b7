#pragma once

namespace KYVideoEngine::Core {

class Shape;

// The two new shapes of a split, both owned by the caller.
struct ShapePair {
    Shape* first = nullptr;
    Shape* second = nullptr;
};

}  // namespace KYVideoEngine::Core
