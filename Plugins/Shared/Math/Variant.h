#pragma once

#include <cstdint>
#include <string>

#include "Render/Core/Affine.h"
#include "Render/Core/Color.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"
#include "Render/Core/Vec4.h"

namespace KYVideoEngine::Core {

// The kind flags of a Variant. The numbers are stored in project files and
// exchanged through the exported interface: never renumber them.
enum VariantKind : int32_t {
    kVariantNull = 0,
    kVariantBool = 1,
    kVariantFloat = 2,
    kVariantDouble = 4,
    kVariantInt = 8,
    kVariantUInt = 16,
    kVariantInt64 = 32,
    kVariantUInt64 = 64,
    kVariantString = 128,
    kVariantVec2 = 256,
    kVariantVec3 = 512,
    kVariantVec4 = 1024,
    kVariantQuaternion = 2048,
    kVariantColor = 4096,
    kVariantAffine = 8192,
};

// Bool and the six number kinds, and the four integer kinds among them.
inline constexpr int32_t kVariantNumberMask = 0x7f;
inline constexpr int32_t kVariantIntegerMask = 0x78;

// A value whose type is known only at run time: nothing, a bool, one of six
// number kinds, a string, a vector, a quaternion, a colour or an affine
// matrix. Number getters convert from any number kind. Reading through the
// getter of another kind is a caller error: it is logged with the failed
// condition at error level and yields the kind's default value.
class Variant {
public:
    Variant();
    Variant(bool value);
    Variant(int32_t value);
    Variant(uint32_t value);
    Variant(int64_t value);
    Variant(uint64_t value);
    Variant(float value);
    Variant(double value);
    Variant(const char* value);  // null gives the empty string
    Variant(std::string value);
    Variant(const Vec2& value);
    Variant(const Vec3& value);
    Variant(const Vec4& value);
    Variant(const Quaternion& value);
    Variant(const Color& value);
    Variant(const Affine& value);

    // The kind flag (one of VariantKind).
    int32_t type() const { return mType; }

    bool isNull() const { return mType == kVariantNull; }
    bool isBool() const { return mType == kVariantBool; }
    bool isFloat() const { return mType == kVariantFloat; }
    bool isDouble() const { return mType == kVariantDouble; }
    bool isInt() const { return mType == kVariantInt; }
    bool isUInt() const { return mType == kVariantUInt; }
    bool isInt64() const { return mType == kVariantInt64; }
    bool isUInt64() const { return mType == kVariantUInt64; }
    bool isString() const { return mType == kVariantString; }
    bool isVec2() const { return mType == kVariantVec2; }
    bool isVec3() const { return mType == kVariantVec3; }
    bool isVec4() const { return mType == kVariantVec4; }
    bool isQuaternion() const { return mType == kVariantQuaternion; }
    bool isColor() const { return mType == kVariantColor; }
    bool isAffine() const { return mType == kVariantAffine; }
    bool isNumber() const { return (mType & kVariantNumberMask) != 0; }
    bool isInteger() const { return (mType & kVariantIntegerMask) != 0; }

    // Floating values are truncated toward zero; integers are cut to their
    // low bits or extended (signed kinds sign-extend).
    bool getBool() const;
    int32_t getInt() const;
    uint32_t getUInt() const;
    int64_t getInt64() const;
    uint64_t getUInt64() const;
    float getFloat() const;
    double getDouble() const;

    std::string getString() const;
    Vec2 getVec2() const;
    Vec3 getVec3() const;
    Vec4 getVec4() const;
    Quaternion getQuaternion() const;
    Color getColor() const;
    Affine getAffine() const;

    // Same kind and equal value: floats within 1e-6, doubles within 1e-15,
    // vectors, colours and affine matrices by their own tolerance, quaternions
    // exactly. Values of different kinds are never equal (1 != 1u), and a
    // null value equals nothing, not even another null.
    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    template <typename T>
    void store(const T& value, int32_t type);
    template <typename T>
    T load() const;
    bool requireNumber() const;
    bool require(int32_t kind, const char* condition) const;

    // Room for the largest value, six floats; zero-filled on construction.
    alignas(8) unsigned char mStorage[24] = {};
    std::string mString;
    int32_t mType = kVariantNull;
};

}  // namespace KYVideoEngine::Core
