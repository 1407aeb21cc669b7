#pragma once

#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// Reads a whole asset file (a template's or package's document) as bytes:
// mode 0 plain, 1 the scrambled form (ScrambledAssetFile), 2 the cipher form
// (CipherAssetFile). Callers pick the mode with isEncryptedAssetFile and hand
// content() on as text; after a failed read content is empty and size 0.
class AssetFileReader {
public:
    enum Mode : int { kPlain = 0, kScrambled = 1, kCipher = 2 };

    explicit AssetFileReader(int mode = kPlain) : mMode(mode) {}

    // Clears content and size, then reads the file in the reader's mode.
    // False when the file can't be read in that form, or for an unknown mode.
    // In the scrambled form content holds every byte after the entry record
    // and size the length of the document at its start; otherwise size is the
    // length of content.
    bool read(const std::string& path);
    // Writes the first size bytes of content to path (created or truncated);
    // false when size is 0 or the file can't be written.
    bool saveContent(const std::string& path) const;

    // Writes folder + "/" + fileName in the scrambled (mode 1) or cipher
    // (mode 2) form to outputPath, with freshly drawn random header values.
    // Any other mode returns false.
    static bool writeAssetFile(int mode, const std::string& folder, const std::string& fileName,
                               const std::string& outputPath);

    int mode() const { return mMode; }
    // Always zero-terminated (content().c_str()).
    const std::string& content() const { return mContent; }
    uint64_t size() const { return mSize; }

private:
    int mMode;
    std::string mContent;
    uint64_t mSize = 0;
};

// Whether the file starts with a scrambled-form header: the magic "KYATA" and
// a zero byte, and an entry count above 0. False for a missing file or one
// shorter than 16 bytes. The cipher form is not recognised here.
bool isEncryptedAssetFile(const std::string& path);

}  // namespace KYVideoEngine::Core
