#pragma once

namespace KYVideoEngine::Core {

class Line;

// The two new segments of a split, both owned by the caller.
struct LinePair {
    Line* left = nullptr;
    Line* right = nullptr;
};

}  // namespace KYVideoEngine::Core
