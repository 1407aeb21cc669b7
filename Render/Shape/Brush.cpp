/*
 * Keeps one set of fields for all kinds of paint and gives them a meaning by type: the complex
 * point is a start or a centre, the extent an end, a focal point or a tile size. Colours and
 * offsets lie in two parallel lists, and a map from offset to list index finds a stop that is
 * already there. Solid and two-colour kinds use the same storage with the fixed offsets 0 and 1.
 */
#include "Render/Shape/Brush.h"

#include "Render/Core/Affine.h"
#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

Brush::Brush(BrushType type) : mType(type) {
    mColors.reserve(kMaxStops);
    mOffsets.reserve(kMaxStops);
}

Brush::~Brush() = default;

Brush* Brush::solidColor(const Color& c) {
    auto* brush = new Brush(BrushType::SolidColor);
    brush->insertStop(0.0f, c);
    return brush;
}

// Equal colours turn the request into a solid brush, which is why the callers check the kind
// before storing geometry. Such a brush later refuses setStartColor and setEndColor.
Brush* Brush::twoColor(BrushType type, const Color& first, const Color& second) {
    if (first == second) return solidColor(first);
    auto* brush = new Brush(type);
    brush->insertStop(0.0f, first);
    brush->insertStop(1.0f, second);
    return brush;
}

Brush* Brush::linearGradient(float sx, float sy, float ex, float ey, const Color& start, const Color& end) {
    Brush* brush = twoColor(BrushType::LinearGradient, start, end);
    if (brush->is(BrushType::LinearGradient)) {
        brush->mComplexPoint.set(sx, sy);
        brush->mExtent.set(ex, ey);
    }
    return brush;
}

Brush* Brush::radialGradient(float cx, float cy, float r, const Color& inner, const Color& outer) {
    Brush* brush = twoColor(BrushType::RadialGradient, inner, outer);
    if (brush->is(BrushType::RadialGradient)) {
        brush->mComplexPoint.set(cx, cy);
        brush->mRadius = r;
    }
    return brush;
}

Brush* Brush::sweepGradient(float cx, float cy, const Color& start, const Color& end) {
    Brush* brush = twoColor(BrushType::SweepGradient, start, end);
    if (brush->is(BrushType::SweepGradient)) brush->mComplexPoint.set(cx, cy);
    return brush;
}

// Starts without stops; addStop has to supply them afterwards.
Brush* Brush::linearGradientStops(float sx, float sy, float ex, float ey) {
    auto* brush = new Brush(BrushType::LinearGradientStops);
    brush->mComplexPoint.set(sx, sy);
    brush->mExtent.set(ex, ey);
    return brush;
}

Brush* Brush::focalGradient(float cx, float cy, float fx, float fy, float r) {
    auto* brush = new Brush(BrushType::FocalGradient);
    brush->mComplexPoint.set(cx, cy);
    brush->mExtent.set(fx, fy);
    brush->mRadius = r;
    return brush;
}

Brush* Brush::sweepGradientStops(float cx, float cy) {
    auto* brush = new Brush(BrushType::SweepGradientStops);
    brush->mComplexPoint.set(cx, cy);
    return brush;
}

Brush* Brush::imagePattern(GLTexture texture, const Vec2& size, const Rect& rect, float angle, float alpha) {
    auto* brush = new Brush(BrushType::ImagePattern);
    brush->setImagePattern(texture, size, rect, angle, alpha);
    return brush;
}

bool Brush::isTwoColor() const {
    return is(BrushType::LinearGradient) || is(BrushType::RadialGradient) || is(BrushType::SweepGradient);
}

bool Brush::hasStops() const {
    return is(BrushType::LinearGradientStops) || is(BrushType::FocalGradient) ||
           is(BrushType::SweepGradientStops);
}

// A pattern's matrix comes from setImagePattern instead.
void Brush::setTransform(const Mat4& m) {
    if (hasStops()) mTransform = m;
}

void Brush::setAlpha(float alpha) {
    mAlpha = clamp(alpha, 0.0f, 1.0f);
}

bool Brush::color(Color* out) const {
    if (!is(BrushType::SolidColor) || mColors.empty()) return false;
    if (out) *out = mColors[0];
    return true;
}

// Offset 0 is already in the map, so this replaces colour 0 instead of adding a second one.
bool Brush::setColor(const Color& c) {
    if (!is(BrushType::SolidColor)) return false;
    insertStop(0.0f, c);
    return true;
}

bool Brush::startColor(Color* out) const {
    if (!isTwoColor() || mColors.size() < 1) return false;
    if (out) *out = mColors[0];
    return true;
}

bool Brush::endColor(Color* out) const {
    if (!isTwoColor() || mColors.size() < 2) return false;
    if (out) *out = mColors[1];
    return true;
}

bool Brush::setStartColor(const Color& c) {
    if (!isTwoColor()) return false;
    insertStop(0.0f, c);
    return true;
}

bool Brush::setEndColor(const Color& c) {
    if (!isTwoColor()) return false;
    insertStop(1.0f, c);
    return true;
}

// The limit is tested before the offset is looked up, so a full brush also refuses a new colour
// for a held offset; setStopColor does that. Offsets 1.2 and 1.5 both clamp to 1, and the later
// colour wins.
bool Brush::addStop(const Color& c, float offset) {
    if (!hasStops() || mStopMap.size() >= static_cast<size_t>(kMaxStops)) return false;
    insertStop(clamp(offset, 0.0f, 1.0f), c);
    return true;
}

// The map is never longer than the two lists, so its size is a valid bound for indexing both.
bool Brush::stopOffset(uint16_t i, float* out) const {
    if (!hasStops() || i >= mStopMap.size()) return false;
    if (out) *out = mOffsets[i];
    return true;
}

bool Brush::setStopOffset(uint16_t i, float offset) {
    if (!hasStops() || i >= mStopMap.size()) return false;
    moveStop(i, offset);
    return true;
}

bool Brush::stopColor(uint16_t i, Color* out) const {
    if (!hasStops() || i >= mStopMap.size()) return false;
    if (out) *out = mColors[i];
    return true;
}

bool Brush::setStopColor(uint16_t i, const Color& c) {
    if (!hasStops() || i >= mStopMap.size()) return false;
    mColors[i] = c;
    return true;
}

GLTexture Brush::texture() const {
    return is(BrushType::ImagePattern) ? mTexture : GLTexture();
}

void Brush::setTexture(GLTexture texture) {
    if (is(BrushType::ImagePattern)) mTexture = texture;
}

void Brush::setImagePattern(GLTexture texture, const Vec2& size, const Rect& rect, float angle, float alpha) {
    if (!is(BrushType::ImagePattern)) return;
    mTexture = texture;
    Rect r = rect;
    if (r.isEmpty()) r = Rect(0.0f, 0.0f, size.x(), size.y());
    Affine placement;
    placement.rotate(angle);
    // The rotation fills a to d, then the translation becomes the tile's corner, so the tile turns
    // about that corner.
    placement = Affine(placement.a(), placement.b(), placement.c(), placement.d(), r.x(), r.y());
    mTransform = Mat4().setFromAffine(placement);
    mExtent.set(r.width(), r.height());
    setAlpha(alpha);
}

// The map entry takes the list's length as its index, so it must be made before push_back. Keys
// match by exact float value: 0.5 and 0.5001 are two stops.
void Brush::insertStop(float offset, const Color& c) {
    const auto found = mStopMap.find(offset);
    if (found != mStopMap.end()) {
        mColors[static_cast<size_t>(found->second)] = c;
        return;
    }
    mStopMap.emplace(offset, static_cast<int>(mColors.size()));
    mColors.push_back(c);
    mOffsets.push_back(offset);
}

// Both lists keep their length. With offsets 0, 0.5, 1, moving stop 1 to offset 1 finds that key
// held by stop 2, so emplace adds nothing: the map shrinks to two entries and index 2 is no longer
// accepted.
void Brush::moveStop(uint16_t i, float offset) {
    mOffsets[i] = offset;
    for (auto it = mStopMap.begin(); it != mStopMap.end(); ++it) {
        if (it->second == i) {
            // erase invalidates the iterator, so the loop has to end here.
            mStopMap.erase(it);
            break;
        }
    }
    mStopMap.emplace(offset, i);
}

}  // namespace KYVideoEngine::Core
