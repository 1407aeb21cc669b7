/*
 * Checks the text helpers: line endings, case folding, splitting, and conversion between UTF-8,
 * wide text and the code page of the locale. Valid text must survive the round trip, while text
 * that cannot be converted gives an empty string instead of a partial one. Tests that depend on a
 * locale switch just the calling thread, through ThreadLocale, and skip the rest when an optional
 * locale is not installed.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <string>
#include <vector>

#include "Render/Core/StringUtils.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

// Puts the calling thread in a named locale while it lives.
class ThreadLocale {
public:
    // An unknown name leaves mLocale null and the thread in the locale it had, so a test asks
    // active() before it relies on the switch.
    explicit ThreadLocale(const char* name) : mLocale(newlocale(LC_ALL_MASK, name, nullptr)) {
        if (mLocale) mPrevious = uselocale(mLocale);
    }
    ~ThreadLocale() {
        if (!mLocale) return;
        // The thread must leave the locale before it is freed; freeing one that is still in use is
        // undefined.
        uselocale(mPrevious);
        freelocale(mLocale);
    }
    bool active() const { return mLocale != nullptr; }

private:
    locale_t mLocale;
    locale_t mPrevious = nullptr;
};

}  // namespace

TEST(StringUtils, NormalizesEveryLineEndingToLineFeed) {
    // A carriage return pairs only with a line feed right after it. In "a\r\r\nb" the first return
    // stands alone and the second is part of a pair, which makes two line feeds; "\n\r" is two
    // endings as well.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"x\r\ny\rz\n", "x\ny\nz\n"},
        {"a\r\r\nb", "a\n\nb"},
        {"\r\n\r\n", "\n\n"},
        {"\r", "\n"},
        {"\n\r", "\n\n"},
        {"", ""},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizeLineEndings(c.in), c.out) << c.in;
}

TEST(StringUtils, CaseFoldingGoesByteByByteInTheCurrentLocale) {
    // The literal is split because a hex escape swallows every hex digit that follows: the B and C
    // would become part of \x89.
    EXPECT_EQ(stringToLower("\xC3\x89"
                            "BC-Z9"),
              "\xC3\x89"
              "bc-z9");  // the bytes of the accented capital pass
    EXPECT_EQ(stringToUpper("abc\xC3\xA9"), "ABC\xC3\xA9");
    // The explicit length keeps the zero byte inside the string; without it the text would end
    // after the A.
    EXPECT_EQ(stringToLower(std::string("A\0B", 3)), std::string("a\0b", 3));
    ThreadLocale latin1("de_DE.ISO-8859-1");
    if (!latin1.active()) GTEST_SKIP() << "de_DE.ISO-8859-1 is not installed";
    EXPECT_EQ(stringToLower("\xC9"
                            "B"),
              "\xE9"
              "b");
}

TEST(StringUtils, Utf8AndWideRoundTrip) {
    // One wide character holds a whole code point here, so U+1F600 has length 1 and is no
    // surrogate pair. That needs a wchar_t of 32 bits. U+D7FF and U+E000 are the neighbours of the
    // surrogate range and must still pass.
    const struct {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"Clip 1", L"Clip 1"},
        {"\xC3\xA9", std::wstring(1, wchar_t(0xE9))},
        {"\xE2\x82\xAC", std::wstring(1, wchar_t(0x20AC))},
        {"\xEF\xBB\xBFx", std::wstring{wchar_t(0xFEFF), L'x'}},  // a byte-order mark is an ordinary character
        {"\xF0\x9F\x98\x80", std::wstring(1, wchar_t(0x1F600))},
        {"\xF4\x8F\xBF\xBF", std::wstring(1, wchar_t(0x10FFFF))},
        {"\xED\x9F\xBF\xEE\x80\x80", std::wstring{wchar_t(0xD7FF), wchar_t(0xE000)}},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    kytest::LogCapture capture;
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(wideToUtf8(c.wide), c.utf8) << c.utf8;
    }
    EXPECT_TRUE(capture.lines().empty());
}

TEST(StringUtils, MalformedUtf8GivesEmptyTextAndOneWarning) {
    const char* cases[] = {
        "\x80",          // a continuation byte where a character starts
        "ok\xC3",        // cut after the lead byte
        "ok\xE2\x82",    // cut inside a three-byte sequence
        "\xF0\x9F\x98",  // cut inside a four-byte sequence
        "\xC3"
        "A",                     // lead byte followed by an ASCII letter
        "\xC0\xAF",              // overlong '/'
        "\xE0\x80\xAF",          // overlong '/'
        "\xF0\x82\x82\xAC",      // overlong euro sign
        "\xED\xA0\x80",          // a UTF-16 surrogate
        "\xF4\x90\x80\x80",      // past U+10FFFF
        "\xF8\x88\x80\x80\x80",  // five-byte form
        "\xFF",
    };
    for (const char* bad : cases) {
        // A new capture for each case ties the one warning to that input.
        kytest::LogCapture capture;
        EXPECT_EQ(utf8ToWide(bad), std::wstring()) << bad;
        EXPECT_EQ(capture.count("[WARN]"), 1u) << bad;
    }
}

TEST(StringUtils, WideTextOutsideUnicodeGivesEmptyText) {
    // Both ends of the surrogate range, the first value past U+10FFFF, and a negative value.
    const wchar_t cases[] = {wchar_t(0xD800), wchar_t(0xDFFF), wchar_t(0x110000), wchar_t(-1)};
    for (wchar_t bad : cases) {
        kytest::LogCapture capture;
        EXPECT_EQ(wideToUtf8(std::wstring{L'a', bad}), "") << static_cast<long>(bad);
        EXPECT_EQ(capture.count("[WARN]"), 1u);
    }
}

TEST(StringUtils, LocalCodePageFollowsTheCurrentLocale) {
    const std::string eAcute = "\xC3\xA9";
    {
        // Each block restores the previous locale at its end, so the three do not affect one
        // another.
        ThreadLocale c("C");
        ASSERT_TRUE(c.active());
        EXPECT_EQ(utf8ToLocal("abc"), "abc");
        EXPECT_EQ(localToWide("abc"), L"abc");
        EXPECT_EQ(utf8ToLocal(eAcute), "");  // no encoding in plain ASCII
        EXPECT_EQ(localToWide("\xC3\xA9"), L"");
        EXPECT_EQ(wideToLocal(L""), "");
    }
    {
        ThreadLocale utf8("C.UTF-8");
        ASSERT_TRUE(utf8.active());
        EXPECT_EQ(utf8ToLocal(eAcute + "\xE2\x82\xAC"), eAcute + "\xE2\x82\xAC");
        EXPECT_EQ(localToUtf8(eAcute), eAcute);
        EXPECT_EQ(localToWide("\xE2\x82"), L"");  // an incomplete sequence
    }
    {
        ThreadLocale gbk("zh_CN.GBK");
        // The skip leaves the whole test, so the optional locale comes after the two that are
        // required.
        if (!gbk.active()) GTEST_SKIP() << "zh_CN.GBK is not installed";
        EXPECT_EQ(utf8ToLocal("\xE4\xB8\xAD\xE6\x96\x87"), "\xD6\xD0\xCE\xC4");
        EXPECT_EQ(localToUtf8("\xD6\xD0\xCE\xC4"), "\xE4\xB8\xAD\xE6\x96\x87");
        EXPECT_EQ(utf8ToLocal("\xF0\x9F\x98\x80"), "");  // an emoji has no GBK form
    }
}

TEST(StringUtils, SplitsLikeGetline) {
    using Pieces = std::vector<std::string>;
    // A delimiter ends a piece, it does not separate two. So "a,," gives "a" and one empty piece,
    // a final delimiter adds nothing more, and empty text has no pieces.
    const struct {
        const char* text;
        char delimiter;
        Pieces pieces;
    } cases[] = {
        {"a,b,,c,", ',', {"a", "b", "", "c"}},
        {"", ',', {}},
        {"abc", ',', {"abc"}},
        {",", ',', {""}},
        {",a", ',', {"", "a"}},
        {"a,,", ',', {"a", ""}},
        {"1.4.0", '.', {"1", "4", "0"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitString(c.text, c.delimiter), c.pieces) << c.text;
}
