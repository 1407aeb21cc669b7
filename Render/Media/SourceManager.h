#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace KYVideoEngine::Core {

class AVSource;
class KYPixelData;
class RenderManager;
struct SourceData;

// The decoded-frame cache of a render root: one record per media file (or
// file list) shared by every source that shows it, frames decoded ahead of
// the play position on a pool of three threads within a byte budget, and a
// synchronous decode on a miss.
class SourceManager {
public:
    // The budget is cacheBytes, at least 50 MiB.
    explicit SourceManager(int64_t cacheBytes);
    ~SourceManager();
    SourceManager(const SourceManager&) = delete;
    SourceManager& operator=(const SourceManager&) = delete;

    // Binds the cache to its root and positions it at frame 0.
    void start(RenderManager* manager);
    // The cache's record of a file source, registering it on first request;
    // null for sources the cache does not handle.
    SourceData* sourceData(AVSource* source);
    // The frame of a source at a source time, decoded before it returns, or
    // null.
    std::shared_ptr<KYPixelData> frameAt(const std::string& key, double seconds);
    // The source with this key no longer uses its record.
    void removeSource(const std::string& key);
    void refreshQueue();
    void setCurrentFrame(int64_t frame);
    void setPredictedFrame(int64_t frame);
    void setPlayMode(int32_t mode);
    void reset();
    void dropAllFrames();
};

}  // namespace KYVideoEngine::Core
