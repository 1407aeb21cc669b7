/*
 * Keeps one value of a run-time kind and converts it on reading. The constructors copy plain
 * values as raw bytes into mStorage, or a string into mString, and set the matching flag in mType.
 * A getter first passes the kind check in require, which logs a mismatch so that the getter
 * returns a default, and then loads the bytes as the type that mType names. Equality compares the
 * kinds before it touches the bytes.
 */
#include "Plugins/Shared/Math/Variant.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "Render/Core/MathUtils.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

namespace {

// Truncation toward zero, defined for every input: out-of-range values
// saturate and not-a-number gives 0.
template <typename Int>
Int truncateTo(double value) {
    // Not-a-number fails both range tests below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value)) return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::lowest());
    // max + 1 is a power of two and exact as a double.
    constexpr double beyond = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    if (value < lowest) return std::numeric_limits<Int>::lowest();
    // For int32_t the bound is (1073741823 + 1) * 2.0 = 2147483648.0, one past the largest value,
    // hence >=. Halving first keeps the sum from overflowing Int.
    if (value >= beyond) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// Negative values wrap round as their 64-bit two's complement; values from
// 2^63 up keep their magnitude.
uint64_t truncateToUInt64(double value) {
    // So -1.0 becomes 18446744073709551615, 1e19 keeps its value, and 2^64 or more saturates.
    // Not-a-number fails this test and leaves the signed path as 0.
    if (value >= 9223372036854775808.0) return truncateTo<uint64_t>(value);
    return static_cast<uint64_t>(truncateTo<int64_t>(value));
}

// The tolerance is absolute: near 1000 neighbouring doubles lie about 1.1e-13 apart, so there only
// identical values pass. Not-a-number equals nothing.
bool doublesEqual(double a, double b) {
    const double difference = a - b;
    return difference >= -1e-15 && difference <= 1e-15;
}

}  // namespace

Variant::Variant() = default;
Variant::Variant(bool value) {
    store(value, kVariantBool);
}
Variant::Variant(int32_t value) {
    store(value, kVariantInt);
}
Variant::Variant(uint32_t value) {
    store(value, kVariantUInt);
}
Variant::Variant(int64_t value) {
    store(value, kVariantInt64);
}
Variant::Variant(uint64_t value) {
    store(value, kVariantUInt64);
}
Variant::Variant(float value) {
    store(value, kVariantFloat);
}
Variant::Variant(double value) {
    store(value, kVariantDouble);
}
// A string lives in mString because store accepts only trivially copyable types; building a
// std::string from a null pointer would be undefined.
Variant::Variant(const char* value) : mString(value != nullptr ? value : ""), mType(kVariantString) {}
Variant::Variant(std::string value) : mString(std::move(value)), mType(kVariantString) {}
Variant::Variant(const Vec2& value) {
    store(value, kVariantVec2);
}
Variant::Variant(const Vec3& value) {
    store(value, kVariantVec3);
}
Variant::Variant(const Vec4& value) {
    store(value, kVariantVec4);
}
Variant::Variant(const Quaternion& value) {
    store(value, kVariantQuaternion);
}
Variant::Variant(const Color& value) {
    store(value, kVariantColor);
}
Variant::Variant(const Affine& value) {
    store(value, kVariantAffine);
}

template <typename T>
void Variant::store(const T& value, int32_t type) {
    // Keeps the byte copy legal and inside the 24 bytes; a larger value type needs a larger
    // mStorage first.
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(mStorage));
    std::memcpy(mStorage, &value, sizeof(T));
    mType = type;
}

template <typename T>
T Variant::load() const {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(mStorage));
    // Nothing here checks the kind: the caller must have matched T to mType. Copying the bytes out
    // avoids reading them through a pointer of an unrelated type.
    T value;
    std::memcpy(&value, mStorage, sizeof(T));
    return value;
}

bool Variant::require(int32_t kind, const char* condition) const {
    // The kind may be one flag or a mask. An int (8) passes the number mask 0x7f, a string (128)
    // does not, and null (0) fails whatever is asked.
    if ((mType & kind) != 0) return true;
    logError("Variant assertion failed: %s (type %d)", condition, mType);
    return false;
}

bool Variant::requireNumber() const {
    return require(kVariantNumberMask, "isNumber()");
}

int64_t Variant::getInt64() const {
    if (!requireNumber()) return 0;
    switch (mType) {
        case kVariantBool:
            return load<bool>() ? 1 : 0;
        case kVariantFloat:
            return truncateTo<int64_t>(load<float>());
        case kVariantDouble:
            return truncateTo<int64_t>(load<double>());
        case kVariantInt:
            return load<int32_t>();
        case kVariantUInt:
            return load<uint32_t>();
        case kVariantInt64:
            return load<int64_t>();
        default:
            // Only the unsigned 64-bit kind is left, as requireNumber turned the others away.
            // Values from 2^63 up come out negative: 2^64 - 1 gives -1.
            return static_cast<int64_t>(load<uint64_t>());
    }
}

uint64_t Variant::getUInt64() const {
    if (!requireNumber()) return 0;
    // Floating kinds skip getInt64, which would cap 1e19 at 9223372036854775807. Signed integers
    // go through it and sign-extend, so -1 gives 2^64 - 1.
    switch (mType) {
        case kVariantFloat:
            return truncateToUInt64(load<float>());
        case kVariantDouble:
            return truncateToUInt64(load<double>());
        case kVariantUInt64:
            return load<uint64_t>();
        default:
            return static_cast<uint64_t>(getInt64());
    }
}

int32_t Variant::getInt() const {
    if (!requireNumber()) return 0;
    // Floating values saturate at the 32-bit limits while integers lose their high bits: the
    // double 3e9 gives 2147483647, the unsigned integer 3000000000 gives -1294967296.
    switch (mType) {
        case kVariantFloat:
            return truncateTo<int32_t>(load<float>());
        case kVariantDouble:
            return truncateTo<int32_t>(load<double>());
        default:
            return static_cast<int32_t>(getInt64());  // the low 32 bits
    }
}

uint32_t Variant::getUInt() const {
    if (!requireNumber()) return 0;
    // Unlike getInt this does not saturate at 32 bits: 5e9 gives 705032704, and -1.0 gives
    // 4294967295.
    return static_cast<uint32_t>(getInt64());  // floating values: through 64 bits, low 32 kept
}

bool Variant::getBool() const {
    // Fractions are cut off first, so 0.5 reads as false and -1.5 as true.
    return getInt() != 0;
}

double Variant::getDouble() const {
    if (!requireNumber()) return 0.0;
    switch (mType) {
        case kVariantBool:
            return load<bool>() ? 1.0 : 0.0;
        case kVariantFloat:
            return load<float>();
        case kVariantDouble:
            return load<double>();
        case kVariantInt:
            return load<int32_t>();
        case kVariantUInt:
            return load<uint32_t>();
        case kVariantInt64:
            // Beyond 2^53 not every integer has a double, so large values are rounded.
            return static_cast<double>(load<int64_t>());
        default:
            return static_cast<double>(load<uint64_t>());
    }
}

float Variant::getFloat() const {
    if (!requireNumber()) return 0.0f;
    // Integers convert directly, so a 64-bit value is rounded once and not a second time by way of
    // double. Bool and double take the default branch.
    switch (mType) {
        case kVariantFloat:
            return load<float>();
        case kVariantInt:
            return static_cast<float>(load<int32_t>());
        case kVariantUInt:
            return static_cast<float>(load<uint32_t>());
        case kVariantInt64:
            return static_cast<float>(load<int64_t>());
        case kVariantUInt64:
            return static_cast<float>(load<uint64_t>());
        default:
            return static_cast<float>(getDouble());
    }
}

std::string Variant::getString() const {
    return require(kVariantString, "mType & kVariantString") ? mString : std::string();
}

Vec2 Variant::getVec2() const {
    return require(kVariantVec2, "mType & kVariantVec2") ? load<Vec2>() : Vec2();
}

Vec3 Variant::getVec3() const {
    return require(kVariantVec3, "mType & kVariantVec3") ? load<Vec3>() : Vec3();
}

Vec4 Variant::getVec4() const {
    return require(kVariantVec4, "mType & kVariantVec4") ? load<Vec4>() : Vec4();
}

Quaternion Variant::getQuaternion() const {
    return require(kVariantQuaternion, "mType & kVariantQuaternion") ? load<Quaternion>() : Quaternion();
}

Color Variant::getColor() const {
    return require(kVariantColor, "mType & kVariantColor") ? load<Color>() : Color();
}

Affine Variant::getAffine() const {
    return require(kVariantAffine, "mType & kVariantAffine") ? load<Affine>() : Affine();
}

bool Variant::operator==(const Variant& other) const {
    if (mType != other.mType) return false;
    switch (mType) {
        case kVariantBool:
            return load<bool>() == other.load<bool>();
        case kVariantFloat:
            return fuzzyEqual(load<float>(), other.load<float>());
        case kVariantDouble:
            return doublesEqual(load<double>(), other.load<double>());
        // Both sides have the same kind here, so comparing the bits as unsigned serves the signed
        // kind as well.
        case kVariantInt:
        case kVariantUInt:
            return load<uint32_t>() == other.load<uint32_t>();
        case kVariantInt64:
        case kVariantUInt64:
            return load<uint64_t>() == other.load<uint64_t>();
        case kVariantString:
            return mString == other.mString;
        case kVariantVec2:
            return load<Vec2>() == other.load<Vec2>();
        case kVariantVec3:
            return load<Vec3>() == other.load<Vec3>();
        case kVariantVec4:
            return load<Vec4>() == other.load<Vec4>();
        case kVariantQuaternion:
            return load<Quaternion>() == other.load<Quaternion>();
        case kVariantColor:
            return load<Color>() == other.load<Color>();
        case kVariantAffine:
            return load<Affine>() == other.load<Affine>();
        default:
            return false;  // null, or no known kind
    }
}

}  // namespace KYVideoEngine::Core
