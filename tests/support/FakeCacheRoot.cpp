/*
 * Stands in for a render root by answering from maps that the test fills. Each source key has a
 * rule from composition frame to source times, which collectSourceFrames evaluates while logging
 * the frame asked for. Metadata comes from real providers and is kept per path, with a count of
 * the actual reads. The free functions build the matching source descriptions.
 */
#include "tests/support/FakeCacheRoot.h"

#include <algorithm>

#include "Render/Media/GifSourceProvider.h"
#include "Render/Media/VideoSequenceData.h"
#include "Render/Media/VideoSourceProvider.h"

using namespace KYVideoEngine::Core;

namespace kytest {

FakeCacheRoot::FakeCacheRoot(double frameRate) : mFrameRate(frameRate) {}

void FakeCacheRoot::show(const std::string& key, TimesAt times) {
    mShown[key] = std::move(times);
}

void FakeCacheRoot::hide(const std::string& key) {
    mShown.erase(key);
}

// At rate 25, frame 50 gives 2.0 seconds; negative frames give nothing. The rate is captured by
// value, so the rule stays usable after this call.
FakeCacheRoot::TimesAt FakeCacheRoot::playing(double rate) {
    return [rate](int64_t frame) {
        return frame < 0 ? std::vector<double>{} : std::vector<double>{frame / rate};
    };
}

FakeCacheRoot::TimesAt FakeCacheRoot::at(std::vector<int64_t> frames, double seconds) {
    return [frames = std::move(frames), seconds](int64_t frame) {
        const bool shown = std::find(frames.begin(), frames.end(), frame) != frames.end();
        return shown ? std::vector<double>{seconds} : std::vector<double>{};
    };
}

int FakeCacheRoot::metadataReads(const std::string& path) const {
    auto found = mReads.find(path);
    return found == mReads.end() ? 0 : found->second;
}

void FakeCacheRoot::collectSourceFrames(const TimeUnit& time, FrameRequests& requests) {
    const int64_t frame = time.frame();
    mAsked.push_back(frame);
    for (const auto& shown : mShown) {
        // The entry in requests is created inside the loop, so a source with no times at this
        // frame adds no key at all. Times are appended to what the caller already has.
        for (double seconds : shown.second(frame)) requests[shown.first].push_back(seconds);
    }
}

// The counter rises only when the path is not stored yet. The store is shared with gifMetadata, so
// a path read by either method is answered from it by both.
VideoSourceMetadata FakeCacheRoot::videoMetadata(const std::string& path) {
    auto found = mMetadata.find(path);
    if (found != mMetadata.end()) return found->second;
    ++mReads[path];
    VideoSourceProvider provider(path, nullptr);
    return mMetadata[path] = *provider.metadata();
}

VideoSourceMetadata FakeCacheRoot::gifMetadata(const std::string& path) {
    auto found = mMetadata.find(path);
    if (found != mMetadata.end()) return found->second;
    ++mReads[path];
    GifSourceProvider provider(path, true);
    // The metadata is copied into the map before the local provider is destroyed.
    return mMetadata[path] = *provider.metadata();
}

CacheSourceInfo fileSourceInfo(const std::string& key, const std::string& path) {
    CacheSourceInfo info;
    info.mKey = key;
    info.mSourceType = 1;
    info.mPath = path;
    return info;
}

// The first file doubles as the path; an empty list gives an empty path.
CacheSourceInfo imageListInfo(const std::string& key, const std::vector<std::string>& files) {
    CacheSourceInfo info = fileSourceInfo(key, files.empty() ? std::string() : files.front());
    info.mMediaType = 3;
    info.mImageFiles = files;
    return info;
}

// The info points at the caller's bytes without copying them, so the vector must outlive it and
// must not be resized meanwhile. A temporary vector would leave the pointer dangling.
CacheSourceInfo memoryImageInfo(const std::string& key, const std::vector<uint8_t>& bytes) {
    CacheSourceInfo info;
    info.mKey = key;
    info.mSourceType = 1;
    info.mMediaType = 2;
    info.mImageData = bytes.data();
    info.mImageDataSize = bytes.size();
    return info;
}

// Sequence and delegate are held by pointer, so both have to live as long as the info is in use.
CacheSourceInfo sequenceInfo(const std::string& key, const VideoSequenceData& sequence,
                             VideoSequenceDelegate* delegate) {
    CacheSourceInfo info;
    info.mKey = key;
    info.mSourceType = 1;
    info.mMediaType = 5;
    info.mVideoSequence = &sequence;
    info.mSequenceDelegate = delegate;
    return info;
}

}  // namespace kytest
