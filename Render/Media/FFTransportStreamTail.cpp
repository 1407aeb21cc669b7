#include "Render/Media/FFTransportStreamTail.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace KYVideoEngine::Core {
namespace {

constexpr int64_t kPacketSize = 188;
constexpr uint8_t kSyncByte = 0x47;

struct PacketHeader {
    bool synced = false;
    int pid = -1;
    // The packet starts a new packet of its stream (payload_unit_start).
    bool unitStart = false;
};

PacketHeader headerAt(const uint8_t* bytes) {
    PacketHeader header;
    header.synced = bytes[0] == kSyncByte;
    header.pid = ((bytes[1] & 0x1F) << 8) | bytes[2];
    header.unitStart = (bytes[1] & 0x40) != 0;
    return header;
}

bool readAt(std::ifstream& file, int64_t offset, int64_t count, std::vector<uint8_t>& out) {
    out.resize(static_cast<size_t>(count));
    file.seekg(offset);
    file.read(reinterpret_cast<char*>(out.data()), count);
    return file.gcount() == count;
}

// The offset of the first packet: a sync byte that the next two packets
// confirm; -1 when the file does not begin so.
int64_t firstPacketOffset(std::ifstream& file, int64_t size) {
    std::vector<uint8_t> head;
    if (size < 3 * kPacketSize || !readAt(file, 0, std::min<int64_t>(size, 4 * kPacketSize), head)) return -1;
    for (int64_t at = 0; at < kPacketSize && at + 2 * kPacketSize < static_cast<int64_t>(head.size()); ++at) {
        if (head[at] == kSyncByte && head[at + kPacketSize] == kSyncByte &&
            head[at + 2 * kPacketSize] == kSyncByte)
            return at;
    }
    return -1;
}

}  // namespace

int64_t FFTransportStreamTail::cutPacketPosition(const AVFormatContext* format, const AVStream* stream,
                                                 const std::string& path) {
    if (!format || !format->iformat || !stream || std::strcmp(format->iformat->name, "mpegts") != 0)
        return -1;
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(path, error);
    if (error) return -1;
    const auto size = static_cast<int64_t>(fileSize);
    std::ifstream file(path, std::ios::binary);
    const int64_t first = file ? firstPacketOffset(file, size) : -1;
    if (first < 0 || (size - first) % kPacketSize == 0) return -1;

    const int64_t broken = first + (size - first) / kPacketSize * kPacketSize;
    const int64_t from = std::max(first, broken - kMaxScanBytes / kPacketSize * kPacketSize);
    std::vector<uint8_t> tail;
    if (!readAt(file, from, size - from, tail)) return -1;
    const auto at = [&](int64_t offset) { return tail.data() + (offset - from); };
    // Whatever began in the broken-off packet never reaches the demuxer's
    // output; the packet before it of the stream ended where it began.
    if (size - broken >= 3) {
        const PacketHeader cut = headerAt(at(broken));
        if (cut.synced && cut.pid == stream->id && cut.unitStart) return -1;
    }
    for (int64_t offset = broken - kPacketSize; offset >= from; offset -= kPacketSize) {
        const PacketHeader header = headerAt(at(offset));
        if (!header.synced) return -1;
        if (header.pid == stream->id && header.unitStart) return offset;
    }
    return -1;
}

}  // namespace KYVideoEngine::Core
