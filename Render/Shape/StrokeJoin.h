#pragma once

namespace KYVideoEngine::Core {

// How a stroke turns a corner.
enum class StrokeJoin : int {
    Round = 0,
    Bevel = 1,
    Miter = 2,
};

}  // namespace KYVideoEngine::Core
