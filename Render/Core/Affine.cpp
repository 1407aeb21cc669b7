#include "Render/Core/Affine.h"

#include <cmath>

namespace KYVideoEngine::Core {
namespace {

// a x b, both in the storage order [a, c, tx, b, d, ty].
Affine product(const Affine& l, const Affine& r) {
    return Affine(l.a() * r.a() + l.c() * r.b(), l.b() * r.a() + l.d() * r.b(), l.a() * r.c() + l.c() * r.d(),
                  l.b() * r.c() + l.d() * r.d(), l.a() * r.tx() + l.c() * r.ty() + l.tx(),
                  l.b() * r.tx() + l.d() * r.ty() + l.ty());
}

}  // namespace

Affine& Affine::setTransform(const Vec2& anchor, const Vec2& position, const Vec2& scale, float degrees) {
    const float r = degToRad(degrees);
    const float co = std::cos(r);
    const float si = std::sin(r);
    set(co * scale.x(), si * scale.x(), -si * scale.y(), co * scale.y(), position.x(), position.y());
    return preTranslate(-anchor.x(), -anchor.y());
}

Affine& Affine::setSkewX(float degrees) {
    return *this = Affine(1, 0, std::tan(degToRad(degrees)), 1, 0, 0);
}

Affine& Affine::setSkewY(float degrees) {
    return *this = Affine(1, std::tan(degToRad(degrees)), 0, 1, 0, 0);
}

Affine& Affine::setRotation(float degrees) {
    const float r = degToRad(degrees);
    const float co = std::cos(r);
    const float si = std::sin(r);
    return *this = Affine(co, si, -si, co, 0, 0);
}

Affine& Affine::concat(const Affine& other) {
    return *this = product(other, *this);
}

Affine& Affine::preConcat(const Affine& other) {
    return *this = product(*this, other);
}

Affine& Affine::preTranslate(float tx, float ty) {
    return preConcat(Affine().makeTranslation(tx, ty));
}

Affine& Affine::preScale(float sx, float sy) {
    return preConcat(Affine().makeScale(sx, sy));
}

Affine& Affine::preSkewX(float degrees) {
    return preConcat(Affine().setSkewX(degrees));
}

Affine& Affine::preSkewY(float degrees) {
    return preConcat(Affine().setSkewY(degrees));
}

Affine& Affine::rotate(float degrees) {
    return preConcat(Affine().setRotation(degrees));
}

bool Affine::invert(Affine& out) const {
    const double a = this->a(), b = this->b(), c = this->c(), d = this->d(), tx = this->tx(), ty = this->ty();
    const double det = a * d - c * b;
    if (det > -1e-6 && det < 1e-6) return false;
    out = Affine(static_cast<float>(d / det), static_cast<float>(-b / det), static_cast<float>(-c / det),
                 static_cast<float>(a / det), static_cast<float>((c * ty - d * tx) / det),
                 static_cast<float>((b * tx - a * ty) / det));
    return true;
}

Affine Affine::inverted() const {
    Affine out;
    invert(out);
    return out;
}

float Affine::averageScale() const {
    const float mean = (std::sqrt(a() * a() + c() * c()) + std::sqrt(b() * b() + d() * d())) * 0.5f;
    return std::round(mean * 10000.0f) / 10000.0f;
}

}  // namespace KYVideoEngine::Core
