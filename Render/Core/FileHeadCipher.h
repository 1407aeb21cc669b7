#pragma once

#include <string>

namespace KYVideoEngine::Core {

// The head-encrypted file: the first chunks of 160 bytes are replaced by
// records of a 5-byte length field (decimal ASCII digits, zero-filled after
// them; always "176") and the 176-byte AES-128-ECB ciphertext of the chunk
// with PKCS#7 padding; the rest of the file follows unchanged. Chunk i is
// encrypted with bytes 16i to 16i + 15 of the key text, zero-filled where the
// text is shorter. There are (key text length)/16 + 1 records, fewer when the
// file holds fewer whole chunks.

// Writes inputPath head-encrypted to outputPath. False when the input can't
// be read, the output can't be written, or both name the same file.
bool encryptFileHead(const std::string& inputPath, const std::string& outputPath, const std::string& keyText);

// Undoes encryptFileHead with the same key text. Decodes exactly the records
// the encryption wrote: (key text length)/16 + 1, or fewer when the file is
// too short to hold them (each record is 181 bytes). False, leaving no
// output, when the input can't be read, a record is malformed or does not
// decrypt under its key, or both paths name the same file.
bool decryptFileHead(const std::string& inputPath, const std::string& outputPath, const std::string& keyText);

}  // namespace KYVideoEngine::Core
