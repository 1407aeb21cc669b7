#pragma once

#include "Render/Shape/ShapeCache.h"

namespace KYVideoEngine::Core {

// The stroke geometry: one triangle strip per path, a band of the stroke
// width around the outline with joins at corners and caps at the ends of
// open paths. The width is held to 0..200 shape units and to at least one
// output pixel.
class ShapeStrokeCache : public ShapeCache {
public:
    static constexpr float kMaxStrokeWidth = 200.0f;
    // Points per half circle never exceed this, however fine the tolerance.
    static constexpr int kMaxArcDivisions = 1024;

    explicit ShapeStrokeCache(DrawableShape* owner);
    bool update(bool force) override;

    // Points per arc of a circle of radius r for a flatness tolerance, at least 2.
    static int arcDivisions(float radius, float arc, float tolerance);

private:
    int appendRoundJoin(int index, const PathFlattenPoint& p0, const PathFlattenPoint& p1, float lw, float rw,
                        float lu, float ru, int ncap);
    int appendButtCapStart(int index, const Vec2& p, const Vec2& t, float w, float d, float aa);
    int appendButtCapEnd(int index, const Vec2& p, const Vec2& t, float w, float d, float aa);
    int appendSquareCapStart(int index, const Vec2& p, const Vec2& t, float w);
    int appendSquareCapEnd(int index, const Vec2& p, const Vec2& t, float w);
    int appendRoundCapStart(int index, const Vec2& p, const Vec2& t, float w, int ncap);
    int appendRoundCapEnd(int index, const Vec2& p, const Vec2& t, float w, int ncap);
    int appendCapStart(int index, int cap, const Vec2& p, const Vec2& t, float w, float aa, int ncap);
    int appendCapEnd(int index, int cap, const Vec2& p, const Vec2& t, float w, float aa, int ncap);
};

}  // namespace KYVideoEngine::Core
