#pragma once

#include <openssl/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace KYVideoEngine::Core {

using AesKey = std::array<uint8_t, 16>;

// AES-128 in ECB mode through OpenSSL, without padding: each 16-byte block is
// transformed by itself. The key is expanded once, when the object is made.
class Aes128Ecb {
public:
    enum class Direction { Encrypt, Decrypt };
    static constexpr size_t kBlockSize = 16;

    Aes128Ecb(const AesKey& key, Direction direction);

    // False when OpenSSL could not set the cipher up; process then fails.
    bool valid() const { return mContext != nullptr; }

    // Transforms length bytes, a multiple of 16, from in to out. in and out
    // may be the same buffer, but must not overlap otherwise.
    bool process(const uint8_t* in, size_t length, uint8_t* out);

private:
    struct ContextDeleter {
        void operator()(EVP_CIPHER_CTX* context) const;
    };
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> mContext;
};

}  // namespace KYVideoEngine::Core
