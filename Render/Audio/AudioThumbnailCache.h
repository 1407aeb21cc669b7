#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Render/Audio/ByteBlock.h"
#include "Render/Audio/CriticalSection.h"
#include "Render/Audio/TimeSliceThread.h"

namespace KYVideoEngine::Audio {

class AudioThumbnail;

// One stored thumbnail of the cache.
struct ThumbnailCacheEntry {
    int64_t hash = 0;
    // When it was created or last loaded, as a use count of the cache:
    // uses within one millisecond still come in order.
    int64_t lastUse = 0;
    ByteBlock storedForm;
};

// Keeps finished thumbnails in their stored form by a 64-bit hash of their
// material, at most a number of them (the least recently used goes first),
// and owns the "thumb cache" thread on which its thumbnails read. Its
// thumbnails must go before it.
class AudioThumbnailCache {
public:
    static constexpr const char* kThreadName = "thumb cache";

    // A maximum below 1 counts as 1.
    explicit AudioThumbnailCache(int maximumEntries);
    virtual ~AudioThumbnailCache();
    AudioThumbnailCache(const AudioThumbnailCache&) = delete;
    AudioThumbnailCache& operator=(const AudioThumbnailCache&) = delete;

    TimeSliceThread& thread() { return mThread; }
    int maximumEntries() const { return mMaximumEntries; }
    void clear();
    // Fills the thumbnail from the stored form of hash. True when the hash
    // is held (whether or not its form reads back), else loadMissing.
    bool loadInto(AudioThumbnail& thumbnail, int64_t hash);
    // Stores the thumbnail's form under hash, in place of the least recently
    // used entry when the cache is full.
    void store(AudioThumbnail& thumbnail, int64_t hash);
    // Every entry of the hash.
    void remove(int64_t hash);

protected:
    // After each store, under the cache lock.
    virtual void onThumbnailStored(AudioThumbnail& thumbnail, int64_t hash);
    // When the hash is not held, under the cache lock: false here.
    virtual bool loadMissing(AudioThumbnail& thumbnail, int64_t hash);

private:
    // The last entry of the hash, or null. Under mLock.
    ThumbnailCacheEntry* findEntry(int64_t hash);
    // The least recently used entry, the one nearest the end among equals.
    // Under mLock.
    size_t oldestEntryIndex() const;
    int64_t nextUse() { return ++mUseCount; }

    CriticalSection mLock;
    std::vector<std::unique_ptr<ThumbnailCacheEntry>> mEntries;
    const int mMaximumEntries;
    int64_t mUseCount = 0;
    // Last, so that it stops before the entries and the lock go: a slice
    // that is still running may store into them.
    TimeSliceThread mThread;
};

}  // namespace KYVideoEngine::Audio
