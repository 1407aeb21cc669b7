#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KYVideoEngine::Core {

// The per-frame values of one effect parameter, or of one whole value set
// (a record of several parameters that animate together). Frames are those
// of the composition that holds the effect's layer: entry 0 belongs to its
// frame 0, not to the layer's first frame. An empty track means the value is
// not animated by data, so a lookup leaves the current value as it was.
template <class T>
class ValueTrack {
public:
    void append(const T& value) { mEntries.push_back(value); }
    void clear() { mEntries.clear(); }
    bool empty() const { return mEntries.empty(); }
    size_t size() const { return mEntries.size(); }
    const std::vector<T>& entries() const { return mEntries; }
    // More than one entry: the value changes from frame to frame.
    bool isAnimated() const { return mEntries.size() > 1; }

    // Array form: entry frame, or the last entry for a frame at or past the
    // end; a negative frame, compared as unsigned, also takes the last.
    // False (value untouched) for an empty track.
    bool lookup(int64_t frame, T& value) const {
        if (mEntries.empty()) return false;
        const uint64_t index = static_cast<uint64_t>(frame);
        value = index < mEntries.size() ? mEntries[index] : mEntries.back();
        return true;
    }

    // Named form, entries from the start frame on: the first entry up to the
    // start frame (negative frames included), entry frame - start inside the
    // run, the last after it. False for an empty track.
    bool lookupFrom(int64_t start, int64_t frame, T& value) const {
        if (mEntries.empty()) return false;
        if (frame <= start) {
            value = mEntries.front();
        } else if (static_cast<uint64_t>(frame - start) < mEntries.size()) {
            value = mEntries[static_cast<size_t>(frame - start)];
        } else {
            value = mEntries.back();
        }
        return true;
    }

private:
    std::vector<T> mEntries;
};

}  // namespace KYVideoEngine::Core
