#pragma once

namespace KYVideoEngine::Core {

class Path;

// The two new paths of a split, both owned by the caller.
struct PathPair {
    Path* first = nullptr;
    Path* second = nullptr;
};

}  // namespace KYVideoEngine::Core
