/*
 * Scales sizes, vectors, matrices and shapes by the preview percentage, and keeps one metadata
 * record per media path. The metadata getters look in the cache first and open a provider only for
 * an unknown path, so the first request costs a file read and later ones a map lookup. Erasing or
 * clearing records makes the next request read the file again. The font operations hold no state
 * here and pass straight to the process-wide registry.
 */
#include "Render/Media/RenderSettings.h"

#include <cmath>
#include <limits>

#include "Render/Core/PixelSpace.h"
#include "Render/Media/FontRegistry.h"
#include "Render/Media/GifSourceProvider.h"
#include "Render/Media/VideoSourceProvider.h"
#include "Render/Shape/Shape.h"

namespace KYVideoEngine::Core {
namespace {

// A float as a 32-bit integer, saturated instead of overflowing.
int32_t toInt32(float value) {
    // NaN fails both range tests below and has no defined integer value, so it is caught first.
    if (std::isnan(value)) return 0;
    // 2147483647 has no exact float and becomes 2147483648 here, so >= catches the first value
    // that no longer fits.
    if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t RenderSettings::scaleInt(int32_t value) const {
    if (mPreviewScale == 100) return value;
    // The product is taken in 64 bits, so large sizes never overflow.
    const float x = static_cast<float>(static_cast<int64_t>(value) * mPreviewScale) / 100.0f;
    // Rounding noise can leave a whole result slightly low, which a plain floor would turn into
    // one less. Negative values go down, not toward zero: -3 at 50 gives -2.
    const float nearest = std::round(x);
    if (std::fabs(x - nearest) < 0.001f) return toInt32(nearest);
    return toInt32(std::floor(x));
}

float RenderSettings::scaleFloat(float value) const {
    return value * static_cast<float>(mPreviewScale) / 100.0f;
}

// Has no tolerance near whole numbers and drops the fraction, so it can differ from scaleInt: -3
// at 50 gives -1 here.
Vec2i RenderSettings::scaleSize(const Vec2i& size) const {
    const float scale = static_cast<float>(mPreviewScale) / 100.0f;
    return {toInt32(static_cast<float>(size.x()) * scale), toInt32(static_cast<float>(size.y()) * scale)};
}

Vec2 RenderSettings::scaleVec2(const Vec2& v) const {
    const float scale = static_cast<float>(mPreviewScale);
    return {v.x() * scale / 100.0f, v.y() * scale / 100.0f};
}

Affine RenderSettings::scaleAffine(const Affine& a) const {
    if (mPreviewScale == 100) return a;
    const float scale = static_cast<float>(mPreviewScale) / 100.0f;
    return Affine(a.a(), a.b(), a.c(), a.d(), a.tx() * scale, a.ty() * scale);
}

Mat4 RenderSettings::scaleMatrix(const Mat4& m, float width, float height, bool translationOnly) const {
    if (mPreviewScale == 100) return m;
    const float s = static_cast<float>(mPreviewScale) / 100.0f;
    // A GL-space translation is relative to the area, so it is scaled in pixel space, where 40
    // becomes 20 at 50 percent; the way back then uses the scaled area, 100 x 50 for one of 200 x
    // 100.
    Mat4 p = translationOnly ? m : glToPixelMatrix(m, width, height);
    p[12] *= s;
    p[13] *= s;
    p[14] *= s;
    return translationOnly ? p : pixelToGLMatrix(p, scaleFloat(width), scaleFloat(height));
}

void RenderSettings::scaleShape(Shape& shape) const {
    if (mPreviewScale == 100) return;
    const float scale = static_cast<float>(mPreviewScale) / 100.0f;
    shape.scale(scale, scale);
}

VideoSourceMetadata* RenderSettings::videoMetadata(const std::string& path) {
    auto cached = mMetadataCache.find(path);
    if (cached != mMetadataCache.end()) return &cached->second;
    VideoSourceMetadata metadata;
    {
        VideoSourceProvider provider(path, nullptr);
        // The record is copied out, so the provider is gone before the cache entry is made.
        metadata = *provider.metadata();
        metadata.mValid = provider.isValid() && metadata.mValid;
    }
    // Map nodes do not move, so the pointer survives later insertions; erasing this path or
    // clearing the cache ends it.
    return &mMetadataCache.emplace(path, metadata).first->second;
}

VideoSourceMetadata* RenderSettings::gifMetadata(const std::string& path) {
    // Videos and GIFs share one cache: a path already read by videoMetadata returns that record
    // here, without a GIF provider.
    auto cached = mMetadataCache.find(path);
    if (cached != mMetadataCache.end()) return &cached->second;
    VideoSourceMetadata metadata;
    {
        GifSourceProvider provider(path, true);
        metadata = *provider.metadata();
        metadata.mValid = provider.isValid() && metadata.mValid;
    }
    return &mMetadataCache.emplace(path, metadata).first->second;
}

VideoSourceMetadata* RenderSettings::findMetadata(const std::string& path) {
    auto cached = mMetadataCache.find(path);
    return cached == mMetadataCache.end() ? nullptr : &cached->second;
}

void RenderSettings::setMetadata(const std::string& path, const VideoSourceMetadata& metadata) {
    // Overwrites an existing record in place, so pointers handed out for this path see the new
    // values.
    mMetadataCache[path] = metadata;
}

size_t RenderSettings::eraseMetadata(const std::string& path) {
    return mMetadataCache.erase(path);
}

void RenderSettings::clearMetadata() {
    mMetadataCache.clear();
}

bool RenderSettings::addFont(const std::string& path) {
    return FontRegistry::instance().addFont(path);
}

size_t RenderSettings::addFonts(const std::vector<std::string>& paths) {
    return FontRegistry::instance().addFonts(paths);
}

void RenderSettings::addFontsFromFolder(const std::string& folder) {
    FontRegistry::instance().addFontsFromFolder(folder);
}

void RenderSettings::setDefaultFont(const std::string& path) {
    FontRegistry::instance().setDefaultFont(path);
}

std::string RenderSettings::fontFileByName(const std::string& fileName) {
    return FontRegistry::instance().fontFileByName(fileName);
}

std::string RenderSettings::findFont(const std::string& family, const std::string& style,
                                     const std::string& postScriptName) {
    return FontRegistry::instance().findFont(family, style, postScriptName);
}

std::string RenderSettings::defaultFont() {
    return FontRegistry::instance().defaultFont();
}

std::string RenderSettings::fontFileOrDefault(const std::string& path) {
    return FontRegistry::instance().fontFileOrDefault(path);
}

void RenderSettings::clearFonts() {
    FontRegistry::instance().clearFonts();
}

size_t RenderSettings::fontCount() {
    return FontRegistry::instance().fontCount();
}

}  // namespace KYVideoEngine::Core
