/*
 * Entries are byte blocks that the thumbnail itself writes and reads back; store and loadInto find
 * the entry and wrap its block in a stream. Both hold mLock for the whole exchange, during which
 * the thumbnail takes its own lock, so the order is cache first, thumbnail second. Recency is a
 * counter raised under mLock.
 */
#include "Render/Audio/AudioThumbnailCache.h"

#include <algorithm>

#include "Render/Audio/AudioThumbnail.h"
#include "Render/Audio/MemoryInputStream.h"
#include "Render/Audio/MemoryOutputStream.h"

namespace KYVideoEngine::Audio {

AudioThumbnailCache::AudioThumbnailCache(int maximumEntries)
    : mMaximumEntries(std::max(1, maximumEntries)), mThread(kThreadName) {
    mThread.start();
}

AudioThumbnailCache::~AudioThumbnailCache() {
    clear();
}

void AudioThumbnailCache::clear() {
    LockGuard guard(mLock);
    mEntries.clear();
}

ThumbnailCacheEntry* AudioThumbnailCache::findEntry(int64_t hash) {
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it) {
        if ((*it)->hash == hash) return it->get();
    }
    return nullptr;
}

size_t AudioThumbnailCache::oldestEntryIndex() const {
    size_t oldest = 0;
    // Starts one above the highest use given out, so an entry can beat it: uses 5, 2 and 9 return
    // index 1. An empty list would return 0, but store asks only when the cache is full, which
    // means at least one entry.
    int64_t bound = mUseCount + 1;
    for (size_t i = mEntries.size(); i-- > 0;) {
        if (mEntries[i]->lastUse < bound) {
            bound = mEntries[i]->lastUse;
            oldest = i;
        }
    }
    return oldest;
}

bool AudioThumbnailCache::loadInto(AudioThumbnail& thumbnail, int64_t hash) {
    LockGuard guard(mLock);
    ThumbnailCacheEntry* entry = findEntry(hash);
    if (!entry) return loadMissing(thumbnail, hash);
    entry->lastUse = nextUse();
    MemoryInputStream input(entry->storedForm, false);
    thumbnail.readFrom(input);
    return true;
}

void AudioThumbnailCache::store(AudioThumbnail& thumbnail, int64_t hash) {
    LockGuard guard(mLock);
    ThumbnailCacheEntry* entry = findEntry(hash);
    // A hash that is already held has its form rewritten and keeps its lastUse.
    if (!entry) {
        auto created = std::make_unique<ThumbnailCacheEntry>();
        created->hash = hash;
        created->lastUse = nextUse();
        // Taken before the move; the entry keeps its heap address when the vector grows or
        // replaces a slot.
        entry = created.get();
        if (int(mEntries.size()) < mMaximumEntries) {
            mEntries.push_back(std::move(created));
        } else {
            mEntries[oldestEntryIndex()] = std::move(created);
        }
    }
    {
        // Ending the stream trims the form to the bytes written.
        MemoryOutputStream output(entry->storedForm, false);
        thumbnail.writeTo(output);
    }
    // The stream has ended by now, so an override finds the stored form finished.
    onThumbnailStored(thumbnail, hash);
}

void AudioThumbnailCache::remove(int64_t hash) {
    LockGuard guard(mLock);
    std::erase_if(mEntries, [hash](const auto& entry) { return entry->hash == hash; });
}

void AudioThumbnailCache::onThumbnailStored(AudioThumbnail&, int64_t) {}

bool AudioThumbnailCache::loadMissing(AudioThumbnail&, int64_t) {
    return false;
}

}  // namespace KYVideoEngine::Audio
