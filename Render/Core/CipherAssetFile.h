#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Render/Core/Aes128Ecb.h"

namespace KYVideoEngine::Core {

// The cipher form of an encrypted asset file:
//   0   6   "KYATA" and a zero byte
//   6   1   direction flag (0 or 1)
//   7   16  key material
//   23  1   key offset byte (1 to 255)
//   24  4   form number, 2
//   28  ..  AES-128-ECB ciphertext of the document with PKCS#7 padding
// No key is stored: key byte i is key-material byte i moved up (direction
// flag set) or down (flag clear), modulo 256, by the key offset amount.
//
// Rule of this engine (files made with another rule will not read):
//   amount = (key offset byte * 29) mod 255 + 1, so 1 to 255, never 0
class CipherAssetFile {
public:
    static constexpr size_t kHeaderSize = 28;
    static constexpr int32_t kFormNumber = 2;

    struct Header {
        uint8_t direction = 0;
        std::array<uint8_t, 16> keyMaterial{};
        uint8_t keyOffset = 1;
        int32_t formNumber = kFormNumber;
    };

    static uint8_t keyOffsetAmount(uint8_t keyOffset);
    static AesKey buildKey(const Header& header);

    // Reads and decrypts the file; content and size are the document. False,
    // with everything cleared, for a missing file, one shorter than its
    // header, a wrong magic, or a ciphertext that does not decrypt to a
    // padded document. The form number is not checked.
    bool read(const std::string& path);
    // Writes the first size bytes of content; false when size is 0 or the
    // file can't be written.
    bool saveContent(const std::string& path) const;

    // Encrypts the file at sourcePath under the header's key and writes the
    // header and the ciphertext to outputPath.
    static bool write(const std::string& sourcePath, const std::string& outputPath, const Header& header);

    const Header& header() const { return mHeader; }
    const std::string& content() const { return mContent; }
    uint64_t size() const { return mSize; }
    // Hands the content over; the object is left empty.
    std::string takeContent();

private:
    void clear();

    Header mHeader;
    std::string mContent;
    uint64_t mSize = 0;
};

}  // namespace KYVideoEngine::Core
