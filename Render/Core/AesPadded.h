#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Render/Core/Aes128Ecb.h"

namespace KYVideoEngine::Core {

// AES-128-ECB with PKCS#7 padding. The padding always adds 1 to 16 bytes, each
// holding the number of bytes added, so 16 bytes of data give 32 and none
// give 16. Returns the ciphertext and its length in outLength; null (and
// outLength 0) when the cipher fails.
std::unique_ptr<uint8_t[]> aesEncryptPadded(const uint8_t* data, size_t length, const AesKey& key,
                                            size_t& outLength);

// Undoes aesEncryptPadded. The buffer returned has length bytes: the plaintext,
// then the padding bytes set to 0, so it also reads as a zero-terminated
// string. outLength, when given, receives the plaintext length.
// Null (and outLength 0) when length is 0 or not a multiple of 16, or when the
// padding is not valid PKCS#7 (count 0, above 16, or bytes that differ).
std::unique_ptr<uint8_t[]> aesDecryptPadded(const uint8_t* data, size_t length, const AesKey& key,
                                            size_t* outLength = nullptr);

}  // namespace KYVideoEngine::Core
