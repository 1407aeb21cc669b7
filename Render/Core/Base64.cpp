#include "Render/Core/Base64.h"

namespace KYVideoEngine::Core {
namespace {

// The value of a character of the alphabet, or -1.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

size_t base64Decode(const char* text, size_t length, uint8_t* out, size_t capacity) {
    if (length % 4 != 0) return 0;
    size_t written = 0;
    uint32_t bits = 0;
    int bitCount = 0;
    for (size_t i = 0; i < length && text[i] != '='; ++i) {
        const int value = base64Value(static_cast<unsigned char>(text[i]));
        if (value < 0) return 0;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // Keep one byte free for the terminating zero.
            if (written + 1 >= capacity) return 0;
            out[written++] = static_cast<uint8_t>(bits >> bitCount);
            bits &= (1u << bitCount) - 1;
        }
    }
    if (written >= capacity) return 0;
    out[written] = 0;
    return written;
}

}  // namespace KYVideoEngine::Core
