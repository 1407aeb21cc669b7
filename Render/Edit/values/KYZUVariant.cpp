/*
 * Wraps an engine Variant in a value type that owns it through a pointer, and converts vectors,
 * colours and affines between the interface's types and the engine's on the way in and out. Kind
 * tests, getters and comparisons are passed straight to the engine value. The text form is a JSON
 * object with a "type" number and a "value": writing picks the JSON shape from the kind held, and
 * reading treats the number as bit flags that say which kinds the value may become. Text that
 * can't be read leaves the old value in place.
 */
#include "Render/Edit/KYZUVariant.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Plugins/Shared/Math/Variant.h"
#include "Render/Core/JsonReader.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/Edit/values/KYValueConversions.h"

namespace KYEdit {

using KYVideoEngine::Core::Variant;

namespace {

constexpr int32_t kIntegerKinds = KYVideoEngine::Core::kVariantIntegerMask;
constexpr int32_t kNumberKinds = KYVideoEngine::Core::kVariantNumberMask;

// Vec4 and colour both go out as four numbers, so only the "type" written next to them tells the
// two apart when the text is read again.
void writeValue(KYJsonWriter& writer, const Variant& value) {
    if (value.isNull()) {
        writer.Null();
    } else if (value.isBool()) {
        writer.Bool(value.getBool());
    } else if (value.isString()) {
        // The text up to its first NUL.
        const std::string text = value.getString();
        writer.String(text.c_str(), static_cast<rapidjson::SizeType>(std::strlen(text.c_str())));
    } else if (value.isInteger()) {
        // Integers of all widths, signed or not, leave through the signed 64-bit getter.
        writer.Int64(value.getInt64());
    } else if (value.isFloat() || value.isDouble()) {
        writeJsonNumber(writer, value.getDouble());
    } else if (value.isVec2()) {
        const auto v = value.getVec2();
        writeJsonNumbers(writer, {v.x(), v.y()});
    } else if (value.isVec3()) {
        const auto v = value.getVec3();
        writeJsonNumbers(writer, {v.x(), v.y(), v.z()});
    } else if (value.isVec4()) {
        const auto v = value.getVec4();
        writeJsonNumbers(writer, {v.x(), v.y(), v.z(), v.w()});
    } else if (value.isColor()) {
        const auto c = value.getColor();
        writeJsonNumbers(writer, {c.r(), c.g(), c.b(), c.a()});
    } else if (value.isAffine()) {
        const auto m = value.getAffine();
        writeJsonNumbers(writer, {m.a(), m.b(), m.c(), m.d(), m.tx(), m.ty()});
    } else {
        // A kind the interface never makes (a quaternion): nothing to say.
        writer.Null();
    }
}

// Every element as a float; false when one is not a number.
bool readFloats(const rapidjson::Value& array, std::vector<float>& out) {
    out.reserve(array.Size());
    for (const auto& element : array.GetArray()) {
        // One bad element refuses the whole array. The floats gathered before it stay in out, but
        // readValue then makes no value from them.
        if (!element.IsNumber()) return false;
        out.push_back(KYVideoEngine::Core::toFloatClamped(element.GetDouble()));
    }
    return true;
}

// The vector kinds, by the first flag bit whose kind has enough elements.
bool readVector(int32_t flags, const std::vector<float>& f, Variant& out) {
    using namespace KYVideoEngine::Core;
    // Surplus elements are ignored: with the Vec2 and Vec4 bits both set, four numbers become a
    // Vec2 of the first two. Too few elements pass on to the next bit, so three numbers with only
    // the Vec4 bit set give false.
    if ((flags & kVariantVec2) && f.size() >= 2) {
        out = Variant(Vec2(f[0], f[1]));
    } else if ((flags & kVariantVec3) && f.size() >= 3) {
        out = Variant(Vec3(f[0], f[1], f[2]));
    } else if ((flags & kVariantVec4) && f.size() >= 4) {
        out = Variant(Vec4(f[0], f[1], f[2], f[3]));
    } else if ((flags & kVariantColor) && f.size() >= 4) {
        out = Variant(Color(f[0], f[1], f[2], f[3]));
    } else if ((flags & kVariantAffine) && f.size() >= 6) {
        out = Variant(Affine(f[0], f[1], f[2], f[3], f[4], f[5]));
    } else {
        return false;
    }
    return true;
}

// The value that the flags and the JSON value describe, in the order of the
// tests of the text form; false when they describe none.
bool readValue(int32_t flags, const rapidjson::Value& value, Variant& out) {
    // Null is accepted for flags of exactly 0. With any other flags a JSON null matches none of
    // the tests below and is refused.
    if (flags == 0 && value.IsNull()) {
        out = Variant();
        return true;
    }
    // This comes before the number test, which also takes booleans: with both bits set, true stays
    // a boolean, and with only a number bit it becomes 1.
    if ((flags & KYVideoEngine::Core::kVariantBool) && value.IsBool()) {
        out = Variant(value.GetBool());
        return true;
    }
    // Integers are tried before floats so that large ones keep all their digits. Whatever width
    // the flag names, the value is rebuilt from an int64_t. A number such as 3.5, or one above the
    // signed 64-bit range, fails IsInt64 and moves on to the number test.
    if ((flags & kIntegerKinds) && value.IsInt64()) {
        out = Variant(static_cast<int64_t>(value.GetInt64()));
        return true;
    }
    // The value passes through toFloatClamped whichever number bit was set, so it may come back
    // with less precision than the text had.
    if ((flags & kNumberKinds) && (value.IsNumber() || value.IsBool())) {
        const double number = value.IsBool() ? (value.GetBool() ? 1.0 : 0.0) : value.GetDouble();
        out = Variant(KYVideoEngine::Core::toFloatClamped(number));
        return true;
    }
    // The explicit length keeps text after an embedded NUL, which writeValue would have cut off.
    if ((flags & KYVideoEngine::Core::kVariantString) && value.IsString()) {
        out = Variant(std::string(value.GetString(), value.GetStringLength()));
        return true;
    }
    if (value.IsArray()) {
        std::vector<float> floats;
        return readFloats(value, floats) && readVector(flags, floats, out);
    }
    return false;
}

}  // namespace

// Each constructor allocates its own Variant, which is why the methods below use mValue without a
// null test. The integer casts choose the Variant overload of fixed width.
KYZUVariant::KYZUVariant() : mValue(new Variant()) {}
KYZUVariant::KYZUVariant(bool value) : mValue(new Variant(value)) {}
KYZUVariant::KYZUVariant(float value) : mValue(new Variant(value)) {}
KYZUVariant::KYZUVariant(double value) : mValue(new Variant(value)) {}
KYZUVariant::KYZUVariant(int value) : mValue(new Variant(static_cast<int32_t>(value))) {}
KYZUVariant::KYZUVariant(unsigned int value) : mValue(new Variant(static_cast<uint32_t>(value))) {}
KYZUVariant::KYZUVariant(int64_t value) : mValue(new Variant(value)) {}
KYZUVariant::KYZUVariant(uint64_t value) : mValue(new Variant(value)) {}
// Without this overload a string literal would turn into a bool, since C++ prefers the built-in
// pointer conversion to building a std::string.
KYZUVariant::KYZUVariant(const char* value) : mValue(new Variant(value)) {}
KYZUVariant::KYZUVariant(const std::string& value) : mValue(new Variant(value)) {}
KYZUVariant::KYZUVariant(const KYZUVec2& value) : mValue(new Variant(toEngine(value))) {}
KYZUVariant::KYZUVariant(const KYZUVec3& value) : mValue(new Variant(toEngine(value))) {}
KYZUVariant::KYZUVariant(const KYZUVec4& value) : mValue(new Variant(toEngine(value))) {}
KYZUVariant::KYZUVariant(const KYZUColor& value) : mValue(new Variant(toEngine(value))) {}
KYZUVariant::KYZUVariant(const KYZUAffine& value) : mValue(new Variant(toEngine(value))) {}
// The Variant itself is copied, not the pointer. Two wrappers sharing one would both delete it.
KYZUVariant::KYZUVariant(const KYZUVariant& other) : mValue(new Variant(*other.mValue)) {}

KYZUVariant::~KYZUVariant() {
    delete mValue;
}

// The value is copied into the Variant already held, so mValue keeps its address for the life of
// the wrapper.
KYZUVariant& KYZUVariant::operator=(const KYZUVariant& other) {
    *mValue = *other.mValue;
    return *this;
}

bool KYZUVariant::operator==(const KYZUVariant& other) const {
    return *mValue == *other.mValue;
}

bool KYZUVariant::operator!=(const KYZUVariant& other) const {
    return *mValue != *other.mValue;
}

bool KYZUVariant::isNull() const {
    return mValue->isNull();
}
bool KYZUVariant::isBool() const {
    return mValue->isBool();
}
bool KYZUVariant::isFloat() const {
    return mValue->isFloat();
}
bool KYZUVariant::isDouble() const {
    return mValue->isDouble();
}
bool KYZUVariant::isInt() const {
    return mValue->isInt();
}
bool KYZUVariant::isUInt() const {
    return mValue->isUInt();
}
bool KYZUVariant::isInt64() const {
    return mValue->isInt64();
}
bool KYZUVariant::isUInt64() const {
    return mValue->isUInt64();
}
bool KYZUVariant::isString() const {
    return mValue->isString();
}
bool KYZUVariant::isVec2() const {
    return mValue->isVec2();
}
bool KYZUVariant::isVec3() const {
    return mValue->isVec3();
}
bool KYZUVariant::isVec4() const {
    return mValue->isVec4();
}
bool KYZUVariant::isColor() const {
    return mValue->isColor();
}
bool KYZUVariant::isAffine() const {
    return mValue->isAffine();
}
bool KYZUVariant::isNumber() const {
    return mValue->isNumber();
}
bool KYZUVariant::isInteger() const {
    return mValue->isInteger();
}

// The getters don't check the kind first. What comes back for a value of another kind is decided
// by the engine's Variant, so callers who care should ask the matching test beforehand.
bool KYZUVariant::getBool() const {
    return mValue->getBool();
}
int KYZUVariant::getInt() const {
    return mValue->getInt();
}
unsigned int KYZUVariant::getUInt() const {
    return mValue->getUInt();
}
int64_t KYZUVariant::getInt64() const {
    return mValue->getInt64();
}
uint64_t KYZUVariant::getUInt64() const {
    return mValue->getUInt64();
}
float KYZUVariant::getFloat() const {
    return mValue->getFloat();
}
double KYZUVariant::getDouble() const {
    return mValue->getDouble();
}

std::string KYZUVariant::getString() const {
    return mValue->getString();
}
// From here on the engine's type is converted back with fromEngine, the reverse of the toEngine
// step in the constructors.
KYZUVec2 KYZUVariant::getVec2() const {
    return fromEngine(mValue->getVec2());
}
KYZUVec3 KYZUVariant::getVec3() const {
    return fromEngine(mValue->getVec3());
}
KYZUVec4 KYZUVariant::getVec4() const {
    return fromEngine(mValue->getVec4());
}
KYZUColor KYZUVariant::getColor() const {
    return fromEngine(mValue->getColor());
}
KYZUAffine KYZUVariant::getAffine() const {
    return fromEngine(mValue->getAffine());
}

// The kind number goes out as type() gives it, and setFromJsonString hands that same number to
// readValue as its flags. A change to the engine's numbering would therefore change the meaning of
// stored text.
std::string KYZUVariant::toJsonString() const {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("type");
    writer.Int(mValue->type());
    writer.Key("value");
    writeValue(writer, *mValue);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Nothing is reported on failure: bad JSON, a missing member or a value that doesn't fit its flags
// simply leaves the current value.
void KYZUVariant::setFromJsonString(const std::string& json) {
    rapidjson::Document document;
    // The object test has to come before FindMember, which rapidjson allows on objects only.
    if (!KYVideoEngine::Core::parseJsonDocument(document, json) || !document.IsObject()) return;
    const auto type = document.FindMember("type");
    // The number must be written as an integer; rapidjson counts 2.0 as a double, and it is
    // refused.
    if (type == document.MemberEnd() || !type->value.IsInt()) return;
    const auto value = document.FindMember("value");
    if (value == document.MemberEnd()) return;
    // Reading goes into a local first, so mValue is replaced only by a complete result.
    Variant read;
    if (readValue(type->value.GetInt(), value->value, read)) *mValue = read;
}

}  // namespace KYEdit
