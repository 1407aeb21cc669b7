/*
 * Covers small value helpers: string lists, digits in text, float sorting, phone numbers, random
 * text and numbers, and byte scrambling. Where a result is fixed it is compared exactly; random
 * output is held only to its length, alphabet and bounds.
 */
#include <gtest/gtest.h>

#include "editor/helper/ValueUtilities.h"

using namespace KYZUVideoEngine::Cutbench;

TEST(ValueUtilities, ListsDigitsAndSorting) {
    EXPECT_EQ(nonEmptyStringList("a", "", "b"), QStringList({"a", "b"}));
    EXPECT_EQ(nonEmptyStringList(), QStringList());
    EXPECT_EQ(nonEmptyStringList("", "", "", "", "", "", "", "", "", "j"), QStringList({"j"}));

    struct Case {
        const char* text;
        QPoint range;
        int value;
    };
    // The range's x is where reading starts, and a y of 0 sets no end: from position 3, ab12c3
    // leaves 2c3 and so 23. A range reaching past the text is cut to it, and a number too large
    // for int gives 0.
    const Case cases[] = {
        {"ab12c3", {0, 0}, 123}, {"ab12c3", {3, 0}, 23},     {"abc", {0, 0}, 0},
        {"a1b2", {0, 3}, 1},     {"99999999999", {0, 0}, 0}, {"12", {-4, 40}, 12},
    };
    for (const Case& c : cases) EXPECT_EQ(digitsToInt(QString::fromUtf8(c.text), c.range), c.value) << c.text;

    EXPECT_EQ(sortFloats({3.5f, -1.0f, 2.0f, -1.0f, 0.0f}), QVector<float>({-1.0f, -1.0f, 0.0f, 2.0f, 3.5f}));
    EXPECT_EQ(sortFloats({}), QVector<float>());
}

TEST(ValueUtilities, PhoneNumbersRandomTextAndScrambling) {
    const char* numbers[] = {"13812345678", "14712345678", "16612345678", "19912345678", "17312345678"};
    for (const char* number : numbers) EXPECT_TRUE(isPhoneNumber(number)) << number;
    const char* others[] = {"12812345678", "1381234567", "138123456789", "15412345678", "1381234567a", ""};
    for (const char* other : others) EXPECT_FALSE(isPhoneNumber(other)) << other;

    const QString alphabet =
        QStringLiteral("qwertuyioplkjhgfdsazxcvbnm1234567890QWERTYUIOPLKJHGFDSAZXCVBNM!");
    const QString text = randomString(200);
    EXPECT_EQ(text.size(), 200);
    for (const QChar c : text) EXPECT_TRUE(alphabet.contains(c));
    EXPECT_TRUE(randomString(0).isEmpty());
    EXPECT_TRUE(randomString(-3).isEmpty());
    for (int i = 0; i < 200; ++i) {
        // The upper bound is excluded, so the seven values from -3 to 3 are allowed.
        const int value = randomInt(-3, 4);
        EXPECT_GE(value, -3);
        EXPECT_LT(value, 4);
    }

    const QByteArray bytes = QByteArray::fromHex("00ff10203040506070809a") + QByteArray(60, 'x');
    const QByteArray scrambled = scrambleBytes(bytes);
    EXPECT_EQ(scrambled.size(), bytes.size());
    EXPECT_NE(scrambled, bytes);
    // Scrambling is its own inverse, so one function serves both ways.
    EXPECT_EQ(scrambleBytes(scrambled), bytes);
}
