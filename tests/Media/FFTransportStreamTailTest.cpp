// How the last unit of a transport stream's video is judged from the file's
// packets: whole when its last packet is stuffed, reaches its declared length
// or is followed by a new unit broken off; cut when more of it broke off or
// its declared length is not reached; undecided when its last packet is full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Media/FFTransportStreamTail.h"
#include "tests/support/TempDir.h"

using KYVideoEngine::Core::FFTransportStreamTail;
using Ending = FFTransportStreamTail::Ending;

namespace {

constexpr int kVideo = 0x100;
constexpr int kTable = 0x0;

using Packet = std::vector<uint8_t>;

Packet header(int pid, bool unitStart, int control) {
    return {0x47, static_cast<uint8_t>((unitStart ? 0x40 : 0) | (pid >> 8)), static_cast<uint8_t>(pid & 0xFF),
            static_cast<uint8_t>(0x10 * control)};
}

// A packet of the payload, after an adaptation field of the given bytes
// when it has one.
Packet packet(int pid, bool unitStart, bool hasField, const Packet& field, const Packet& payload) {
    Packet bytes = header(pid, unitStart, !hasField ? 1 : (payload.empty() ? 2 : 3));
    if (hasField) {
        bytes.push_back(static_cast<uint8_t>(field.size()));
        bytes.insert(bytes.end(), field.begin(), field.end());
    }
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    bytes.resize(188, 0xAB);
    return bytes;
}

Packet data(size_t count) {
    return Packet(count, 0x5A);
}

// The first packet of a unit, full, declaring the length after its first six
// bytes (0: open, as video units are).
Packet unitStart(int declared = 0) {
    Packet payload = {
        0, 0, 1, 0xE0, static_cast<uint8_t>(declared >> 8), static_cast<uint8_t>(declared & 0xFF)};
    payload.resize(184, 0x5A);
    return packet(kVideo, true, false, {}, payload);
}

Packet full(int pid = kVideo) {
    return packet(pid, false, false, {}, data(184));
}

// The last packet of a unit: the muxer stuffs what its data leaves free.
Packet closing(size_t carried) {
    Packet field;
    if (carried < 183) {
        field.push_back(0x00);
        field.resize(183 - carried, 0xFF);
    }
    return packet(kVideo, false, true, field, data(carried));
}

// A packet whose adaptation field carries a clock reference and no stuffing.
Packet withClock() {
    return packet(kVideo, false, true, {0x10, 1, 2, 3, 4, 5, 6}, data(176));
}

Packet clockOnly() {
    Packet field = {0x10, 1, 2, 3, 4, 5, 6};
    field.resize(183, 0xFF);
    return packet(kVideo, false, true, field, {});
}

Packet brokenOff(const Packet& whole, size_t kept) {
    return Packet(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kept));
}

struct Case {
    const char* name;
    std::vector<Packet> packets;
    Ending ending;
    // The packet that starts the unit judged, or -1.
    int startPacket;
    // 192: each packet comes after a 4-byte time stamp.
    int unitSize = 188;
};

std::string fileOf(const kytest::TempDir& dir, const Case& c) {
    std::string bytes;
    for (const Packet& p : c.packets) {
        if (c.unitSize == 192) bytes += std::string("\x12\x34\x56\x78", 4);
        bytes += std::string(p.begin(), p.end());
    }
    return dir.write("tail.ts", bytes);
}

}  // namespace

TEST(FFTransportStreamTail, JudgesTheLastUnitByItsPackets) {
    const Packet table = full(kTable);
    const Case cases[] = {
        {"a unit closed by stuffing", {table, unitStart(), full(), closing(40)}, Ending::kWhole, 1},
        {"a unit closed by one byte of stuffing",
         {table, unitStart(), full(), closing(183)},
         Ending::kWhole,
         1},
        {"a unit whose last packet is full", {table, unitStart(), full(), full()}, Ending::kFull, 1},
        {"more of the unit broken off",
         {table, unitStart(), full(), brokenOff(full(), 100)},
         Ending::kCut,
         1},
        {"a new unit broken off in its header",
         {table, unitStart(), closing(40), brokenOff(unitStart(), 10)},
         Ending::kWhole,
         1},
        {"three bytes of a new unit",
         {table, unitStart(), full(), brokenOff(unitStart(), 3)},
         Ending::kWhole,
         1},
        {"another stream's packet broken off after a closed unit",
         {unitStart(), full(), closing(40), brokenOff(table, 50)},
         Ending::kWhole,
         0},
        {"another stream's packet broken off after a full one",
         {table, unitStart(), full(), brokenOff(table, 50)},
         Ending::kFull,
         1},
        {"the declared length reached", {table, unitStart(184 + 40 - 6), closing(40)}, Ending::kWhole, 1},
        {"the declared length reached in a full packet",
         {table, unitStart(2 * 184 - 6), full()},
         Ending::kWhole,
         1},
        {"the declared length not reached", {table, unitStart(3 * 184 - 6), full()}, Ending::kCut, 1},
        {"a clock reference in a full last packet", {unitStart(), full(), withClock()}, Ending::kFull, 0},
        {"a clock-only packet after a closed unit",
         {unitStart(), closing(40), clockOnly()},
         Ending::kWhole,
         0},
        {"the last of two units", {unitStart(), closing(40), table, unitStart(), full()}, Ending::kFull, 3},
        {"192-byte packets", {table, unitStart(), full(), full()}, Ending::kFull, 1, 192},
        {"192-byte packets, broken off",
         {table, unitStart(), full(), brokenOff(full(), 60)},
         Ending::kCut,
         1,
         192},
        {"no unit of the stream", {table, table, table}, Ending::kWhole, -1},
    };
    kytest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FFTransportStreamTail::LastUnit unit = FFTransportStreamTail::lastUnit(fileOf(dir, c), kVideo);
        EXPECT_EQ(unit.ending, c.ending);
        // The demuxer's position: the start of the packet's unit, time stamp
        // included.
        EXPECT_EQ(unit.position, c.startPacket < 0 ? -1 : int64_t{c.startPacket} * c.unitSize);
    }
}

TEST(FFTransportStreamTail, ALongLastUnitIsFoundFurtherBack) {
    const int64_t packets = FFTransportStreamTail::kFirstScanBytes / 188 + 10;
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "full");
        Case c{"", {full(kTable), unitStart()}, closed ? Ending::kWhole : Ending::kFull, 1};
        c.packets.insert(c.packets.end(), static_cast<size_t>(packets), full());
        c.packets.push_back(closed ? closing(40) : full());
        kytest::TempDir dir;
        const FFTransportStreamTail::LastUnit unit = FFTransportStreamTail::lastUnit(fileOf(dir, c), kVideo);
        EXPECT_EQ(unit.ending, c.ending);
        EXPECT_EQ(unit.position, 188);
    }
}

TEST(FFTransportStreamTail, FilesThatAreNoTransportStreamAreLeftWhole) {
    kytest::TempDir dir;
    for (const std::string& bytes : {std::string(), std::string(1000, 'x'), std::string(1000, '\x47')}) {
        const FFTransportStreamTail::LastUnit unit =
            FFTransportStreamTail::lastUnit(dir.write("x.ts", bytes), kVideo);
        EXPECT_EQ(unit.ending, Ending::kWhole);
        EXPECT_EQ(unit.position, -1);
    }
    EXPECT_EQ(FFTransportStreamTail::lastUnit(dir.file("missing.ts"), kVideo).position, -1);
}
