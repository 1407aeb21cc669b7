/*
 * Checks a value type that holds one of fifteen kinds, from null through numbers and strings to
 * vectors, colours and affine transforms. Most tests walk a table of cases, building the values
 * first and then comparing what the type tests, getters or operators say. Together they pin down
 * how kinds are told apart, how numbers convert into one another, how closely two values must
 * agree to be equal, and what a getter returns for the wrong kind. Log output is part of the
 * contract: number conversions must log nothing, while a read of the wrong kind must log its
 * failed condition.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "Plugins/Shared/Math/Variant.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

// The first value too large for int64_t. Its low 32 bits are all zero, which the conversion table
// below makes use of.
constexpr uint64_t kTwoTo63 = uint64_t{1} << 63;

}  // namespace

TEST(Variant, EachConstructorSetsExactlyItsKind) {
    // Bool, float and double count as numbers but not as integers. A null const char* still makes
    // a string, not the null kind.
    const struct {
        Variant value;
        int32_t type;
        bool number;
        bool integer;
    } cases[] = {
        {Variant(), kVariantNull, false, false},
        {Variant(true), kVariantBool, true, false},
        {Variant(1.5f), kVariantFloat, true, false},
        {Variant(1.5), kVariantDouble, true, false},
        {Variant(int32_t{-3}), kVariantInt, true, true},
        {Variant(uint32_t{3}), kVariantUInt, true, true},
        {Variant(int64_t{-3}), kVariantInt64, true, true},
        {Variant(uint64_t{3}), kVariantUInt64, true, true},
        {Variant("text"), kVariantString, false, false},
        {Variant(std::string("text")), kVariantString, false, false},
        {Variant(static_cast<const char*>(nullptr)), kVariantString, false, false},
        {Variant(Vec2(1, 2)), kVariantVec2, false, false},
        {Variant(Vec3(1, 2, 3)), kVariantVec3, false, false},
        {Variant(Vec4(1, 2, 3, 4)), kVariantVec4, false, false},
        {Variant(Quaternion(0, 0, 0, 1)), kVariantQuaternion, false, false},
        {Variant(Color(1, 0, 0, 1)), kVariantColor, false, false},
        {Variant(Affine(1, 0, 0, 1, 5, 6)), kVariantAffine, false, false},
    };
    for (const auto& c : cases) {
        const Variant& v = c.value;
        SCOPED_TRACE(c.type);
        EXPECT_EQ(v.type(), c.type);
        EXPECT_EQ(v.isNumber(), c.number);
        EXPECT_EQ(v.isInteger(), c.integer);
        // The order matters: position 0 is null, and position n stands for the flag 1 << (n - 1).
        // isInt() at position 4 thus goes with flag 8, and isAffine() at 14 with 8192. A new kind
        // needs a place here and a higher loop bound.
        const bool tests[] = {v.isNull(), v.isBool(),  v.isFloat(),      v.isDouble(), v.isInt(),
                              v.isUInt(), v.isInt64(), v.isUInt64(),     v.isString(), v.isVec2(),
                              v.isVec3(), v.isVec4(),  v.isQuaternion(), v.isColor(),  v.isAffine()};
        for (int bit = 0; bit < 15; ++bit) {
            // Null has no bit of its own, its type being 0, so it can't come out of the shift.
            const int32_t flag = bit == 0 ? 0 : 1 << (bit - 1);
            // This checks the tests that must be false along with the one that must be true, so a
            // kind that also answered to another's test would fail.
            EXPECT_EQ(tests[bit], flag == c.type) << "test for flag " << flag;
        }
    }
}

TEST(Variant, NumberGettersConvertFromEveryNumberKind) {
    const uint64_t allOnes = std::numeric_limits<uint64_t>::max();
    // Integers that don't fit lose their high bits, while doubles are clamped for getInt():
    // 0x100000005 as int64_t reads as 5, but 4294967301.0, the same number, reads as 2147483647.
    // In these rows asBool is true exactly where asInt is not zero, so 0.75f and 2^63 read as
    // false.
    const struct {
        Variant value;
        int32_t asInt;
        uint32_t asUInt;
        int64_t asInt64;
        uint64_t asUInt64;
        float asFloat;
        double asDouble;
        bool asBool;
    } cases[] = {
        {Variant(true), 1, 1, 1, 1, 1.0f, 1.0, true},
        {Variant(false), 0, 0, 0, 0, 0.0f, 0.0, false},
        // Floating values truncate toward zero; below 1 in magnitude reads as false.
        {Variant(0.75f), 0, 0, 0, 0, 0.75f, 0.75, false},
        {Variant(-2.7f), -2, 0xFFFFFFFEu, -2, allOnes - 1, -2.7f, static_cast<double>(-2.7f), true},
        {Variant(-1.5), -1, 0xFFFFFFFFu, -1, allOnes, -1.5f, -1.5, true},
        // From 2^63 up the unsigned 64-bit reading keeps the magnitude.
        {Variant(1e19), std::numeric_limits<int32_t>::max(), 0xFFFFFFFFu, std::numeric_limits<int64_t>::max(),
         10000000000000000000u, 1e19f, 1e19, true},
        // The unsigned reading of 2^32 + 5 through 64 bits keeps the low 32 bits.
        {Variant(4294967301.0), std::numeric_limits<int32_t>::max(), 5u, 4294967301, 4294967301u,
         4294967301.0f, 4294967301.0, true},
        {Variant(int32_t{-1}), -1, 0xFFFFFFFFu, -1, allOnes, -1.0f, -1.0, true},
        {Variant(uint32_t{0xFFFFFFFFu}), -1, 0xFFFFFFFFu, 4294967295, 4294967295u, 4294967295.0f,
         4294967295.0, true},
        {Variant(int64_t{0x100000005}), 5, 5u, 0x100000005, 0x100000005u, 4294967301.0f, 4294967301.0, true},
        {Variant(int64_t{-1}), -1, 0xFFFFFFFFu, -1, allOnes, -1.0f, -1.0, true},
        {Variant(kTwoTo63), 0, 0u, std::numeric_limits<int64_t>::min(), kTwoTo63, 9223372036854775808.0f,
         9223372036854775808.0, false},
        {Variant(allOnes), -1, 0xFFFFFFFFu, -1, allOnes, 18446744073709551616.0f, 18446744073709551616.0,
         true},
    };
    // Capturing covers the whole loop, and the check after it demands that none of these
    // conversions logged a line.
    kytest::LogCapture log;
    for (const auto& c : cases) {
        const Variant& v = c.value;
        SCOPED_TRACE(testing::Message() << "type " << v.type() << " as double " << c.asDouble);
        EXPECT_EQ(v.getInt(), c.asInt);
        EXPECT_EQ(v.getUInt(), c.asUInt);
        EXPECT_EQ(v.getInt64(), c.asInt64);
        EXPECT_EQ(v.getUInt64(), c.asUInt64);
        // Exact comparison works here because the expected literals round to float just as the
        // values do: 4294967295 becomes 4294967296 on both sides.
        EXPECT_EQ(v.getFloat(), c.asFloat);
        EXPECT_EQ(v.getDouble(), c.asDouble);
        EXPECT_EQ(v.getBool(), c.asBool);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST(Variant, FloatingValuesOutOfIntegerRangeSaturate) {
    // In C++ a cast from a floating value outside the integer's range is undefined, so the getter
    // has to clamp before it casts: -1e10 lies below -2147483648 and gives that minimum.
    EXPECT_EQ(Variant(-1e10f).getInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Variant(1e30).getInt64(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Variant(1e30).getUInt64(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(Variant(-1e30).getInt64(), std::numeric_limits<int64_t>::min());
    // NaN compares false with both limits, so clamping alone would let it through to the cast; it
    // has to come out as 0.
    EXPECT_EQ(Variant(std::nan("")).getInt(), 0);
    EXPECT_EQ(Variant(std::nanf("")).getUInt64(), 0u);
}

TEST(Variant, EqualityNeedsTheSameKindAndValue) {
    // Kinds are compared before values, so 1 as int32_t and 1 as uint32_t differ. Floats, doubles,
    // vectors and affines allow a small error: 1.0000005f equals 1.0f, 1.00001f does not.
    // Quaternions are stricter, as 0.9999999f against 1 already makes them unequal.
    const struct {
        Variant a;
        Variant b;
        bool equal;
    } cases[] = {
        {Variant(), Variant(), false},
        {Variant(int32_t{1}), Variant(uint32_t{1}), false},
        {Variant(1.0f), Variant(1.0), false},
        {Variant(int64_t{-1}), Variant(std::numeric_limits<uint64_t>::max()), false},
        {Variant(true), Variant(true), true},
        {Variant(true), Variant(false), false},
        {Variant(1.0f), Variant(1.0000005f), true},
        {Variant(1.0f), Variant(1.00001f), false},
        {Variant(0.1), Variant(0.1 + 1e-16), true},
        {Variant(0.1), Variant(0.1 + 1e-14), false},
        {Variant(int32_t{7}), Variant(int32_t{7}), true},
        {Variant(uint64_t{7}), Variant(uint64_t{8}), false},
        {Variant("a"), Variant(std::string("a")), true},
        {Variant("a"), Variant("b"), false},
        {Variant(Vec2(1, 2)), Variant(Vec2(1.0000005f, 2)), true},
        {Variant(Vec3(1, 2, 3)), Variant(Vec3(1, 2, 3.1f)), false},
        {Variant(Vec4(1, 2, 3, 4)), Variant(Vec4(1, 2, 3, 4)), true},
        {Variant(Quaternion(0, 0, 0, 1)), Variant(Quaternion(0, 0, 0, 1)), true},
        {Variant(Quaternion(0, 0, 0, 1)), Variant(Quaternion(0, 0, 0, 0.9999999f)), false},
        {Variant(Color(1, 0, 0, 1)), Variant(Color(1, 0, 0, 1)), true},
        {Variant(Color(1, 0, 0, 1)), Variant(Color(0, 1, 0, 1)), false},
        {Variant(Affine(1, 0, 0, 1, 5, 6)), Variant(Affine(1, 0, 0, 1, 5.0000005f, 6)), true},
        {Variant(Affine(1, 0, 0, 1, 5, 6)), Variant(Affine(1, 0, 0, 1, 5, 7)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "types " << c.a.type() << ", " << c.b.type());
        EXPECT_EQ(c.a == c.b, c.equal);
        // The two operators are checked apart, so that a change to one that leaves them no longer
        // opposites shows up, also for the two nulls.
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    // Null is unequal even to itself, the very same object, much like NaN. Code that looks for a
    // null value has to ask isNull(), not compare.
    const Variant null;
    EXPECT_NE(null, null);
}

TEST(Variant, CopiesCarryKindAndValue) {
    const Variant text("hello");
    Variant copy(text);
    EXPECT_TRUE(copy.isString());
    EXPECT_EQ(copy.getString(), "hello");

    // One object goes from string to integer to affine and back to string, so assignment must
    // replace the kind together with the value and leave nothing of the old one behind.
    copy = Variant(int32_t{42});
    EXPECT_EQ(copy.type(), kVariantInt);
    EXPECT_EQ(copy.getInt(), 42);
    copy = Variant(Affine(2, 0, 0, 3, 4, 5));
    EXPECT_EQ(copy.getAffine(), Affine(2, 0, 0, 3, 4, 5));
    copy = text;
    // Equality needs the same kind and value, so this one check covers both, and shows that text
    // still holds its string after being copied twice.
    EXPECT_EQ(copy, text);
    EXPECT_EQ(Variant(Vec3(1, 2, 3)).getVec3(), Vec3(1, 2, 3));
    EXPECT_EQ(Variant(Quaternion(1, 2, 3, 4)).getQuaternion(), Quaternion(1, 2, 3, 4));
}

TEST(Variant, WrongKindIsLoggedWithItsConditionAndYieldsADefault) {
    kytest::LogCapture log;
    const Variant text("5");
    const Variant number(int32_t{5});
    // The reads are wrapped in functions so that they run in the loop, after the log is cleared,
    // and not while the table is built. They refer to text and number by reference, so both must
    // outlive the table. The text "5" is not parsed: its getInt() gives 0, not 5.
    const struct {
        std::function<bool()> readsDefault;
        const char* condition;
    } cases[] = {
        {[&] { return text.getInt() == 0; }, "isNumber()"},
        {[&] { return Variant().getDouble() == 0.0; }, "isNumber()"},
        {[&] { return !Variant(Vec2(1, 1)).getBool(); }, "isNumber()"},
        {[&] { return text.getUInt64() == 0 && text.getFloat() == 0.0f; }, "isNumber()"},
        {[&] { return number.getString().empty(); }, "mType & kVariantString"},
        {[&] { return number.getVec2() == Vec2(); }, "mType & kVariantVec2"},
        {[&] { return Variant(Vec2(1, 2)).getVec3() == Vec3(); }, "mType & kVariantVec3"},
        {[&] { return number.getVec4() == Vec4(); }, "mType & kVariantVec4"},
        {[&] { return number.getQuaternion() == Quaternion(); }, "mType & kVariantQuaternion"},
        {[&] { return number.getColor() == Color(); }, "mType & kVariantColor"},
        {[&] { return number.getAffine() == Affine(); }, "mType & kVariantAffine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        // Clearing first keeps the lines of the case before from being matched against this
        // condition.
        log.clear();
        EXPECT_TRUE(c.readsDefault());
        // Without this, a getter that logged nothing would pass, since the loop below would have
        // no line to check.
        ASSERT_FALSE(log.lines().empty());
        // A case may log more than one line, as the one that calls both getUInt64() and getFloat()
        // does, and every line has to be an error that names the condition.
        for (const std::string& line : log.lines()) {
            EXPECT_NE(line.find("[ERROR]"), std::string::npos) << line;
            // The condition is matched as plain text, so a rewording in the log fails here even if
            // the check behind it means the same.
            EXPECT_NE(line.find(c.condition), std::string::npos) << line;
        }
    }
}
