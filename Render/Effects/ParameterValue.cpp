#include "Render/Effects/ParameterValue.h"

namespace KYVideoEngine::Core {

void ParameterValue::setText(const char* text, size_t length) {
    mBytes.fill(0);
    if (length > kMaxTextBytes) {
        length = kMaxTextBytes;
        // Not inside a character: continuation bytes are 10xxxxxx.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    }
    std::memcpy(mBytes.data(), text, length);
}

}  // namespace KYVideoEngine::Core
