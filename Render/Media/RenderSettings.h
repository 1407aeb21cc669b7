#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Render/Core/Affine.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/Media/VideoSourceMetadata.h"

namespace KYVideoEngine::Core {

class Shape;

// The per-template switches of rendering: the decoded-frame cache and its
// byte budget, whether the render root mixes audio, whether new sources loop,
// the preview scale in percent with the operations that scale sizes by it,
// and the media metadata read once per path. A template configuration makes
// one with the defaults; the render root keeps its own copy, which sources,
// passes, layers and effects consult. Beside them, static operations reach
// the process-wide font registry. Used on the rendering thread.
class RenderSettings {
public:
    static constexpr int64_t kDefaultCacheBytes = 314572800;  // 300 MiB

    RenderSettings() = default;
    // Copies the switches, the preview scale and the metadata cache.
    RenderSettings(const RenderSettings&) = default;
    RenderSettings& operator=(const RenderSettings&) = default;

    // Handed to the text sources' per-frame update.
    bool textUpdateFlag() const { return mTextUpdateFlag; }
    void setTextUpdateFlag(bool flag) { mTextUpdateFlag = flag; }

    bool audioEnabled() const { return mAudioEnabled; }
    void setAudioEnabled(bool enabled) { mAudioEnabled = enabled; }
    bool sourceManagerEnabled() const { return mSourceManagerEnabled; }
    void setSourceManagerEnabled(bool enabled) { mSourceManagerEnabled = enabled; }
    int64_t cacheBytes() const { return mCacheBytes; }
    void setCacheBytes(int64_t bytes) { mCacheBytes = bytes; }
    // New media sources take it as their loop mode.
    bool loopSources() const { return mLoopSources; }
    void setLoopSources(bool loop) { mLoopSources = loop; }
    int32_t previewScale() const { return mPreviewScale; }
    void setPreviewScale(int32_t percent) { mPreviewScale = percent; }

    // value unchanged at 100; otherwise value x scale / 100 in single
    // precision, the nearest whole number when within 0.001 of it, else
    // rounded down (3 at 50 gives 1, 333 at 30 gives 99).
    int32_t scaleInt(int32_t value) const;
    float scaleFloat(float value) const;
    // Each component times scale / 100, truncated toward zero.
    Vec2i scaleSize(const Vec2i& size) const;
    // (v x scale) / 100, componentwise.
    Vec2 scaleVec2(const Vec2& v) const;
    // At 100 the matrix itself; otherwise its translation times scale / 100.
    Affine scaleAffine(const Affine& a) const;
    // m unchanged at 100. Otherwise, with s = scale / 100: translationOnly
    // (a pixel-space matrix) multiplies the translation (elements 12 to 14)
    // by s; a GL-space matrix of a width x height area is taken to pixel
    // space, scaled the same way and brought back for the scaled area.
    Mat4 scaleMatrix(const Mat4& m, float width, float height, bool translationOnly) const;
    // Scales the shape in place by scale / 100 on both axes (nothing at 100).
    void scaleShape(Shape& shape) const;

    // The metadata of the video file at path, read through a video provider
    // on first request and kept: also a file that cannot be opened is read
    // once, its record marked invalid. The record lives as long as the cache
    // entry.
    VideoSourceMetadata* videoMetadata(const std::string& path);
    // The same for a GIF, read through a fully decoding GIF provider.
    VideoSourceMetadata* gifMetadata(const std::string& path);
    // The cached record of path, or null.
    VideoSourceMetadata* findMetadata(const std::string& path);
    void setMetadata(const std::string& path, const VideoSourceMetadata& metadata);
    // The number of records erased.
    size_t eraseMetadata(const std::string& path);
    void clearMetadata();

    // The process-wide font registry (FontRegistry).
    static bool addFont(const std::string& path);
    static size_t addFonts(const std::vector<std::string>& paths);
    static void addFontsFromFolder(const std::string& folder);
    static void setDefaultFont(const std::string& path);
    static std::string fontFileByName(const std::string& fileName);
    static std::string findFont(const std::string& family, const std::string& style,
                                const std::string& postScriptName);
    static std::string defaultFont();
    // path when the file is there; else, with a warning, the default font, or
    // DejaVu Sans when none is registered.
    static std::string fontFileOrDefault(const std::string& path);
    static void clearFonts();
    static size_t fontCount();

private:
    bool mTextUpdateFlag = false;
    bool mAudioEnabled = true;
    bool mSourceManagerEnabled = false;
    int64_t mCacheBytes = kDefaultCacheBytes;
    bool mLoopSources = false;
    int32_t mPreviewScale = 100;
    std::map<std::string, VideoSourceMetadata> mMetadataCache;
};

}  // namespace KYVideoEngine::Core
