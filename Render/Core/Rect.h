#pragma once

#include "Render/Core/MathUtils.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec4.h"

namespace KYVideoEngine::Core {

// A Vec4 read as x, y, width, height. Nothing in the type fixes which way y
// grows: "bottom" is simply y + height.
class Rect : public Vec4 {
public:
    constexpr Rect() = default;
    constexpr Rect(const Vec2& origin, const Vec2& size) : Vec4(origin.x(), origin.y(), size.x(), size.y()) {}
    constexpr Rect(float x, float y, float width, float height) : Vec4(x, y, width, height) {}
    constexpr explicit Rect(const Vec4& v) : Vec4(v) {}

    // All four values within 1e-6, inclusive.
    constexpr bool operator==(const Rect& o) const {
        return fuzzyEqual(x(), o.x()) && fuzzyEqual(y(), o.y()) && fuzzyEqual(width(), o.width()) &&
               fuzzyEqual(height(), o.height());
    }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    constexpr float width() const { return z(); }
    constexpr float height() const { return w(); }
    constexpr void setWidth(float width) { setZ(width); }
    constexpr void setHeight(float height) { setW(height); }
    constexpr Vec2 origin() const { return {x(), y()}; }
    constexpr void setOrigin(const Vec2& p) {
        setX(p.x());
        setY(p.y());
    }
    constexpr Vec2 size() const { return {width(), height()}; }
    constexpr void setSize(const Vec2& s) {
        setWidth(s.x());
        setHeight(s.y());
    }

    // The far edges; setting one moves that edge only.
    constexpr float right() const { return x() + width(); }
    constexpr void setRight(float r) { setWidth(r - x()); }
    constexpr float bottom() const { return y() + height(); }
    constexpr void setBottom(float b) { setHeight(b - y()); }
    // Setting a centre moves the rectangle, the size stays.
    constexpr float centerX() const { return x() + width() * 0.5f; }
    constexpr void setCenterX(float c) { setX(c - width() * 0.5f); }
    constexpr float centerY() const { return y() + height() * 0.5f; }
    constexpr void setCenterY(float c) { setY(c - height() * 0.5f); }
    constexpr Vec2 center() const { return {centerX(), centerY()}; }
    constexpr void setCenter(const Vec2& p) {
        setCenterX(p.x());
        setCenterY(p.y());
    }
    constexpr Vec2 topLeft() const { return {x(), y()}; }
    constexpr Vec2 topRight() const { return {right(), y()}; }
    constexpr Vec2 bottomLeft() const { return {x(), bottom()}; }
    constexpr Vec2 bottomRight() const { return {right(), bottom()}; }

    constexpr float area() const { return width() * height(); }
    constexpr bool isEmpty() const { return width() <= 0.0f || height() <= 0.0f; }
    // Edges included.
    constexpr bool contains(const Rect& r) const {
        return r.x() >= x() && r.y() >= y() && r.right() <= right() && r.bottom() <= bottom();
    }
    constexpr bool contains(const Vec2& p) const {
        return x() <= p.x() && p.x() <= right() && y() <= p.y() && p.y() <= bottom();
    }
    // Strict overlap: touching edges do not count.
    constexpr bool intersects(const Rect& r) const {
        return x() < r.right() && y() < r.bottom() && r.x() < right() && r.y() < bottom();
    }
    constexpr bool intersectsOrTouches(const Rect& r) const {
        return x() <= r.right() && y() <= r.bottom() && r.x() <= right() && r.y() <= bottom();
    }
    // Disjoint rectangles give a negative width or height (an empty rectangle).
    constexpr Rect intersected(const Rect& r) const {
        const float left = maxf(x(), r.x());
        const float top = maxf(y(), r.y());
        return {left, top, minf(right(), r.right()) - left, minf(bottom(), r.bottom()) - top};
    }
    constexpr Rect united(const Rect& r) const {
        const float left = minf(x(), r.x());
        const float top = minf(y(), r.y());
        return {left, top, maxf(right(), r.right()) - left, maxf(bottom(), r.bottom()) - top};
    }
    constexpr Rect united(const Vec2& p) const {
        const float left = minf(x(), p.x());
        const float top = minf(y(), p.y());
        return {left, top, maxf(right(), p.x()) - left, maxf(bottom(), p.y()) - top};
    }
    constexpr Rect& expandToInclude(const Vec2& p) { return *this = united(p); }
    constexpr Rect inflated(const Vec2& d) const {
        return {x() - d.x(), y() - d.y(), width() + 2.0f * d.x(), height() + 2.0f * d.y()};
    }
    constexpr Rect inflated(float d) const { return inflated(Vec2(d, d)); }
    // The centre stays; the width becomes width * (2 * sx - 1).
    constexpr Rect inflatedByFactor(float sx, float sy) const {
        return inflated(Vec2(width() * sx - width(), height() * sy - height()));
    }
};

}  // namespace KYVideoEngine::Core
