#include "Render/Core/JsonReader.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

namespace {

// Parsing, writing a document back and walking it recurse once per level,
// so a document nested deeper than this is refused as if it did not parse.
constexpr int kMaxNestingDepth = 512;

// RapidJSON's full-precision reading has two undefined steps, both counting
// the leading zero bits of a significand of 0: a zero whose digits its fast
// path cannot settle (a zero with an exponent, 0e-400, or a long fraction of
// zeros), and a number of 21 significant digits or more whose first twenty
// are 18446744073709551615 (the significand wraps when it is rounded up). A
// number it would read through either is given to it in a plain form of the
// same value first: a zero as 0.0 (keeping its sign); a long number as the
// shortest text of its double.
enum class NumberForm { kAsWritten, kZero, kLong };

NumberForm numberForm(const char* token, size_t length) {
    size_t zeros = 0;
    size_t significant = 0;
    bool exponent = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = token[i];
        if (c == 'e' || c == 'E') {
            exponent = true;
            break;
        }
        if (c < '0' || c > '9') continue;
        if (significant > 0 || c != '0') {
            ++significant;
        } else {
            ++zeros;
        }
    }
    if (significant == 0)
        return zeros > 0 && (exponent || zeros > 20) ? NumberForm::kZero : NumberForm::kAsWritten;
    return significant > 20 ? NumberForm::kLong : NumberForm::kAsWritten;
}

// The shortest text of the long number's double, written with a fraction or
// an exponent so that it still reads as a double. Past a double's range it
// is 0 below and, above, a number the parser refuses as too big.
std::string plainLongNumber(const char* token, size_t length) {
    const char* first = token;
    const char* last = token + length;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        long double wide = 0.0L;
        const auto widened = std::from_chars(first, last, wide);
        const std::string_view text(token, length);
        const bool tiny = widened.ec == std::errc() ? std::fabs(wide) < 1.0L
                                                    : text.find("e-") != std::string_view::npos ||
                                                          text.find("E-") != std::string_view::npos;
        const bool negative = *token == '-';
        if (tiny) return negative ? "-0.0" : "0.0";
        return negative ? "-1e999" : "1e999";
    }
    if (error != std::errc() || end != last) return std::string(token, length);
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    std::string out(text, written.ptr);
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the longest JSON number the token starts with; 0 for none.
// Only that is given a plain form: what follows it is the parser's to refuse.
size_t jsonNumberLength(const char* token, size_t length) {
    size_t i = 0;
    if (i < length && token[i] == '-') ++i;
    if (i >= length || !isDigit(token[i])) return 0;
    if (token[i] == '0') {
        ++i;
    } else {
        while (i < length && isDigit(token[i])) ++i;
    }
    size_t valid = i;
    if (i < length && token[i] == '.') {
        size_t j = i + 1;
        while (j < length && isDigit(token[j])) ++j;
        if (j == i + 1) return valid;
        i = valid = j;
    }
    if (i < length && (token[i] == 'e' || token[i] == 'E')) {
        size_t j = i + 1;
        if (j < length && (token[j] == '+' || token[j] == '-')) ++j;
        size_t k = j;
        while (k < length && isDigit(token[k])) ++k;
        if (k > j) valid = k;
    }
    return valid;
}

bool isNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Where the number that starts at i ends.
size_t numberEnd(const char* text, size_t i, size_t length) {
    while (i < length && isNumberCharacter(text[i])) ++i;
    return i;
}

struct TextScan {
    bool withinDepth = true;
    bool hasNumberToPlain = false;
};

// One pass over the text, outside its strings: how deep it nests, and
// whether it holds a number to give the parser in its plain form.
TextScan scanText(const char* text, size_t length) {
    TextScan scan;
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNestingDepth) {
                scan.withinDepth = false;
                return scan;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const size_t end = numberEnd(text, i, length);
            if (numberForm(text + i, jsonNumberLength(text + i, end - i)) != NumberForm::kAsWritten)
                scan.hasNumberToPlain = true;
            i = end - 1;
        }
    }
    return scan;
}

// The text with every such number in its plain form.
std::string withPlainNumbers(const char* text, size_t length) {
    std::string out;
    bool inString = false;
    size_t copied = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        const size_t end = numberEnd(text, i, length);
        const size_t number = jsonNumberLength(text + i, end - i);
        const NumberForm form = numberForm(text + i, number);
        if (form != NumberForm::kAsWritten) {
            out.append(text + copied, i - copied);
            if (form == NumberForm::kZero) {
                out += c == '-' ? "-0.0" : "0.0";
            } else {
                out += plainLongNumber(text + i, number);
            }
            copied = i + number;
        }
        i = end - 1;
    }
    out.append(text + copied, length - copied);
    return out;
}

}  // namespace

bool parseJsonDocument(rapidjson::Document& document, const char* text, size_t length) {
    if (!text) {
        text = "";
        length = 0;
    }
    // Checked before parsing, so that the parser's own recursion is bounded.
    const TextScan scan = scanText(text, length);
    if (!scan.withinDepth) {
        logWarn("A JSON document nests arrays and objects deeper than %d levels; it is not read",
                kMaxNestingDepth);
        document.SetNull();
        return false;
    }
    // At full precision every number reads back as the double that was
    // written: the fast path is off by an ulp for some (1e-45 among them),
    // and a stored value would move a little each time it is read again.
    std::string plain;
    if (scan.hasNumberToPlain) {
        plain = withPlainNumbers(text, length);
        text = plain.data();
        length = plain.size();
    }
    document.Parse<rapidjson::kParseFullPrecisionFlag>(text, length);
    return !document.HasParseError();
}

bool parseJsonDocument(rapidjson::Document& document, const std::string& text) {
    return parseJsonDocument(document, text.data(), text.size());
}

std::string compactJson(const rapidjson::Value& value, size_t expectedSize) {
    rapidjson::StringBuffer buffer(nullptr, expectedSize > 0 ? expectedSize : 256);
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool readJsonString(const rapidjson::Value& value, std::string& out) {
    if (!value.IsString()) return false;
    out.assign(value.GetString(), value.GetStringLength());
    return true;
}

bool readJsonInt(const rapidjson::Value& value, int32_t& out) {
    if (!value.IsInt()) return false;
    out = value.GetInt();
    return true;
}

bool readJsonBool(const rapidjson::Value& value, bool& out) {
    if (!value.IsBool()) return false;
    out = value.GetBool();
    return true;
}

bool isJsonInteger(const rapidjson::Value& value) {
    return value.IsInt64() || value.IsUint64();
}

bool readJsonFloat(const rapidjson::Value& value, float& out) {
    if (!value.IsNumber()) return false;
    const double number = value.GetDouble();
    if (!(std::fabs(number) <= FLT_MAX)) return false;
    out = static_cast<float>(number);
    return true;
}

bool isJsonFloat(const rapidjson::Value& value) {
    return value.IsNumber() && std::fabs(value.GetDouble()) <= FLT_MAX;
}

bool readJsonDouble(const rapidjson::Value& value, double& out) {
    if (!value.IsNumber()) return false;
    const double number = value.GetDouble();
    if (!std::isfinite(number)) return false;
    out = number;
    return true;
}

bool readJsonInt64(const rapidjson::Value& value, int64_t& out) {
    if (!value.IsInt64()) return false;
    out = value.GetInt64();
    return true;
}

bool readJsonUint(const rapidjson::Value& value, uint32_t& out) {
    if (!value.IsUint()) return false;
    out = value.GetUint();
    return true;
}

bool readJsonFrameRate(const rapidjson::Value& value, double& out) {
    if (value.IsInt()) {
        out = value.GetInt();
        return true;
    }
    if (value.IsDouble() && std::fabs(value.GetDouble()) <= FLT_MAX) {
        out = value.GetDouble();
        return true;
    }
    return false;
}

void readJsonPosition(const rapidjson::Value& value, Vec2& position, bool& hasPosition) {
    if (!value.IsArray()) return;
    float coordinate = 0.0f;
    if (value.Size() > 0 && readJsonFloat(value[0], coordinate)) {
        position.setX(coordinate);
        hasPosition = true;
    }
    if (value.Size() > 1 && readJsonFloat(value[1], coordinate)) {
        position.setY(coordinate);
        hasPosition = true;
    }
}

void readJsonSize(const rapidjson::Value& value, int32_t& width, int32_t& height, bool& hasSize) {
    if (!value.IsArray()) return;
    if (value.Size() > 0 && value[0].IsInt()) {
        width = value[0].GetInt();
        hasSize = true;
    }
    if (value.Size() > 1 && value[1].IsInt()) {
        height = value[1].GetInt();
        hasSize = true;
    }
}

int32_t roundToInt32(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::round(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

int32_t truncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(value);
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(truncated);
}

float toFloatClamped(double value) {
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

bool jsonNameIs(const rapidjson::Value& name, const char* text) {
    if (!name.IsString()) return false;
    const size_t length = std::strlen(text);
    return name.GetStringLength() == length && std::memcmp(name.GetString(), text, length) == 0;
}

bool jsonStringEquals(const rapidjson::Value& value, const std::string& text) {
    return value.IsString() && value.GetStringLength() == text.size() &&
           std::memcmp(value.GetString(), text.data(), text.size()) == 0;
}

std::string jsonStringMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return {};
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) return {};
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

}  // namespace KYVideoEngine::Core
