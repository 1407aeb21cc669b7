/*
 * Checks the tagged value type and its JSON text form, an object with a numeric "type" and a
 * "value". Writing keeps the exact kind, but reading is coarser: integers return as int64 and
 * doubles as float. A text that does not fit leaves the target as it was. The last tests cover
 * comparison, copying and getters called on another kind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "Render/Edit/KYZUVariant.h"

using namespace KYEdit;

TEST(EditVariantJson, WritesTheKindAndTheValueCompactly) {
    struct Case {
        KYZUVariant value;
        const char* json;
    };
    // Some values change on the way out. 0.1f is widened to double, so its float error becomes
    // visible. The largest uint64 is written as signed, hence -1. A string stops at its first NUL,
    // so the three characters give "a". NaN has no JSON number and becomes null.
    const Case cases[] = {
        {KYZUVariant(), R"({"type":0,"value":null})"},
        {KYZUVariant(true), R"({"type":1,"value":true})"},
        {KYZUVariant(0.1f), R"({"type":2,"value":0.10000000149011612})"},
        {KYZUVariant(2.0), R"({"type":4,"value":2.0})"},
        {KYZUVariant(7), R"({"type":8,"value":7})"},
        {KYZUVariant(7u), R"({"type":16,"value":7})"},
        {KYZUVariant(int64_t{-5}), R"({"type":32,"value":-5})"},
        {KYZUVariant(std::numeric_limits<uint64_t>::max()), R"({"type":64,"value":-1})"},
        {KYZUVariant(std::string("a\0b", 3)), R"({"type":128,"value":"a"})"},
        {KYZUVariant(KYZUVec2{1, 2}), R"({"type":256,"value":[1.0,2.0]})"},
        {KYZUVariant(KYZUVec3{1, 2, 3}), R"({"type":512,"value":[1.0,2.0,3.0]})"},
        {KYZUVariant(KYZUVec4{1, 2, 3, 4}), R"({"type":1024,"value":[1.0,2.0,3.0,4.0]})"},
        {KYZUVariant(KYZUColor{1, 0, 0.5f, 1}), R"({"type":4096,"value":[1.0,0.0,0.5,1.0]})"},
        {KYZUVariant(KYZUAffine{1, 2, 3, 4, 5, 6}), R"({"type":8192,"value":[1.0,2.0,3.0,4.0,5.0,6.0]})"},
        {KYZUVariant(std::numeric_limits<float>::quiet_NaN()), R"({"type":2,"value":null})"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.toJsonString(), c.json);
}

TEST(EditVariantJson, ReadsBackTheKindsOfTheTextForm) {
    KYZUVariant null;
    null.setFromJsonString(KYZUVariant().toJsonString());
    EXPECT_TRUE(null.isNull());

    // Starts as a float, so the checks below prove that reading replaces the kind as well as the
    // value.
    KYZUVariant flag(3.0f);
    flag.setFromJsonString(KYZUVariant(true).toJsonString());
    EXPECT_TRUE(flag.isBool());
    EXPECT_TRUE(flag.getBool());

    // Every integer kind comes back as int64, a double as a float.
    for (const KYZUVariant& integer :
         {KYZUVariant(7), KYZUVariant(7u), KYZUVariant(int64_t{7}), KYZUVariant(uint64_t{7})}) {
        KYZUVariant read;
        read.setFromJsonString(integer.toJsonString());
        EXPECT_TRUE(read.isInt64());
        EXPECT_EQ(read.getInt64(), 7);
    }
    KYZUVariant half;
    // 0.5 is exact in both widths, so only the kind can change here.
    half.setFromJsonString(KYZUVariant(0.5).toJsonString());
    EXPECT_TRUE(half.isFloat());
    EXPECT_FALSE(half.isDouble());
    EXPECT_FLOAT_EQ(half.getFloat(), 0.5f);

    KYZUVariant text;
    text.setFromJsonString(KYZUVariant("word").toJsonString());
    EXPECT_EQ(text.getString(), "word");

    // These kinds keep their identity, because "type" tells apart arrays of equal length: a vec4
    // and a color both hold four numbers.
    const KYZUVariant vectors[] = {
        KYZUVariant(KYZUVec2{1, 2}), KYZUVariant(KYZUVec3{1, 2, 3}), KYZUVariant(KYZUVec4{1, 2, 3, 4}),
        KYZUVariant(KYZUColor{0.25f, 0.5f, 0.75f, 1}), KYZUVariant(KYZUAffine{2, 0, 0, 3, 10, 20})};
    for (const KYZUVariant& v : vectors) {
        KYZUVariant read;
        read.setFromJsonString(v.toJsonString());
        // Equality also demands the same kind, so a vec4 read as a color would fail.
        EXPECT_TRUE(read == v) << v.toJsonString();
    }
}

TEST(EditVariantJson, ReadsTheTextFormByItsRulesAndOtherwiseChangesNothing) {
    KYZUVariant number;
    // Type 1 is the bool kind, yet a number under it is not turned into true; it becomes the float
    // 2.0.
    number.setFromJsonString(R"({"type":1,"value":2})");
    EXPECT_TRUE(number.isFloat());
    EXPECT_FLOAT_EQ(number.getFloat(), 2.0f);

    KYZUVariant fraction;
    // A fraction cannot be held by the integer kind named here, so the value arrives as a float
    // and is not cut to 2.
    fraction.setFromJsonString(R"({"type":8,"value":2.5})");
    EXPECT_TRUE(fraction.isFloat());
    EXPECT_FLOAT_EQ(fraction.getFloat(), 2.5f);

    KYZUVariant huge;
    // Beyond the float range the value is held to the largest float, about 3.4e38, and does not
    // become infinity.
    huge.setFromJsonString(R"({"type":2,"value":1e300})");
    EXPECT_TRUE(huge.isFloat());
    EXPECT_EQ(huge.getFloat(), std::numeric_limits<float>::max());

    KYZUVariant longer;
    // Surplus elements are ignored, while an array that is too short is refused, as the first text
    // below shows.
    longer.setFromJsonString(R"({"type":256,"value":[1,2,3]})");
    ASSERT_TRUE(longer.isVec2());
    EXPECT_FLOAT_EQ(longer.getVec2().y, 2.0f);

    const char* unchanged[] = {
        R"({"type":256,"value":[1]})",
        R"(not json)",
        R"([1,2])",
        R"({"type":2})",
        R"({"value":1})",
        R"({"type":"2","value":1})",
        R"({"type":2.5,"value":1})",
        R"({"type":4096,"value":[1,2,"x",4]})",
        R"({"type":128,"value":5})",
        R"({"type":0,"value":1})",
        R"({"type":2,"value":"1"})",
        R"({"type":2,"value":1} trailing)",
    };
    for (const char* text : unchanged) {
        // Reading turns integers into int64, so finding a plain int afterwards proves the variant
        // was not touched, not merely that its number is equal.
        KYZUVariant kept(42);
        kept.setFromJsonString(text);
        EXPECT_TRUE(kept.isInt()) << text;
        EXPECT_EQ(kept.getInt(), 42) << text;
    }
}

TEST(EditVariant, ComparesByTheEngineRulesAndCopiesDeeply) {
    // The two floats are distinct neighbours, about 1.2e-7 apart, so float comparison allows a
    // small tolerance.
    EXPECT_TRUE(KYZUVariant(1.0f) == KYZUVariant(1.0000001f));
    // The same number in different kinds is unequal; there is no conversion before comparing.
    EXPECT_FALSE(KYZUVariant(1.0f) == KYZUVariant(1.0));
    // A null variant equals nothing, not even another null. Code that looks for null has to ask
    // isNull.
    EXPECT_FALSE(KYZUVariant() == KYZUVariant());
    EXPECT_TRUE(KYZUVariant() != KYZUVariant());

    KYZUVariant original("first");
    KYZUVariant copy(original);
    copy = KYZUVariant("second");
    EXPECT_EQ(original.getString(), "first");
    EXPECT_EQ(copy.getString(), "second");
}

TEST(EditVariant, AGetterOfAnotherKindAnswersItsDefault) {
    const KYZUVariant text("abc");
    // Text is not parsed or converted; each getter falls back to zero, false or an empty string.
    EXPECT_EQ(text.getFloat(), 0.0f);
    EXPECT_EQ(text.getInt(), 0);
    EXPECT_FALSE(text.getBool());
    const KYZUVec2 v = text.getVec2();
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(KYZUVariant(3).getString(), "");
    // Between number kinds a getter does convert, and to int it cuts the fraction: 2.9 gives 2.
    EXPECT_EQ(KYZUVariant(2.9).getInt(), 2);
    EXPECT_TRUE(KYZUVariant(7u).isInteger());
    // A bool counts as a number but not as an integer, so the two tests are not interchangeable.
    EXPECT_TRUE(KYZUVariant(true).isNumber());
    EXPECT_FALSE(KYZUVariant(true).isInteger());
}
