#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// The scrambled form of an encrypted asset file:
//   0   6  "KYATA" and a zero byte
//   6   1  period (signed, at least 1)
//   8   4  entry count (signed, above 0; written as 1)
//   12  1  pattern flag (0 or 1)
//   13  1  shift seed (signed; written as 1 to 127)
//   16  60 entry record: name (50 bytes, zero-filled), 2 unused, body size
//          (unsigned 32-bit), body offset (signed 32-bit), scrambled
//   76  .. body, scrambled
// Every byte of the record and the body is moved by the shift S modulo 256.
// The reader takes S away where movesDown() says so and adds it elsewhere;
// the writer does the opposite.
//
// Rules of this engine (files made with other rules will not read):
//   S      = ((seed as an unsigned byte) * 37) mod 255 + 1, so 1 to 255, never 0
//   period = S mod 7 + 2, so 2 to 8
class ScrambledAssetFile {
public:
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kRecordSize = 60;
    static constexpr size_t kNameSize = 50;

    struct Header {
        int8_t period = 1;
        int32_t entryCount = 0;
        uint8_t patternFlag = 0;
        int8_t shiftSeed = 0;
    };
    struct Entry {
        std::string name;
        uint32_t bodySize = 0;
        int32_t bodyOffset = 0;
    };

    static uint8_t shiftFromSeed(int8_t seed);
    static int8_t periodFromShift(uint8_t shift);
    // Reads the fields of a 16-byte header; false when the magic is missing.
    static bool parseHeader(const uint8_t* bytes, Header& header);

    // Reads and unscrambles the file. Content holds every byte after the
    // record, size the length of the document at its start. False, with
    // everything cleared, for a missing or truncated file, a wrong magic, an
    // entry count of 0 or less, a period below 1 with the pattern flag set, or
    // a body size past the end of the file.
    bool read(const std::string& path);
    // Writes the first size bytes of content; false when size is 0 or the
    // file can't be written.
    bool saveContent(const std::string& path) const;

    // Writes folder's regular file fileName in this form to outputPath, with
    // the given pattern flag and shift seed. False when the folder holds no
    // such file, it can't be read, it is 4 GiB or larger, or the output can't
    // be written.
    static bool write(const std::string& folder, const std::string& fileName, const std::string& outputPath,
                      bool patternFlag, int8_t shiftSeed);

    const Header& header() const { return mHeader; }
    const Entry& entry() const { return mEntry; }
    const std::string& content() const { return mContent; }
    uint64_t size() const { return mSize; }
    // Hands the content over; the object is left empty.
    std::string takeContent();

private:
    void clear();

    Header mHeader;
    Entry mEntry;
    std::string mContent;
    uint64_t mSize = 0;
};

}  // namespace KYVideoEngine::Core
