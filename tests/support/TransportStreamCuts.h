#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kytest {

// The places where a transport stream file can be cut off, found from the
// file's own packets rather than from its size, so that a test cuts the same
// way whatever bytes the encoder of this machine wrote: inside a unit (PES
// packet) of the video stream on a packet boundary, inside one of its
// packets and a few bytes into its header, for a unit near the middle, for
// the first keyframe after it and for the file's last unit; just after a
// whole unit; after a whole unit whose last packet its data fills (no
// stuffing); and not at all.
class TransportStreamCuts {
public:
    struct Cut {
        std::string mName;
        // The bytes kept.
        int64_t mSize = 0;
        // The video units wholly kept: the pictures that decode.
        size_t mWholeUnits = 0;
        // The offset of a packet whose stuffing becomes zero bytes of its
        // unit's data (which a decoder skips), or -1.
        int64_t mFilledPacket = -1;
    };

    // Reads the file; its video stream is the one FFmpeg takes as the best.
    explicit TransportStreamCuts(const std::string& path);

    bool ok() const { return !mCuts.empty(); }
    size_t unitCount() const { return mUnits.size(); }
    const std::vector<Cut>& cuts() const { return mCuts; }
    // Writes the file as the cut leaves it; returns the path.
    std::string write(const Cut& cut, const std::string& path) const;

private:
    struct Unit {
        std::vector<int64_t> mPackets;  // offsets of its packets' sync bytes
        int64_t mHeader = 0;            // where its header begins
        bool mKeyframe = false;         // the random access indicator
        bool mStuffed = false;          // its last packet holds stuffing

        int64_t end() const;
    };

    void readUnits(int pid);
    void addCutsInside(const std::string& what, size_t index);

    std::vector<uint8_t> mBytes;
    int64_t mFirst = -1;
    int64_t mUnitSize = 188;
    std::vector<Unit> mUnits;
    std::vector<Cut> mCuts;
};

}  // namespace kytest
