// Byte blocks and the memory streams: exact bytes of the typed writers and
// the packed integers, the growth of a written block, seeking, the buffered
// reader against its source, and the block edits at their edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Render/Audio/BufferedInputStream.h"
#include "Render/Audio/ByteBlock.h"
#include "Render/Audio/MemoryInputStream.h"
#include "Render/Audio/MemoryOutputStream.h"
#include "tests/support/TestInputStream.h"

using namespace KYVideoEngine::Audio;

namespace {

using Bytes = std::vector<uint8_t>;

// Byte blocks and streams are checked against expected bytes spelled out as vectors. One helper
// copies a block into a vector, another runs a writing callback through a MemoryOutputStream and
// hands back what it wrote. Many tests walk a table of cases and name the current row with
// SCOPED_TRACE, building a fresh block or stream for each row so that no row depends on an earlier
// one. The buffered reader is compared with its source's bytes, and a count of the source's seeks
// shows when it had to reposition.
Bytes bytesOf(const ByteBlock& block) {
    return Bytes(block.data(), block.data() + block.size());
}

Bytes written(const std::function<void(OutputStream&)>& write) {
    ByteBlock block;
    {
        // The stream grows the block beyond what was written and trims it when destroyed. The
        // braces end its life before the bytes are taken, otherwise spare bytes would be compared
        // too.
        MemoryOutputStream out(block, false);
        write(out);
    }
    return bytesOf(block);
}

// A source of bytes that may not tell its length and counts its seeks.
class CountingStream : public kytest::TestInputStream {
public:
    explicit CountingStream(const Bytes& bytes, bool knowsLength = false)
        : TestInputStream(std::string(bytes.begin(), bytes.end()), knowsLength) {}
};

TEST(MemoryStreams, TypedWritersAreLittleEndianAndReadBack) {
    struct Case {
        const char* name;
        std::function<void(OutputStream&)> write;
        Bytes bytes;
        std::function<bool(InputStream&)> readsBack;
    };
    // The lowest byte comes first: -2 in 16 bits is 0xFFFE and is stored as FE FF, and 1.0f is
    // 0x3F800000, stored as 00 00 80 3F. The fill row reads back just the first of its three
    // bytes.
    const std::vector<Case> cases = {
        {"int32 1",
         [](OutputStream& o) { o.writeInt32(1); },
         {0x01, 0x00, 0x00, 0x00},
         [](InputStream& i) { return i.readInt32() == 1; }},
        {"int16 -2",
         [](OutputStream& o) { o.writeInt16(-2); },
         {0xFE, 0xFF},
         [](InputStream& i) { return i.readInt16() == -2; }},
        {"int64",
         [](OutputStream& o) { o.writeInt64(0x0102030405060708); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
         [](InputStream& i) { return i.readInt64() == 0x0102030405060708; }},
        {"float 1",
         [](OutputStream& o) { o.writeFloat32(1.0f); },
         {0x00, 0x00, 0x80, 0x3F},
         [](InputStream& i) { return i.readFloat32() == 1.0f; }},
        {"double -2",
         [](OutputStream& o) { o.writeFloat64(-2.0); },
         {0, 0, 0, 0, 0, 0, 0x00, 0xC0},
         [](InputStream& i) { return i.readFloat64() == -2.0; }},
        {"bool",
         [](OutputStream& o) { o.writeBool(true); },
         {0x01},
         [](InputStream& i) { return i.readBool(); }},
        {"fill",
         [](OutputStream& o) { o.writeFill(0xAB, 3); },
         {0xAB, 0xAB, 0xAB},
         [](InputStream& i) { return uint8_t(i.readInt8()) == 0xAB; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = written(c.write);
        EXPECT_EQ(bytes, c.bytes);
        MemoryInputStream in(bytes.data(), bytes.size(), false);
        EXPECT_TRUE(c.readsBack(in));
    }
}

TEST(MemoryStreams, ValuesCutShortReadAsZero) {
    const Bytes three = {0x01, 0x02, 0x03};
    MemoryInputStream in(three.data(), three.size(), false);
    // Three bytes cannot make an int32. The result is 0, not a partial value, and the three bytes
    // are used up all the same.
    EXPECT_EQ(in.readInt32(), 0);
    EXPECT_TRUE(in.atEnd());
    in.seek(1);
    // From offset 1 the bytes 02 03 give 0x0302. After that the stream is at its end and each
    // further read gives 0.
    EXPECT_EQ(in.readInt16(), 0x0302);
    EXPECT_EQ(in.readInt8(), 0);
    EXPECT_EQ(in.readInt64(), 0);
}

TEST(MemoryStreams, PackedIntegersHaveACountHeaderAndReadBack) {
    struct Case {
        int value;
        Bytes bytes;
    };
    // The header's low bits count the magnitude bytes that follow, lowest first, and 0x80 marks a
    // negative value: 256 is 02 00 01, -1 is 81 01. Zero is the header alone. INT_MIN has the
    // magnitude 0x80000000, which fits only an unsigned 32-bit value.
    const std::vector<Case> cases = {
        {0, {0x00}},
        {1, {0x01, 0x01}},
        {-1, {0x81, 0x01}},
        {255, {0x01, 0xFF}},
        {256, {0x02, 0x00, 0x01}},
        {INT_MAX, {0x04, 0xFF, 0xFF, 0xFF, 0x7F}},
        {INT_MIN, {0x84, 0x00, 0x00, 0x00, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Bytes bytes = written([&](OutputStream& o) { o.writePackedInt32(c.value); });
        EXPECT_EQ(bytes, c.bytes);
        MemoryInputStream in(bytes.data(), bytes.size(), false);
        EXPECT_EQ(in.readPackedInt32(), c.value);
        EXPECT_TRUE(in.atEnd());
    }
}

TEST(MemoryStreams, APackedHeaderBeyondFourBytesOrCutShortReadsZero) {
    // A count of 5 consumes only the header.
    const Bytes tooLong = {0x05, 0x11, 0x22};
    MemoryInputStream in(tooLong.data(), tooLong.size(), false);
    EXPECT_EQ(in.readPackedInt32(), 0);
    EXPECT_EQ(in.tell(), 1);

    // The header announces three bytes and one is there; the value is dropped whole instead of
    // coming back as 0x11.
    const Bytes cut = {0x03, 0x11};
    MemoryInputStream shortIn(cut.data(), cut.size(), false);
    EXPECT_EQ(shortIn.readPackedInt32(), 0);
}

TEST(MemoryStreams, ACallersBlockGrowsInStepsOf32AndIsTrimmedWhenTheStreamGoes) {
    struct Case {
        size_t bytes;
        size_t grownTo;
    };
    // needed + min(needed / 2, 1 MiB) + 32, cut to a multiple of 32.
    for (const Case c : {Case{1, 32}, Case{100, 160}, Case{4000000, 5048608}}) {
        SCOPED_TRACE(c.bytes);
        // For 100 bytes: 100 + 50 + 32 = 182, cut to 160. For 4000000 the half is capped at
        // 1048576, which gives 5048608, already a multiple of 32. The block lives outside the
        // stream's scope so that its trimmed size can be checked afterwards.
        ByteBlock block;
        const Bytes data(c.bytes, 0x5A);
        {
            MemoryOutputStream out(block, false);
            ASSERT_TRUE(out.write(data.data(), data.size()));
            EXPECT_EQ(block.size(), c.grownTo);
            EXPECT_EQ(out.size(), c.bytes);
        }
        EXPECT_EQ(bytesOf(block), data);
    }
}

TEST(MemoryStreams, AppendingKeepsTheBlocksBytesAndAZeroWriteChangesNothing) {
    ByteBlock block(Bytes{1, 2}.data(), 2);
    // With true the stream starts behind the block's two bytes; they count as its content, so its
    // size is 2 before anything is written.
    MemoryOutputStream out(block, true);
    EXPECT_TRUE(out.write(nullptr, 0));
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(block.size(), 2u);
    out.writeInt8(3);
    // The content reads as a C string: a zero byte follows it in the block.
    EXPECT_EQ(static_cast<const uint8_t*>(out.data())[3], 0);
    // Flushing trims the block to its content while the stream lives on. Without it the comparison
    // would also see the spare bytes.
    out.flush();
    EXPECT_EQ(bytesOf(block), (Bytes{1, 2, 3}));
    EXPECT_EQ(bytesOf(out.toBlock()), (Bytes{1, 2, 3}));
}

TEST(MemoryStreams, WritesThatCannotBeReservedFailAndChangeNothing) {
    uint8_t buffer[4] = {9, 9, 9, 9};
    MemoryOutputStream fixed(buffer, sizeof buffer);
    EXPECT_TRUE(fixed.writeInt16(0x0102));
    // Two of the four bytes are left. A write that does not fit is refused whole: size and
    // position stay at 2, and the third byte keeps its 9.
    EXPECT_FALSE(fixed.writeInt32(7));
    EXPECT_FALSE(fixed.writeFill(0, 3));
    EXPECT_EQ(fixed.size(), 2u);
    EXPECT_EQ(fixed.tell(), 2);
    EXPECT_EQ(buffer[2], 9);

    // Counts no block can grow to: a size_t that would wrap, and a size
    // whose growth would.
    ByteBlock block;
    MemoryOutputStream out(block, false);
    out.writeInt8(1);
    const uint8_t byte = 0;
    // At position 1 the end would be 1 + SIZE_MAX, which wraps to 0 and would look like a tiny
    // size. Only one source byte exists, so the refusal has to come before any copying.
    EXPECT_FALSE(out.write(&byte, SIZE_MAX));
    // Here the end, SIZE_MAX - 39, still fits a size_t, but the growth added on top of it would
    // wrap.
    EXPECT_FALSE(out.writeFill(0, SIZE_MAX - 40));
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(out.tell(), 1);
}

TEST(MemoryStreams, OutputSeeksStayWithinTheContent) {
    MemoryOutputStream out;
    out.writeInt32(0x04030201);
    // An output stream refuses a position behind its content and stays where it was, while
    // MemoryInputStream moves to its end instead.
    EXPECT_FALSE(out.seek(5));
    EXPECT_EQ(out.tell(), 4);
    ASSERT_TRUE(out.seek(1));
    // Writing inside the content replaces the byte at offset 1 and leaves the size at 4.
    out.writeInt8(9);
    EXPECT_EQ(out.size(), 4u);
    // A negative position lands at the end.
    EXPECT_TRUE(out.seek(-3));
    EXPECT_EQ(out.tell(), 4);
    out.reset();
    EXPECT_EQ(out.size(), 0u);
}

TEST(MemoryStreams, InputSeeksClampAndSkipsStopAtTheEnd) {
    const Bytes ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MemoryInputStream in(ten.data(), ten.size(), true);
    EXPECT_TRUE(in.seek(-5));
    EXPECT_EQ(in.tell(), 0);
    EXPECT_TRUE(in.seek(50));
    EXPECT_EQ(in.tell(), 10);
    in.seek(2);
    in.skip(-4);
    EXPECT_EQ(in.tell(), 2);
    // Adding INT64_MAX to position 2 would overflow, so the skip has to be limited by what
    // remains. The negative skip before it leaves the position alone.
    in.skip(INT64_MAX);
    EXPECT_TRUE(in.atEnd());

    // The base skip reads through a scratch buffer.
    CountingStream counting(ten, true);
    // The qualified name calls the base class's version, even if a derived stream overrides skip.
    counting.InputStream::skip(7);
    EXPECT_EQ(counting.tell(), 7);
    EXPECT_EQ(counting.remainingBytes(), 3);
    counting.InputStream::skip(100);
    EXPECT_TRUE(counting.atEnd());
}

TEST(MemoryStreams, BlocksReadIntoAndCopyBetweenStreams) {
    const Bytes ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ByteBlock block(Bytes{0xEE}.data(), 1);
    MemoryInputStream in(ten.data(), ten.size(), false);
    // Reading into a block appends: the 0xEE stays in front. A count of -1 takes all that is left,
    // so the sizes run 1 + 4 + 6 = 11.
    EXPECT_EQ(in.readIntoBlock(block, 4), 4);
    EXPECT_EQ(bytesOf(block), (Bytes{0xEE, 0, 1, 2, 3}));
    EXPECT_EQ(in.readIntoBlock(block, -1), 6);
    EXPECT_EQ(block.size(), 11u);

    // Into fixed memory the copy stops where the memory does.
    uint8_t small[3];
    MemoryOutputStream fixed(small, sizeof small);
    MemoryInputStream again(ten.data(), ten.size(), false);
    // Ten bytes do not fit into three, and the refused write counts as nothing copied, hence 0 and
    // not 3.
    EXPECT_EQ(fixed.writeFromStream(again, -1), 0);
    CountingStream unknownLength(Bytes(5, 1));
    MemoryOutputStream out;
    EXPECT_EQ(out.writeFromStream(unknownLength, 3), 3);
    out << block;
    // Three bytes from the stream and the block's eleven.
    EXPECT_EQ(out.size(), 14u);

    uint8_t large[12] = {};
    MemoryInputStream whole(ten.data(), ten.size(), false);
    // Twelve bytes are asked for and ten exist; the return value tells how many entries of the
    // array were filled.
    EXPECT_EQ(whole.readLarge(large, sizeof large), 10);
    EXPECT_EQ(large[9], 9);
}

TEST(MemoryStreams, BufferedStreamsSizeTheirBufferByTheSource) {
    const Bytes ten(10, 1);
    struct Case {
        int64_t sourceBytes;
        bool knowsLength;
        int requested;
        int bufferSize;
    };
    // A request is raised to at least 256, then cut to the source's length where that is known,
    // but not below 32. So 4096 over 10 known bytes gives 32 and over 100 gives 100; with the
    // length unknown it stays 4096.
    for (const Case c : {Case{10, true, 4096, 32}, Case{100, true, 4096, 100}, Case{10, false, 4096, 4096},
                         Case{10, false, 16, 256}, Case{1000, true, 16, 256}}) {
        SCOPED_TRACE(c.sourceBytes);
        CountingStream source(Bytes(size_t(c.sourceBytes), 1), c.knowsLength);
        BufferedInputStream buffered(source, c.requested);
        EXPECT_EQ(buffered.bufferSize(), c.bufferSize);
    }
}

TEST(MemoryStreams, BufferedReadsMatchTheSource) {
    Bytes bytes(5000);
    // i * 7 alone repeats every 256 bytes. Adding i / 256 makes neighbouring stretches differ, so
    // data misplaced by a whole buffer of 512 is noticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + i / 256);
    CountingStream source(bytes, true);
    BufferedInputStream buffered(source, 512);

    // Straight through in short pieces.
    Bytes through;
    // 512 is not a multiple of 7, so some pieces run across the end of the buffer and need a
    // refill halfway.
    uint8_t piece[7];
    while (int got = buffered.read(piece, sizeof piece)) through.insert(through.end(), piece, piece + got);
    EXPECT_EQ(through, bytes);
    EXPECT_TRUE(buffered.atEnd());

    // Random seeks and reads, some crossing the buffer's end or the source's.
    std::mt19937 random(27);
    for (int i = 0; i < 300; ++i) {
        const int64_t at = int64_t(random() % 5100);
        const int count = int(random() % 700);
        buffered.seek(at);
        Bytes got(static_cast<size_t>(count), 0);
        const int n = buffered.read(got.data(), count);
        // At 4900 a count of 300 gets the last 100 bytes; at 5050 the difference is negative and
        // clamps to 0.
        const int64_t expected = std::clamp<int64_t>(int64_t(bytes.size()) - at, 0, count);
        ASSERT_EQ(n, expected) << "at " << at << " count " << count;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, bytes.begin() + at));
        // A seek beyond the source is not pulled back: after seeking to 5050 tell() gives 5050.
        // Only negative positions are clamped, to 0.
        EXPECT_EQ(buffered.tell(), at + n);
    }
    buffered.seek(-3);
    EXPECT_EQ(buffered.tell(), 0);
}

TEST(MemoryStreams, ARefillNearTheBuffersEndKeepsItsTailWithoutSeeking) {
    Bytes bytes(2000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i % 251);
    CountingStream source(bytes, true);
    BufferedInputStream buffered(source, 512);
    uint8_t first = 0;
    ASSERT_EQ(buffered.read(&first, 1), 1);
    // Counted after the first read has filled the buffer, so only seeks caused by the steps below
    // would change the number.
    const int seeks = source.seeks();
    // Among the last 128 buffered bytes: the peek refills behind them.
    buffered.seek(450);
    // The first fill holds bytes 0 to 511 and leaves the source standing at 512. Keeping 450 to
    // 511 lets the refill read straight on; dropping them would force a seek back.
    EXPECT_EQ(uint8_t(buffered.peekByte()), bytes[450]);
    EXPECT_EQ(source.seeks(), seeks);
    EXPECT_EQ(buffered.tell(), 450);
    uint8_t run[400];
    // The run covers bytes 450 to 849, across the seam between the kept tail and the newly read
    // data.
    ASSERT_EQ(buffered.read(run, sizeof run), 400);
    EXPECT_TRUE(std::equal(run, run + 400, bytes.begin() + 450));
    EXPECT_EQ(source.seeks(), seeks);
    buffered.seek(2000);
    // At the end a peek gives 0, which looks the same as a zero byte; atEnd() tells the two apart.
    EXPECT_EQ(buffered.peekByte(), 0);
}

TEST(ByteBlock, CopiesMovesAndComparesByContent) {
    ByteBlock a(Bytes{1, 2, 3}.data(), 3);
    ByteBlock b(a);
    EXPECT_EQ(a, b);
    // Writing through the copy must not reach the original, so the two blocks cannot share their
    // memory.
    b.data()[0] = 9;
    EXPECT_NE(a, b);
    b = a;
    // Self-assignment has to keep the bytes; releasing the old memory before copying would lose
    // them. The cast to a const reference selects the copy assignment.
    b = static_cast<const ByteBlock&>(b);
    EXPECT_EQ(a, b);
    ByteBlock moved(std::move(b));
    // Moving hands over the content and leaves the source block empty.
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(moved, a);
    moved = ByteBlock(4, true);
    EXPECT_EQ(bytesOf(moved), (Bytes{0, 0, 0, 0}));
    moved.swap(a);
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(moved.size(), 3u);
}

TEST(ByteBlock, EditsAtTheirEdges) {
    struct Case {
        const char* name;
        std::function<void(ByteBlock&)> edit;
        Bytes after;
    };
    // Ranges are cut to the block, with some cases to know: removing at 7 from five bytes sets the
    // size to 7, and assigning nothing does not clear. A negative copy offset skips source bytes:
    // at -2 the first two of 0A 0B 0C fall away and 0C lands at index 0.
    const std::vector<Case> cases = {
        {"remove to the end truncates", [](ByteBlock& b) { b.removeRange(2, 3); }, {1, 2}},
        {"remove past the end truncates", [](ByteBlock& b) { b.removeRange(3, 100); }, {1, 2, 3}},
        {"remove from the middle", [](ByteBlock& b) { b.removeRange(1, 2); }, {1, 4, 5}},
        {"remove nothing", [](ByteBlock& b) { b.removeRange(1, 0); }, {1, 2, 3, 4, 5}},
        {"remove beyond the size grows with zeros",
         [](ByteBlock& b) { b.removeRange(7, 1); },
         {1, 2, 3, 4, 5, 0, 0}},
        {"assign nothing keeps it", [](ByteBlock& b) { b.assign(nullptr, 0); }, {1, 2, 3, 4, 5}},
        {"assign", [](ByteBlock& b) { b.assign("\x07\x08", 2); }, {7, 8}},
        {"insert clamps its position", [](ByteBlock& b) { b.insert("\x09", 1, 99); }, {1, 2, 3, 4, 5, 9}},
        {"insert moves the rest up", [](ByteBlock& b) { b.insert("\x09\x09", 2, 1); }, {1, 9, 9, 2, 3, 4, 5}},
        {"append", [](ByteBlock& b) { b.append("\x06", 1); }, {1, 2, 3, 4, 5, 6}},
        {"grow zeroed", [](ByteBlock& b) { b.setSize(7, true); }, {1, 2, 3, 4, 5, 0, 0}},
        {"ensure a smaller size", [](ByteBlock& b) { b.ensureSize(2); }, {1, 2, 3, 4, 5}},
        {"fill", [](ByteBlock& b) { b.fill(4); }, {4, 4, 4, 4, 4}},
        {"copy in cut to the block", [](ByteBlock& b) { b.copyIn("\x0A\x0B\x0C", 3, 3); }, {1, 2, 3, 10, 11}},
        {"copy in from a negative offset",
         [](ByteBlock& b) { b.copyIn("\x0A\x0B\x0C", -2, 3); },
         {12, 2, 3, 4, 5}},
        {"copy in skipping it all", [](ByteBlock& b) { b.copyIn("\x0A\x0B", -5, 2); }, {1, 2, 3, 4, 5}},
        {"copy in past the end", [](ByteBlock& b) { b.copyIn("\x0A", 9, 1); }, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteBlock block(Bytes{1, 2, 3, 4, 5}.data(), 5);
        c.edit(block);
        EXPECT_EQ(bytesOf(block), c.after);
    }
}

TEST(ByteBlock, CopyOutClearsWhatLiesOutsideTheBlock) {
    struct Case {
        int offset;
        size_t count;
        Bytes out;
    };
    const ByteBlock one(Bytes{0xB7}.data(), 1);
    for (const Case& c : {Case{-2, 4, {0, 0, 0xB7, 0}}, Case{0, 1, {0xB7}}, Case{1, 2, {0, 0}},
                          Case{-9, 3, {0, 0, 0}}, Case{5, 2, {0, 0}}}) {
        SCOPED_TRACE(c.offset);
        // Prefilled with 0xFF, so that each expected zero must have been written by copyOut. With
        // offset -2 the block's single byte lands at index 2, between cleared bytes.
        Bytes out(c.count, 0xFF);
        one.copyOut(out.data(), c.offset, c.count);
        EXPECT_EQ(out, c.out);
    }
}

TEST(ByteBlock, BitFieldsAcrossBytes) {
    struct Case {
        size_t start;
        int count;
        uint32_t value;
        Bytes after;
    };
    // Bits count from the lowest bit of the first byte. 0xAB at bit 4 puts its B into the upper
    // half of byte 0 and its A into the lower half of byte 1: B0 0A. At bit 36 of 40 only four
    // bits fit, which gives F0 in the last byte.
    const std::vector<Case> cases = {
        {0, 1, 1, {0x01, 0, 0, 0, 0}},
        {4, 8, 0xAB, {0xB0, 0x0A, 0, 0, 0}},
        {0, 32, 0xDEADBEEF, {0xEF, 0xBE, 0xAD, 0xDE, 0}},
        {7, 2, 3, {0x80, 0x01, 0, 0, 0}},
        // A wide field at an odd offset leaves the last byte's upper bits.
        {3, 32, 0xFFFFFFFF, {0xF8, 0xFF, 0xFF, 0xFF, 0x07}},
        // Bits of the value above the field are merged as they are.
        {0, 4, 0xFF, {0xFF, 0, 0, 0, 0}},
        // Past the block: what lies inside is written.
        {36, 8, 0xFF, {0, 0, 0, 0, 0xF0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ByteBlock block(5, true);
        block.setBits(c.start, c.count, c.value);
        EXPECT_EQ(bytesOf(block), c.after);
        // Only a value that fits its field, in a field inside the 40 bits, can be read back
        // unchanged. The shift is done in 64 bits because the count reaches 32, too much for a
        // 32-bit shift.
        if (c.value < (uint64_t(1) << c.count) && c.start + c.count <= 40) {
            EXPECT_EQ(uint32_t(block.getBits(c.start, c.count)), c.value);
        }
    }

    // The neighbours of a field stay as they were; other bit counts do
    // nothing.
    ByteBlock ones(Bytes(5, 0xFF).data(), 5);
    // Bits 3 to 34 are cleared: byte 0 keeps its lowest three, 07, and byte 4 its upper five, F8.
    ones.setBits(3, 32, 0);
    EXPECT_EQ(bytesOf(ones), (Bytes{0x07, 0, 0, 0, 0xF8}));
    for (int count : {0, -1, 33}) {
        ones.setBits(0, count, 0);
        // Counts outside 1 to 32 read as 0 and write nothing, which is why the first byte is still
        // 07 after the loop.
        EXPECT_EQ(ones.getBits(0, count), 0);
    }
    EXPECT_EQ(ones.data()[0], 0x07);
    EXPECT_EQ(ones.getBits(0, 3), 7);
}

}  // namespace
