#include "Render/Media/CameraRawHeader.h"

#include <cstring>
#include <fstream>

namespace KYVideoEngine::Core {
namespace {

struct Signature {
    size_t offset;
    const char* bytes;
    size_t size;
};

// Each at its offset from the file's start.
constexpr Signature kSignatures[] = {
    {0, "II*\0", 4},     // TIFF, Intel order
    {0, "MM\0*", 4},     // TIFF, Motorola order
    {0, "IIRO", 4},      // Olympus ORF
    {0, "IIRS", 4},      // Olympus ORF
    {0, "MMOR", 4},      // Olympus ORF, Motorola order
    {0, "IIU\0", 4},     // Panasonic RW2 and RAW, Leica RWL
    {6, "HEAPCCDR", 8},  // Canon CRW
    {4, "ftypcrx ", 8},  // Canon CR3
    {0, "\0MRM", 4},     // Minolta MRW
    {0, "FUJIFILM", 8},  // Fujifilm RAF
    {0, "FOVb", 4},      // Sigma X3F
};

constexpr size_t kHeadBytes = 16;

}  // namespace

bool CameraRawHeader::present(const uint8_t* data, size_t size) {
    if (!data) return false;
    for (const Signature& s : kSignatures) {
        if (s.offset + s.size <= size && std::memcmp(data + s.offset, s.bytes, s.size) == 0) return true;
    }
    return false;
}

bool CameraRawHeader::inFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t head[kHeadBytes] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return present(head, static_cast<size_t>(in.gcount()));
}

}  // namespace KYVideoEngine::Core
