#pragma once

#include <string>

namespace KYVideoEngine::Core {

// The one writer of numbers into generated GLSL. Both forms are written
// without the C library's locale (a host that sets a locale with a decimal
// comma would otherwise break every generated program) and round to six
// significant digits.
//
// glslNumber: trailing zeros and a trailing point dropped, exponent form
// ("1.5e-06", "2.5e+07") only when the decimal exponent is below -5 or at
// least 6; 0.204164, 1.40733, 0.0000123, 100000. A whole number comes out
// without a point ("2"), so where GLSL needs a float literal the caller
// writes one of its own or uses glslFloat.
std::string glslNumber(double value);

// glslFloat: the stream's showpoint form, always with a point and six
// significant digits kept, so that every value is a float literal:
// 0.0398940, 1.00000, 250.000; exponent form when the decimal exponent is
// below -4 or at least 6 ("1.00000e-05").
std::string glslFloat(double value);

// Non-finite values have no GLSL literal: NaN is written as 0, infinities
// as the largest float of their sign.

}  // namespace KYVideoEngine::Core
