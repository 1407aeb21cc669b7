#include "Render/Core/Aes128Ecb.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace KYVideoEngine::Core {

void Aes128Ecb::ContextDeleter::operator()(EVP_CIPHER_CTX* context) const {
    EVP_CIPHER_CTX_free(context);
}

Aes128Ecb::Aes128Ecb(const AesKey& key, Direction direction) {
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context) return;
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt) != 1)
        return;
    // Padding is the caller's business: the cipher sees whole blocks only.
    if (EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) return;
    mContext = std::move(context);
}

bool Aes128Ecb::process(const uint8_t* in, size_t length, uint8_t* out) {
    if (!mContext || length % kBlockSize != 0) return false;
    // OpenSSL counts in int: hand very large buffers over in whole-block pieces.
    constexpr size_t kMaxPiece = (static_cast<size_t>(INT_MAX) / kBlockSize) * kBlockSize;
    size_t done = 0;
    while (done < length) {
        const size_t piece = std::min(length - done, kMaxPiece);
        int written = 0;
        if (EVP_CipherUpdate(mContext.get(), out + done, &written, in + done, static_cast<int>(piece)) != 1 ||
            static_cast<size_t>(written) != piece) {
            return false;
        }
        done += piece;
    }
    return true;
}

}  // namespace KYVideoEngine::Core
