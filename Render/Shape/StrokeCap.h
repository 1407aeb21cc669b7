#pragma once

namespace KYVideoEngine::Core {

// How a stroke ends at the ends of an open path.
enum class StrokeCap : int {
    Round = 0,
    Square = 1,
    Butt = 2,
};

}  // namespace KYVideoEngine::Core
