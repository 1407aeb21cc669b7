#include "Render/Audio/HashString.h"

namespace KYVideoEngine::Audio {

int64_t hashString(std::string_view text) {
    // Unsigned arithmetic wraps where the signed form would overflow.
    uint64_t hash = 0;
    for (const char c : text)
        hash = hash * 101u + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
    return static_cast<int64_t>(hash);
}

}  // namespace KYVideoEngine::Audio
