/*
 * Finds cut points in a transport stream by walking its packets, then writes the file truncated at
 * a chosen one. The constructor detects the packet spacing, asks FFmpeg for the video packet
 * identifier, groups that stream's packets into units and picks the units to cut around. A step
 * that fails, or fewer than four units, leaves the cut list empty. Offsets in units and cuts all
 * index the same loaded bytes, which write copies and never changes.
 */
#include "tests/support/TransportStreamCuts.h"

#include <algorithm>
#include <fstream>

extern "C" {
#include <libavformat/avformat.h>
}

#include "tests/support/FileBytes.h"

namespace kytest {
namespace {

constexpr int64_t kPacket = 188;

// The packet identifier of the file's best video stream, or -1.
int videoPid(const std::string& path) {
    AVFormatContext* format = nullptr;
    // A failed avformat_open_input frees the context itself, so only a successful open needs the
    // close below.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return -1;
    int pid = -1;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        // For a transport stream, libavformat's stream id is the packet identifier.
        if (index >= 0) pid = format->streams[index]->id;
    }
    avformat_close_input(&format);
    return pid;
}

// The bytes an adaptation field's flags call for, the flags byte included.
int fieldEntries(const uint8_t* field) {
    const uint8_t flags = field[0];
    // The counted entries are two 6-byte clock references and a 1-byte splice countdown: flags of
    // 0x10 give 1 + 6 = 7.
    return 1 + ((flags & 0x10) ? 6 : 0) + ((flags & 0x08) ? 6 : 0) + ((flags & 0x04) ? 1 : 0);
}

}  // namespace

// Counts 188 bytes from the last sync byte even when packets are 192 apart, so the next packet's
// 4-byte prefix is left out.
int64_t TransportStreamCuts::Unit::end() const {
    return mPackets.back() + kPacket;
}

TransportStreamCuts::TransportStreamCuts(const std::string& path) : mBytes(fileBytes(path)) {
    for (const int64_t unit : {int64_t{188}, int64_t{192}}) {
        // Packets spaced 192 apart carry 4 bytes before the sync byte, so the first sync is at 4
        // and the next two at 196 and 388. Three matches in a row are asked for because 0x47 can
        // also occur as data.
        const int64_t at = unit - kPacket;
        if (static_cast<int64_t>(mBytes.size()) > at + 2 * unit && mBytes[at] == 0x47 &&
            mBytes[at + unit] == 0x47 && mBytes[at + 2 * unit] == 0x47) {
            mFirst = at;
            mUnitSize = unit;
            break;
        }
    }
    const int pid = videoPid(path);
    if (mFirst < 0 || pid < 0) return;
    readUnits(pid);
    if (mUnits.size() < 4) return;

    const auto size = static_cast<int64_t>(mBytes.size());
    size_t middle = 0;
    // Takes the first unit that starts in the second half of the file and has at least two
    // packets, which addCutsInside relies on.
    while (middle < mUnits.size() &&
           (mUnits[middle].mPackets[0] < size / 2 || mUnits[middle].mPackets.size() < 2))
        ++middle;
    if (middle == mUnits.size()) return;
    addCutsInside("a unit in the middle", middle);
    for (size_t key = middle + 1; key < mUnits.size(); ++key) {
        if (mUnits[key].mKeyframe && mUnits[key].mPackets.size() >= 2) {
            addCutsInside("the keyframe after it", key);
            break;
        }
    }
    for (size_t last = mUnits.size() - 1; last > middle; --last) {
        if (mUnits[last].mPackets.size() >= 2) {
            addCutsInside("the file's last unit", last);
            break;
        }
    }
    const Unit& before = mUnits[middle - 1];
    mCuts.push_back({"just after a whole unit", before.end(), middle, -1});
    if (before.mStuffed)
        mCuts.push_back(
            {"just after a whole unit its data fills", before.end(), middle, before.mPackets.back()});
    mCuts.push_back({"the whole file", size, mUnits.size(), -1});
}

void TransportStreamCuts::readUnits(int pid) {
    for (int64_t at = mFirst; at + kPacket <= static_cast<int64_t>(mBytes.size()); at += mUnitSize) {
        const uint8_t* packet = &mBytes[at];
        if (packet[0] != 0x47 || (((packet[1] & 0x1F) << 8) | packet[2]) != pid) continue;
        const int control = (packet[3] >> 4) & 0x3;
        // Packets without payload carry no data of the unit and must not become its last packet.
        if (!(control & 0x1)) continue;
        // The field's size includes its own length byte, so a length of 7 gives 8 and the payload
        // starts at byte 12 of the packet.
        const int field = (control & 0x2) ? 1 + packet[4] : 0;
        const bool start = (packet[1] & 0x40) != 0;
        if (start) {
            Unit unit;
            unit.mHeader = at + 4 + field;
            unit.mKeyframe = field > 1 && (packet[5] & 0x40) != 0;
            mUnits.push_back(unit);
        }
        // Payload before the first unit start belongs to a unit whose beginning the file lacks.
        if (mUnits.empty()) continue;
        mUnits.back().mPackets.push_back(at);
        // Overwritten by each packet, so the unit's last one decides. A length of 0 is a single
        // stuffing byte; otherwise a field longer than its entries is stuffed, as with length 20
        // and 7 bytes of entries.
        mUnits.back().mStuffed = field == 1 || (field > 1 && fieldEntries(packet + 5) < field - 1);
    }
}

void TransportStreamCuts::addCutsInside(const std::string& what, size_t index) {
    const Unit& unit = mUnits[index];
    // The unit must have two packets, since the second one's offset is read below. All three cuts
    // leave it incomplete, so only the units before it, index in number, count as whole.
    mCuts.push_back({"on a packet boundary inside " + what, unit.mPackets[0] + kPacket, index, -1});
    mCuts.push_back({"inside a packet of " + what, unit.mPackets[1] + kPacket / 2, index, -1});
    mCuts.push_back({"a few bytes into the header of " + what, unit.mHeader + 5, index, -1});
}

std::string TransportStreamCuts::write(const Cut& cut, const std::string& path) const {
    std::vector<uint8_t> bytes(mBytes.begin(), mBytes.begin() + cut.mSize);
    if (cut.mFilledPacket >= 0) {
        uint8_t* packet = &bytes[cut.mFilledPacket];
        // Only packets of stuffed units are named here, and those have an adaptation field, so
        // byte 4 is its length.
        const int length = packet[4];
        const int entries = length == 0 ? 0 : fieldEntries(packet + 5);
        // A field that only stuffs goes; one with entries keeps them.
        const bool keepField = length > 0 && packet[5] != 0;
        const std::vector<uint8_t> payload(packet + 5 + length, packet + kPacket);
        std::vector<uint8_t> filled(packet, packet + 4);
        if (keepField) {
            filled.push_back(static_cast<uint8_t>(entries));
            filled.insert(filled.end(), packet + 5, packet + 5 + entries);
        } else {
            // Clears the adaptation field bit and leaves the payload bit, turning 0x30 into 0x10;
            // the continuity counter in the low four bits stays.
            filled[3] = static_cast<uint8_t>((filled[3] & 0xCF) | 0x10);
        }
        filled.insert(filled.end(), payload.begin(), payload.end());
        // Zeros take the room the stuffing had, now behind the payload. With length 20 and 7 bytes
        // of entries, 163 payload bytes move from byte 25 to byte 12 and 13 zeros follow, keeping
        // the packet at 188 bytes.
        filled.resize(kPacket, 0);
        std::copy(filled.begin(), filled.end(), packet);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

}  // namespace kytest
