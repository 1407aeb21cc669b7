#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// How the template-player root stacks a dynamic template's part among the
// parts already placed; stored as read from the description's "offsets", so
// any other value may occur and means "behind".
enum DynamicStyle : int32_t {
    kDynamicStyleBehind = 0,
    kDynamicStyleInFront = 1,
};

}  // namespace KYVideoEngine::Core
