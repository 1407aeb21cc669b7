/*
 * Writes math values as short readable text, so that a failed assertion shows their components.
 * The overloads stand in the namespace of the types they print, since that is where the lookup
 * searches; moved into kytest they would no longer be found that way. A test that prints one of
 * these types has to include this header, or GoogleTest falls back to its generic output.
 */
#pragma once

#include <ostream>

#include "Render/Core/AABB.h"
#include "Render/Core/Affine.h"
#include "Render/Core/Color.h"
#include "Render/Core/EulerAngles.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/Core/Vec3.h"
#include "Render/Core/Vec4.h"

// GoogleTest printers for the math value types, found through argument-dependent lookup.
namespace KYVideoEngine::Core {

inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x() << ", " << v.y() << ")";
}
inline void PrintTo(const Vec2i& v, std::ostream* os) {
    *os << "(" << v.x() << ", " << v.y() << ")";
}
inline void PrintTo(const Vec3& v, std::ostream* os) {
    *os << "(" << v.x() << ", " << v.y() << ", " << v.z() << ")";
}
inline void PrintTo(const Vec4& v, std::ostream* os) {
    *os << "(" << v.x() << ", " << v.y() << ", " << v.z() << ", " << v.w() << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
inline void PrintTo(const AABB& b, std::ostream* os) {
    *os << "AABB(";
    // Each corner goes through the overload of its own type, which brings its own parentheses.
    PrintTo(b.min(), os);
    *os << " - ";
    PrintTo(b.max(), os);
    *os << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "Color(" << c.r() << ", " << c.g() << ", " << c.b() << ", " << c.a() << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Quaternion(" << q.x() << ", " << q.y() << ", " << q.z() << ", " << q.w() << ")";
}
// The order is printed too, because the same three angles give another rotation under another
// order.
inline void PrintTo(const EulerAngles& e, std::ostream* os) {
    *os << "EulerAngles(" << e.x() << ", " << e.y() << ", " << e.z() << ", order " << e.order() << ")";
}
// Each coefficient carries its name, since six bare numbers would not tell which is which.
inline void PrintTo(const Affine& m, std::ostream* os) {
    *os << "Affine(a " << m.a() << ", b " << m.b() << ", c " << m.c() << ", d " << m.d() << ", tx " << m.tx()
        << ", ty " << m.ty() << ")";
}
inline void PrintTo(const Mat4& m, std::ostream* os) {
    *os << "Mat4[";
    // Rows are parted by semicolons and columns by spaces, with no separator before the first: the
    // identity prints as Mat4[1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1].
    for (int r = 0; r < 4; ++r) {
        *os << (r ? "; " : "");
        for (int c = 0; c < 4; ++c) *os << (c ? " " : "") << m.at(r, c);
    }
    *os << "]";
}

}  // namespace KYVideoEngine::Core
