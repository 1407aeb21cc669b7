#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/GL/GLTexture.h"
#include "Render/Shape/BrushType.h"

namespace KYVideoEngine::Core {

// The paint of a shape: a solid colour, one of six gradients or a repeating
// image. A plain value that the brush shaders read; made by one factory per
// kind and owned by whoever made it (drawables only point to it).
//
// Stops are (colour, offset) pairs kept in the order they were added, never
// sorted: callers add them in ascending offset. At most kMaxStops distinct
// offsets, the size of the shader's arrays. Setters and getters of another
// kind's parameters do nothing (or answer false).
class Brush {
public:
    static constexpr int kMaxStops = 21;

    virtual ~Brush();
    Brush(const Brush&) = default;
    Brush& operator=(const Brush&) = default;

    static Brush* solidColor(const Color& c);
    // The two-colour kinds give a solid brush of the first colour when both are equal.
    static Brush* linearGradient(float sx, float sy, float ex, float ey, const Color& start,
                                 const Color& end);
    static Brush* radialGradient(float cx, float cy, float r, const Color& inner, const Color& outer);
    static Brush* sweepGradient(float cx, float cy, const Color& start, const Color& end);
    static Brush* linearGradientStops(float sx, float sy, float ex, float ey);
    static Brush* focalGradient(float cx, float cy, float fx, float fy, float r);
    static Brush* sweepGradientStops(float cx, float cy);
    // One tile of the texture covers rect (or (0, 0, size) when rect is
    // empty) of paint space, turned by angle degrees.
    static Brush* imagePattern(GLTexture texture, const Vec2& size, const Rect& rect, float angle,
                               float alpha);

    int type() const { return static_cast<int>(mType); }
    // Maps paint space to output pixels (origin top left, y down).
    Mat4 transform() const { return mTransform; }
    void setTransform(const Mat4& m);
    float alpha() const { return mAlpha; }
    // Held to 0..1.
    void setAlpha(float alpha);

    bool color(Color* out) const;
    bool setColor(const Color& c);
    bool startColor(Color* out) const;
    bool endColor(Color* out) const;
    bool setStartColor(const Color& c);
    bool setEndColor(const Color& c);
    // The offset is held to 0..1. A stop at an offset already held replaces
    // that stop's colour; refused once kMaxStops distinct offsets are held.
    bool addStop(const Color& c, float offset);
    bool stopOffset(uint16_t i, float* out) const;
    // Moving a stop onto another stop's offset leaves one distinct offset fewer.
    bool setStopOffset(uint16_t i, float offset);
    bool stopColor(uint16_t i, Color* out) const;
    bool setStopColor(uint16_t i, const Color& c);
    // The image of a pattern; an empty texture for other kinds.
    GLTexture texture() const;
    void setTexture(GLTexture texture);
    void setImagePattern(GLTexture texture, const Vec2& size, const Rect& rect, float angle, float alpha);

    const Vec2& extent() const { return mExtent; }
    float radius() const { return mRadius; }
    const Vec2& complexPoint() const { return mComplexPoint; }
    // In the order the stops were added.
    const std::vector<Color>& colors() const { return mColors; }
    const std::vector<float>& offsets() const { return mOffsets; }
    // The number of distinct offsets: the stops the shader uses.
    int stopCount() const { return static_cast<int>(mStopMap.size()); }

private:
    explicit Brush(BrushType type);
    bool is(BrushType type) const { return mType == type; }
    bool isTwoColor() const;
    bool hasStops() const;
    void insertStop(float offset, const Color& c);
    void moveStop(uint16_t i, float offset);
    static Brush* twoColor(BrushType type, const Color& first, const Color& second);

    Mat4 mTransform;
    Vec2 mExtent{-1.0f, -1.0f};
    float mRadius = 0.0f;
    GLTexture mTexture;
    Vec2 mComplexPoint;
    std::map<float, int> mStopMap;
    std::vector<Color> mColors;
    std::vector<float> mOffsets;
    float mAlpha = 1.0f;
    BrushType mType;
};

}  // namespace KYVideoEngine::Core
