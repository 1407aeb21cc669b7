#pragma once

#include <cstdint>

#include "Render/Core/Vec2i.h"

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
    // Scales the shape in place by scale / 100 on both axes (nothing at 100).
    void scaleShape(Shape& shape) const;

private:
    bool mAudioEnabled = true;
    bool mSourceManagerEnabled = false;
    int64_t mCacheBytes = kDefaultCacheBytes;
    int32_t mPreviewScale = 100;
};

}  // namespace KYVideoEngine::Core
