/*
 * Turns a double into GLSL text along one shared path: non-finite values are replaced, the
 * exponent after rounding is found, fixed or exponent form is chosen, and zeros are trimmed or a
 * point is ensured. The two public functions differ only in the lowest exponent still written as
 * fixed and in whether zeros are kept.
 */
#include "Render/Effects/GlslNumber.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace KYVideoEngine::Core {
namespace {

constexpr int kSignificantDigits = 6;

double finiteValue(double value) {
    if (std::isnan(value)) return 0.0;
    if (std::isinf(value)) return value > 0.0 ? FLT_MAX : -FLT_MAX;
    return value;
}

std::string write(double value, std::chars_format format, int precision) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
    if (result.ec != std::errc()) return "0";
    return std::string(text, result.ptr);
}

// The decimal exponent of the value once rounded to six significant digits
// (9.999996 rounds to 10.0000, exponent 1).
int roundedExponent(double value) {
    if (value == 0.0) return 0;
    const std::string scientific = write(value, std::chars_format::scientific, kSignificantDigits - 1);
    const size_t e = scientific.find('e');
    return e == std::string::npos ? 0 : std::atoi(scientific.c_str() + e + 1);
}

// Drops trailing zeros of the fraction (and the point with them); in
// exponent form only those of the mantissa.
std::string trimmed(const std::string& text) {
    const size_t point = text.find('.');
    if (point == std::string::npos) return text;
    const size_t e = text.find('e');
    const size_t end = e == std::string::npos ? text.size() : e;
    size_t last = end;
    while (last > point + 1 && text[last - 1] == '0') --last;
    // 2.00000 loses its whole fraction, so the point goes too and 2 is left; 1.50000e-06 stops at
    // the 5 and ends as 1.5e-06.
    if (last == point + 1) last = point;
    return text.substr(0, last) + text.substr(end);
}

std::string fixedOrScientific(double value, int lowestFixedExponent, bool keepZeros) {
    value = finiteValue(value);
    // Taken after rounding: 999999.6 rounds to 1.00000e+06, so it counts as exponent 6 and gets
    // the exponent form.
    const int exponent = roundedExponent(value);
    std::string text;
    if (exponent < lowestFixedExponent || exponent >= kSignificantDigits) {
        text = write(value, std::chars_format::scientific, kSignificantDigits - 1);
    } else {
        // Exponent -2 gives 7 decimals (0.0398940), exponent 2 gives 3 (250.000).
        text = write(value, std::chars_format::fixed, kSignificantDigits - 1 - exponent);
    }
    // With exponent 5 there are no decimals, so 100000 has no point yet and gets one appended.
    if (keepZeros)
        return text.find('.') == std::string::npos && text.find('e') == std::string::npos ? text + "." : text;
    return trimmed(text);
}

}  // namespace

std::string glslNumber(double value) {
    return fixedOrScientific(value, -5, false);
}

std::string glslFloat(double value) {
    return fixedOrScientific(value, -4, true);
}

}  // namespace KYVideoEngine::Core
