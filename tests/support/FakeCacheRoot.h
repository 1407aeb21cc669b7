#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Render/Media/CacheSourceInfo.h"
#include "Render/Media/SourceManagerHost.h"

namespace kytest {

// A render root as the decoded-frame cache sees it, whose layers are plain
// rules: each shown source key gives, for a composition frame, the source
// times its layer fetches there (none when it is not shown at that frame).
// Metadata is read from the media like the render settings do, once per
// path. Used from one thread, as the cache uses its root.
class FakeCacheRoot : public KYVideoEngine::Core::SourceManagerHost {
public:
    using TimesAt = std::function<std::vector<double>(int64_t frame)>;

    explicit FakeCacheRoot(double frameRate = 25.0);

    void show(const std::string& key, TimesAt times);
    void hide(const std::string& key);
    // The source shows its media time frame / rate at every frame.
    static TimesAt playing(double rate);
    // The source shows the time only at the frames listed.
    static TimesAt at(std::vector<int64_t> frames, double seconds);

    // Frames the cache asked about, in the order asked.
    const std::vector<int64_t>& askedFrames() const { return mAsked; }
    void clearAsked() { mAsked.clear(); }
    int metadataReads(const std::string& path) const;

    double frameRate() override { return mFrameRate; }
    void collectSourceFrames(const KYVideoEngine::Core::TimeUnit& time, FrameRequests& requests) override;
    KYVideoEngine::Core::VideoSourceMetadata videoMetadata(const std::string& path) override;
    KYVideoEngine::Core::VideoSourceMetadata gifMetadata(const std::string& path) override;
    void* glContext() override { return nullptr; }
    KYVideoEngine::Core::RenderManager* renderContext() override { return nullptr; }

private:
    double mFrameRate;
    std::map<std::string, TimesAt> mShown;
    std::vector<int64_t> mAsked;
    std::map<std::string, KYVideoEngine::Core::VideoSourceMetadata> mMetadata;
    std::map<std::string, int> mReads;
};

// What a media source of each kind hands the cache when it registers.
KYVideoEngine::Core::CacheSourceInfo fileSourceInfo(const std::string& key, const std::string& path);
KYVideoEngine::Core::CacheSourceInfo imageListInfo(const std::string& key,
                                                   const std::vector<std::string>& files);
KYVideoEngine::Core::CacheSourceInfo memoryImageInfo(const std::string& key,
                                                     const std::vector<uint8_t>& bytes);
KYVideoEngine::Core::CacheSourceInfo sequenceInfo(const std::string& key,
                                                  const KYVideoEngine::Core::VideoSequenceData& sequence,
                                                  KYVideoEngine::Core::VideoSequenceDelegate* delegate);

}  // namespace kytest
