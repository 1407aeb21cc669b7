#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Render/Core/Mat4.h"
#include "Render/Core/Vec2i.h"
#include "Render/Media/VideoSourceMetadata.h"

namespace KYVideoEngine::Core {

class Shape;

// The per-template switches of rendering: the decoded-frame cache and its
// byte budget, whether the render root mixes audio, and the preview scale in
// percent with the operations that scale sizes by it. A template
// configuration makes one with the defaults; the render root keeps its own
// copy, which passes, layers and effects consult.
class RenderSettings {
public:
    static constexpr int64_t kDefaultCacheBytes = 314572800;  // 300 MiB

    RenderSettings() = default;
    RenderSettings(const RenderSettings&) = default;
    RenderSettings& operator=(const RenderSettings&) = default;

    bool audioEnabled() const { return mAudioEnabled; }
    void setAudioEnabled(bool enabled) { mAudioEnabled = enabled; }
    bool sourceManagerEnabled() const { return mSourceManagerEnabled; }
    void setSourceManagerEnabled(bool enabled) { mSourceManagerEnabled = enabled; }
    int64_t cacheBytes() const { return mCacheBytes; }
    void setCacheBytes(int64_t bytes) { mCacheBytes = bytes; }
    int32_t previewScale() const { return mPreviewScale; }
    void setPreviewScale(int32_t percent) { mPreviewScale = percent; }

    // value unchanged at 100; otherwise value x scale / 100 in single
    // precision, the nearest whole number when within 0.001 of it, else
    // rounded down (3 at 50 gives 1, 333 at 30 gives 99).
    int32_t scaleInt(int32_t value) const;
    float scaleFloat(float value) const;
    // Each component times scale / 100, truncated toward zero.
    Vec2i scaleSize(const Vec2i& size) const;
    // m unchanged at 100. Otherwise, with s = scale / 100: translationOnly
    // (a pixel-space matrix) multiplies the translation (elements 12 to 14)
    // by s; a GL-space matrix of a width x height area is taken to pixel
    // space, scaled the same way and brought back for the scaled area.
    Mat4 scaleMatrix(const Mat4& m, float width, float height, bool translationOnly) const;
    // Scales the shape in place by scale / 100 on both axes (nothing at 100).
    void scaleShape(Shape& shape) const;

    // The metadata of a video or GIF file, read once per path (a file that
    // cannot be opened is kept as an invalid record); the record lives as
    // long as these settings.
    VideoSourceMetadata* videoMetadata(const std::string& path);
    VideoSourceMetadata* gifMetadata(const std::string& path);

private:
    bool mAudioEnabled = true;
    bool mSourceManagerEnabled = false;
    int64_t mCacheBytes = kDefaultCacheBytes;
    int32_t mPreviewScale = 100;
    std::map<std::string, VideoSourceMetadata> mMetadataCache;
};

}  // namespace KYVideoEngine::Core
