#include "Render/Media/FFTransportStreamTail.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Render/Media/FFLastPictureCheck.h"

namespace KYVideoEngine::Core {
namespace {

constexpr int64_t kPacketSize = 188;
constexpr uint8_t kSyncByte = 0x47;
// Plain packets, packets after a 4-byte time stamp (camera and Blu-ray
// files) and packets followed by 16 bytes of error correction.
constexpr int64_t kUnitSizes[] = {188, 192, 204};

using Ending = FFTransportStreamTail::Ending;

// Where packet k begins: at mFirst + k * mUnit.
struct Layout {
    int64_t mFirst = -1;
    int64_t mUnit = kPacketSize;

    int64_t packetAt(int64_t index) const { return mFirst + index * mUnit; }
    // The position the demuxer gives a packet: the start of its unit, which
    // a time stamp comes before.
    int64_t demuxerPosition(int64_t offset) const { return offset + kPacketSize - mUnit; }
};

// The length of an adaptation field's own entries (flags, clock references,
// splice countdown, private data, extension); what the field holds beyond
// them is stuffing.
int fieldEntriesLength(const uint8_t* field, int length) {
    const uint8_t flags = field[0];
    int used = 1;
    if (flags & 0x10) used += 6;  // PCR
    if (flags & 0x08) used += 6;  // OPCR
    if (flags & 0x04) used += 1;  // splice countdown
    if ((flags & 0x02) && used < length) used += 1 + field[used];
    if ((flags & 0x01) && used < length) used += 1 + field[used];
    return used;
}

struct PacketHeader {
    bool mSynced = false;
    int mPid = -1;
    // The packet starts a new unit of its stream (payload_unit_start).
    bool mUnitStart = false;
    bool mHasPayload = false;
    // Where the payload begins in the packet.
    int mPayloadOffset = 4;
    // Its adaptation field holds stuffing: the muxer filled the packet up.
    bool mStuffed = false;
};

// At least four bytes are readable; the adaptation field is read only from a
// whole packet.
PacketHeader headerAt(const uint8_t* bytes, bool whole) {
    PacketHeader header;
    header.mSynced = bytes[0] == kSyncByte;
    header.mPid = ((bytes[1] & 0x1F) << 8) | bytes[2];
    header.mUnitStart = (bytes[1] & 0x40) != 0;
    const int control = (bytes[3] >> 4) & 0x3;
    header.mHasPayload = (control & 0x1) != 0;
    if ((control & 0x2) && whole) {
        const int length = bytes[4];
        // A field longer than the packet is damage: nothing of it is read.
        if (5 + length > kPacketSize) {
            header.mHasPayload = false;
            return header;
        }
        header.mPayloadOffset = 5 + length;
        // A field of length 0 is the one-byte stuffing.
        header.mStuffed = length == 0 || fieldEntriesLength(bytes + 5, length) < length;
    }
    return header;
}

bool readAt(std::ifstream& file, int64_t offset, int64_t count, std::vector<uint8_t>& out) {
    out.resize(static_cast<size_t>(count));
    file.seekg(offset);
    file.read(reinterpret_cast<char*>(out.data()), count);
    return file.gcount() == count;
}

// The first packet and the unit size: a sync byte that the next two units
// confirm; mFirst is -1 when the file does not begin so.
Layout layoutOf(std::ifstream& file, int64_t size) {
    constexpr int64_t kLargest = kUnitSizes[std::size(kUnitSizes) - 1];
    std::vector<uint8_t> head;
    if (size < 3 * kPacketSize || !readAt(file, 0, std::min(size, 4 * kLargest), head)) return {};
    const auto length = static_cast<int64_t>(head.size());
    for (const int64_t unit : kUnitSizes) {
        for (int64_t at = 0; at < unit && at + 2 * unit < length; ++at) {
            if (head[at] == kSyncByte && head[at + unit] == kSyncByte && head[at + 2 * unit] == kSyncByte)
                return {at, unit};
        }
    }
    return {};
}

// The bytes of the file's last packets and how to read them.
class Tail {
public:
    // The last `window` bytes, at most, of whole packets and what follows.
    Tail(const Layout& layout, int64_t size, int64_t window) : mLayout(layout), mSize(size) {
        mWholeCount =
            size >= layout.mFirst + kPacketSize ? (size - layout.mFirst - kPacketSize) / layout.mUnit + 1 : 0;
        mFrom = layout.packetAt(std::max<int64_t>(0, mWholeCount - window / layout.mUnit));
    }

    bool read(std::ifstream& file) { return readAt(file, mFrom, mSize - mFrom, mBytes); }

    int64_t wholeCount() const { return mWholeCount; }
    int64_t firstScanned() const { return (mFrom - mLayout.mFirst) / mLayout.mUnit; }
    int64_t offsetOf(int64_t index) const { return mLayout.packetAt(index); }
    const uint8_t* bytesOf(int64_t index) const { return mBytes.data() + (offsetOf(index) - mFrom); }
    PacketHeader header(int64_t index) const { return headerAt(bytesOf(index), true); }
    // What of the broken-off packet after the whole ones is there.
    int64_t brokenBytes() const { return std::max<int64_t>(0, mSize - offsetOf(mWholeCount)); }

private:
    Layout mLayout;
    int64_t mSize;
    int64_t mWholeCount = 0;
    int64_t mFrom = 0;
    std::vector<uint8_t> mBytes;
};

// The unit's declared length after its first six bytes (0 when open), or -1
// when its payload does not begin a unit.
int64_t declaredLength(const uint8_t* packet, const PacketHeader& header) {
    if (kPacketSize - header.mPayloadOffset < 6) return -1;
    const uint8_t* unit = packet + header.mPayloadOffset;
    if (unit[0] != 0 || unit[1] != 0 || unit[2] != 1) return -1;
    return (unit[4] << 8) | unit[5];
}

// The packet after the whole ones broke off. One that starts a unit of the
// stream is dropped with all it began: the unit before it is whole. One that
// carries more of the stream's unit tells that unit lost its end.
bool brokenPacketEnds(const Tail& tail, int pid, Ending& ending) {
    // The header's first three bytes tell the stream and a unit's start, the
    // fourth whether a payload follows; a byte not there reads as 0.
    uint8_t bytes[4] = {};
    const int64_t there = std::min<int64_t>(tail.brokenBytes(), 4);
    if (there < 3) return false;
    std::copy_n(tail.bytesOf(tail.wholeCount()), there, bytes);
    const PacketHeader broken = headerAt(bytes, false);
    if (!broken.mSynced || broken.mPid != pid) return false;
    if (broken.mUnitStart) {
        ending = Ending::kWhole;
        return true;
    }
    if (!broken.mHasPayload) return false;
    ending = Ending::kCut;
    return true;
}

// Judges the unit that starts at packet `start` by its packets up to the end.
Ending endingOf(const Tail& tail, int pid, int64_t start) {
    const PacketHeader first = tail.header(start);
    const int64_t declared = declaredLength(tail.bytesOf(start), first);
    if (declared < 0) return Ending::kWhole;
    Ending ending = Ending::kWhole;
    if (brokenPacketEnds(tail, pid, ending)) return ending;
    int64_t carried = 0;
    PacketHeader last = first;
    for (int64_t index = start; index < tail.wholeCount(); ++index) {
        const PacketHeader header = tail.header(index);
        if (!header.mSynced) return Ending::kWhole;
        if (header.mPid != pid || !header.mHasPayload) continue;
        carried += kPacketSize - header.mPayloadOffset;
        last = header;
    }
    if (declared > 0) return carried >= 6 + declared ? Ending::kWhole : Ending::kCut;
    return last.mStuffed ? Ending::kWhole : Ending::kFull;
}

}  // namespace

FFTransportStreamTail::LastUnit FFTransportStreamTail::lastUnit(const std::string& path, int pid) {
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(path, error);
    if (error) return {};
    std::ifstream file(path, std::ios::binary);
    const Layout layout = file ? layoutOf(file, static_cast<int64_t>(fileSize)) : Layout{};
    if (layout.mFirst < 0) return {};
    // The last unit is one picture: mostly it lies in the first look.
    for (int64_t window = kFirstScanBytes;; window = std::min(window * 4, kMaxScanBytes)) {
        Tail tail(layout, static_cast<int64_t>(fileSize), window);
        if (tail.wholeCount() == 0 || !tail.read(file)) return {};
        for (int64_t index = tail.wholeCount() - 1; index >= tail.firstScanned(); --index) {
            const PacketHeader header = tail.header(index);
            if (!header.mSynced) return {};
            if (header.mPid == pid && header.mUnitStart && header.mHasPayload)
                return {endingOf(tail, pid, index), layout.demuxerPosition(tail.offsetOf(index))};
        }
        if (window >= kMaxScanBytes || tail.firstScanned() == 0) return {};
    }
}

int64_t FFTransportStreamTail::cutPacketPosition(const AVFormatContext* format, const AVStream* stream,
                                                 const std::string& path) {
    if (!format || !format->iformat || !stream || std::strcmp(format->iformat->name, "mpegts") != 0)
        return -1;
    const LastUnit unit = lastUnit(path, stream->id);
    switch (unit.ending) {
        case Ending::kWhole:
            return -1;
        case Ending::kCut:
            return unit.position;
        case Ending::kFull:
            return FFLastPictureCheck::isDamaged(path, stream->index, unit.position) ? unit.position : -1;
    }
    return -1;
}

}  // namespace KYVideoEngine::Core
