#include "Render/Core/Color.h"

#include <charconv>
#include <system_error>

namespace KYVideoEngine::Core {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads [begin, end) as the C library's unsigned conversion in base 16 does:
// leading blanks, a sign (a minus negates modulo 2^64) and a "0x" prefix are
// accepted, and reading stops at the first character that is no hexadecimal
// digit. The digits themselves are read with from_chars, so the result does
// not depend on the locale and nothing throws. False when no digit could be
// read or the number does not fit in 64 bits.
bool readHex(const char* begin, const char* end, uint64_t& value) {
    const char* p = begin;
    while (p < end && isBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && isHexDigit(p[2])) p += 2;
    const auto result = std::from_chars(p, end, value, 16);
    if (result.ec != std::errc()) return false;
    if (negative) value = 0 - value;
    return true;
}

float digit(uint64_t v, int shift) {
    return static_cast<float>((v >> shift) & 0xFu) / 15.0f;
}
float byte(uint64_t v, int shift) {
    return static_cast<float>((v >> shift) & 0xFFu) / 255.0f;
}

// component * 255 truncated toward zero, held to 0..255 (not-a-number gives 0),
// so that out-of-range and invalid colours still print two digits each.
unsigned toByte(float component) {
    const float v = component * 255.0f;
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<unsigned>(v);
}

void appendByte(std::string& out, unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[value >> 4]);
    out.push_back(kDigits[value & 0xFu]);
}

}  // namespace

Color::Color(const std::string& text) {
    if (text.empty() || text[0] != '#') return;
    const char* begin = text.data() + 1;
    const char* end = text.data() + text.size();
    uint64_t v = 0;
    // A "#" followed by no readable hexadecimal number ("#", "#zzz", "#-")
    // or by one too large for 64 bits leaves opaque white, as every other
    // text that is no colour does.
    if (!readHex(begin, end, v)) return;
    switch (end - begin) {
        case 3:
            set(digit(v, 8), digit(v, 4), digit(v, 0), 1.0f);
            break;
        case 4:
            set(digit(v, 8), digit(v, 4), digit(v, 0), digit(v, 12));
            break;
        case 6:
            set(byte(v, 16), byte(v, 8), byte(v, 0), 1.0f);
            break;
        case 8:
            set(byte(v, 16), byte(v, 8), byte(v, 0), byte(v, 24));
            break;
        default:
            break;
    }
}

std::string Color::toString(bool withAlpha) const {
    std::string out;
    out.reserve(9);
    out.push_back('#');
    if (withAlpha) appendByte(out, toByte(mA));
    appendByte(out, toByte(mR));
    appendByte(out, toByte(mG));
    appendByte(out, toByte(mB));
    return out;
}

}  // namespace KYVideoEngine::Core
