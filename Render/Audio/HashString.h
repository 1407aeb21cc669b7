#pragma once

#include <cstdint>
#include <string_view>

namespace KYVideoEngine::Audio {

// h = h * 101 + byte over the text's bytes (taken as signed), from 0; 0 for
// empty text. Wraps around on overflow.
int64_t hashString(std::string_view text);

}  // namespace KYVideoEngine::Audio
