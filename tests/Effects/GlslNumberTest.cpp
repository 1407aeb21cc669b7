/*
 * Checks the two functions that turn a number into shader text, comparing exact strings.
 * glslNumber drops trailing zeros, while glslFloat keeps six digits and a decimal point, so that
 * GLSL reads a float and not an integer.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "Render/Effects/GlslNumber.h"

using namespace KYVideoEngine::Core;

namespace {

struct NumberCase {
    double value;
    const char* number;
    const char* floatLiteral;
};

TEST(GlslNumber, BothFormsRoundToSixSignificantDigits) {
    // 9.9999996 rounds up into a new digit, so six digits leave 10 and 10.0000.
    const NumberCase cases[] = {
        {0.204164, "0.204164", "0.204164"},
        {1.407333, "1.40733", "1.40733"},
        {0.0398940, "0.039894", "0.0398940"},
        {0.0939128, "0.0939128", "0.0939128"},
        {1.0, "1", "1.00000"},
        {250.0, "250", "250.000"},
        {-0.5, "-0.5", "-0.500000"},
        {0.0, "0", "0.00000"},
        {9.9999996, "10", "10.0000"},
        {123456.0, "123456", "123456."},
        {1234567.0, "1.23457e+06", "1.23457e+06"},
        // The first form keeps fixed notation down to an exponent of -5, the
        // showpoint form (the stream's) down to -4.
        {0.0000123, "0.0000123", "1.23000e-05"},
        {0.00000123, "1.23e-06", "1.23000e-06"},
        {0.000123, "0.000123", "0.000123000"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(glslNumber(c.value), c.number) << c.value;
        EXPECT_EQ(glslFloat(c.value), c.floatLiteral) << c.value;
    }
}

TEST(GlslNumber, NonFiniteValuesGetALiteral) {
    EXPECT_EQ(glslNumber(std::nan("")), "0");
    // Infinity becomes the largest float cut to six digits, which still fits a float.
    EXPECT_EQ(glslFloat(1.0 / 0.0), "3.40282e+38");
    EXPECT_EQ(glslFloat(-1.0 / 0.0), "-3.40282e+38");
}

TEST(GlslNumber, ALocaleWithADecimalCommaChangesNothing) {
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // returns.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    EXPECT_EQ(glslNumber(0.5), "0.5");
    EXPECT_EQ(glslFloat(0.25), "0.250000");
    std::setlocale(LC_ALL, previous.c_str());
    // Skipping comes last, after the checks have run and the old locale is back.
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
}

}  // namespace
