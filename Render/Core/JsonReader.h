#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

// Type-checked reading of JSON documents. RapidJSON's getters assert on
// a value of another type, so every read goes through a test first; these
// helpers hold the tests and the conversions that several readers share.

// The one JSON parser of the engine: every document read from outside goes
// through it. Parses text[0 .. length) as one document; false on a parse
// error (trailing text after the value included) or when arrays and objects
// nest more than 512 levels deep (the parser recurses once per level); the
// depth refusal is logged, a plain parse error is left to the caller.
// Numbers are read at full precision: each is the double its text names.
bool parseJsonDocument(rapidjson::Document& document, const char* text, size_t length);
bool parseJsonDocument(rapidjson::Document& document, const std::string& text);

// The value as compact JSON text: no white space between tokens, member
// order kept. expectedSize, when known, saves regrowing the text.
std::string compactJson(const rapidjson::Value& value, size_t expectedSize = 0);

// The value into out when it has the type: a string, a 32-bit integer, a
// boolean. Anything else leaves out unchanged and answers false.
bool readJsonString(const rapidjson::Value& value, std::string& out);
bool readJsonInt(const rapidjson::Value& value, int32_t& out);
bool readJsonBool(const rapidjson::Value& value, bool& out);

// A JSON integer of any width (written without fraction or exponent and
// within 64 bits).
bool isJsonInteger(const rapidjson::Value& value);

// The numbers of a stored document, each into out only when it is a finite
// value within out's type (a float's magnitude at most FLT_MAX, an integer
// written without fraction within the type's bounds); anything else leaves
// out unchanged, at the reader's default, and answers false. Every number a
// reader takes from a file goes through one of these (or readJsonInt), so a
// value is never narrowed past its range and comes back as it was written.
bool readJsonFloat(const rapidjson::Value& value, float& out);
// Whether readJsonFloat takes the value: what may be read with GetFloat.
bool isJsonFloat(const rapidjson::Value& value);
bool readJsonDouble(const rapidjson::Value& value, double& out);
bool readJsonInt64(const rapidjson::Value& value, int64_t& out);
bool readJsonUint(const rapidjson::Value& value, uint32_t& out);

// The frame-rate rule of template documents: a 32-bit integer is converted;
// otherwise a number written with a fraction or exponent within the float
// range is taken as it is. Anything else leaves out unchanged.
bool readJsonFrameRate(const rapidjson::Value& value, double& out);

// Elements 0 and 1 of a position array into x and y, each one that is a
// number within the float range; every element read sets hasPosition. A
// value that is no array changes nothing.
void readJsonPosition(const rapidjson::Value& value, Vec2& position, bool& hasPosition);

// Elements 0 and 1 of a size array into width and height, each one that is
// a 32-bit integer; every element read sets hasSize.
void readJsonSize(const rapidjson::Value& value, int32_t& width, int32_t& height, bool& hasSize);

// Rounded to the nearest whole number (halves away from zero), held to the
// int32 range; NaN gives 0.
int32_t roundToInt32(double value);
// Truncated toward zero, held to the int32 range; NaN gives 0.
int32_t truncateToInt32(double value);
// Held to the float range; NaN stays NaN.
float toFloatClamped(double value);

// Whether a member name (or any string value) is exactly the text; a name
// with an embedded NUL never matches.
bool jsonNameIs(const rapidjson::Value& name, const char* text);

// Whether a string value holds exactly the text (embedded NULs included).
bool jsonStringEquals(const rapidjson::Value& value, const std::string& text);

// The string of a member, or empty when the value is no object, the member
// is missing or not a string.
std::string jsonStringMember(const rapidjson::Value& object, const char* name);

// Calls visit(name, element) for every element of the array member key of
// object that has a non-empty string "name"; nothing when object is no
// object or the member is missing or no array.
template <class Visit>
void forEachNamedElement(const rapidjson::Value& object, const char* key, Visit visit) {
    if (!object.IsObject()) return;
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsArray()) return;
    for (const auto& element : member->value.GetArray()) {
        const std::string name = jsonStringMember(element, "name");
        if (!name.empty()) visit(name, element);
    }
}

}  // namespace KYVideoEngine::Core
