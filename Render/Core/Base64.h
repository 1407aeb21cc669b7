#pragma once

#include <cstddef>
#include <cstdint>

namespace KYVideoEngine::Core {

// Decodes Base64 text (the RFC 4648 alphabet) into out and returns the number
// of bytes decoded; a zero byte follows them, so out needs one byte more than
// the data. The first "=" ends the input. Returns 0 when length is not a
// multiple of 4, when a character is outside the alphabet (the bytes decoded
// before it stay in out), or when the result and its zero byte would not fit
// in capacity bytes.
size_t base64Decode(const char* text, size_t length, uint8_t* out, size_t capacity);

}  // namespace KYVideoEngine::Core
