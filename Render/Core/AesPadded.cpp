#include "Render/Core/AesPadded.h"

#include <algorithm>
#include <cstring>

namespace KYVideoEngine::Core {

std::unique_ptr<uint8_t[]> aesEncryptPadded(const uint8_t* data, size_t length, const AesKey& key,
                                            size_t& outLength) {
    outLength = 0;
    const size_t padded = (length / Aes128Ecb::kBlockSize) * Aes128Ecb::kBlockSize + Aes128Ecb::kBlockSize;
    const auto count = static_cast<uint8_t>(padded - length);
    auto buffer = std::make_unique<uint8_t[]>(padded);
    if (length > 0) std::memcpy(buffer.get(), data, length);
    std::memset(buffer.get() + length, count, count);
    Aes128Ecb cipher(key, Aes128Ecb::Direction::Encrypt);
    if (!cipher.process(buffer.get(), padded, buffer.get())) return nullptr;
    outLength = padded;
    return buffer;
}

std::unique_ptr<uint8_t[]> aesDecryptPadded(const uint8_t* data, size_t length, const AesKey& key,
                                            size_t* outLength) {
    if (outLength) *outLength = 0;
    if (length == 0 || length % Aes128Ecb::kBlockSize != 0) return nullptr;
    auto buffer = std::make_unique<uint8_t[]>(length);
    Aes128Ecb cipher(key, Aes128Ecb::Direction::Decrypt);
    if (!cipher.process(data, length, buffer.get())) return nullptr;
    const uint8_t count = buffer[length - 1];
    if (count == 0 || count > Aes128Ecb::kBlockSize || count > length) return nullptr;
    const uint8_t* padding = buffer.get() + length - count;
    if (!std::all_of(padding, padding + count, [count](uint8_t b) { return b == count; })) return nullptr;
    std::memset(buffer.get() + length - count, 0, count);
    if (outLength) *outLength = length - count;
    return buffer;
}

}  // namespace KYVideoEngine::Core
