#include "Render/Core/JsonReader.h"

#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

using namespace KYVideoEngine::Core;

namespace {

rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document document;
    EXPECT_TRUE(parseJsonDocument(document, text)) << text;
    return document;
}

std::string writtenDouble(double value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.Double(value);
    return buffer.GetString();
}

}  // namespace

TEST(JsonReader, EveryWrittenNumberReadsBackAsTheSameDouble) {
    // Numbers the fast path reads an ulp off, and the ends of the range.
    for (const double value : {1e-45, 1.0000000000000003e-45, 0.1, 0.15000000596046449, 5e-324,
                               2.2250738585072014e-308, 1.7976931348623157e308, -0.728, 1.2272}) {
        const std::string text = writtenDouble(value);
        const rapidjson::Document read = parsed("[" + text + "]");
        const double back = read[0].GetDouble();
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

TEST(JsonReader, ZerosWrittenWithFarExponentsReadAsZero) {
    struct Case {
        const char* text;
        bool negative;
    };
    for (const Case& c :
         {Case{"0e-400", false}, Case{"-0e999", true}, Case{"0.0000000000000000000000000000", false},
          Case{"-0.000000000000000000000000e-30", true}, Case{"0E+40", false}}) {
        const rapidjson::Document read =
            parsed(std::string("{\"a\":[1,") + c.text + ",2.5],\"b\":\"0e-400\"}");
        ASSERT_TRUE(read["a"][1].IsDouble()) << c.text;
        EXPECT_EQ(read["a"][1].GetDouble(), 0.0) << c.text;
        EXPECT_EQ(std::signbit(read["a"][1].GetDouble()), c.negative) << c.text;
        EXPECT_EQ(read["a"][2].GetDouble(), 2.5) << c.text;
        // Text inside strings is left as it is.
        EXPECT_STREQ(read["b"].GetString(), "0e-400") << c.text;
    }
}

TEST(JsonReader, NumbersOfManyDigitsReadAsTheirDouble) {
    struct Case {
        const char* text;
        double value;
    };
    // The first two round up past the parser's 64-bit significand.
    for (const Case& c : {Case{"1844674407370955161584", 1.844674407370955161584e21},
                          Case{"-18446744073709551615999e-3", -1.8446744073709551615999e19},
                          Case{"5.000000000000000000000000", 5.0}, Case{"18446744073709551615912e-400", 0.0},
                          Case{"0.0000123456789012345678901234", 1.23456789012345678901234e-5}}) {
        const rapidjson::Document read = parsed(std::string("[7,") + c.text + "]");
        ASSERT_TRUE(read[1].IsDouble()) << c.text;
        EXPECT_EQ(read[1].GetDouble(), c.value) << c.text;
        EXPECT_EQ(read[0].GetInt(), 7) << c.text;
    }
    // Malformed numbers stay malformed, and one too big for a double is
    // refused, whatever their digits.
    for (const char* text : {"[0.e5]", "[00e5]", "[0e]", "[1844674407370955161584.]",
                             "[18446744073709551615912e400]", "[-1844674407370955161584-]"}) {
        rapidjson::Document document;
        EXPECT_FALSE(parseJsonDocument(document, text)) << text;
    }
}

TEST(JsonReader, NumbersAreTakenOnlyWithinTheirType) {
    const rapidjson::Document values =
        parsed(R"([1e308, 3.4e38, -1, 4294967295, 9223372036854775807, 1.5, "7", 4294967296])");
    float single = -7.0f;
    double number = -7.0;
    int64_t wide = -7;
    uint32_t unsigned32 = 7;
    EXPECT_FALSE(readJsonFloat(values[0], single));
    EXPECT_FALSE(isJsonFloat(values[0]));
    EXPECT_EQ(single, -7.0f);
    EXPECT_TRUE(readJsonDouble(values[0], number));
    EXPECT_EQ(number, 1e308);
    EXPECT_TRUE(readJsonFloat(values[1], single));
    EXPECT_TRUE(isJsonFloat(values[1]));
    EXPECT_FALSE(readJsonUint(values[2], unsigned32));
    EXPECT_TRUE(readJsonUint(values[3], unsigned32));
    EXPECT_EQ(unsigned32, 4294967295u);
    EXPECT_FALSE(readJsonUint(values[7], unsigned32));
    EXPECT_TRUE(readJsonInt64(values[4], wide));
    EXPECT_EQ(wide, INT64_MAX);
    EXPECT_FALSE(readJsonInt64(values[5], wide));
    EXPECT_FALSE(readJsonDouble(values[6], number));
    EXPECT_FALSE(isJsonFloat(values[6]));
}
