/*
 * Checks how version text is split into major, minor, patch and build, how two versions are
 * ordered and how version strings are made. Parsing keeps the fields it read before a fault, and
 * comparison uses those numbers without asking whether the version is valid. The free functions
 * and the Version type are run over the same tables and must agree.
 */
#include <gtest/gtest.h>

#include "Render/Core/Version.h"

using namespace KYVideoEngine::Core;

// Major and minor are required, and patch and build may be absent. A single dot at the end is
// accepted, but an empty field before another dot is not. Reading stops at the first bad field and
// leaves it 0: "1.2.x" keeps 1 and 2. A field must be digits throughout and at most 2147483647, so
// the space in "1.2 " loses the minor.
TEST(Version, ParsesFieldsAndValidity) {
    const struct {
        const char* text;
        bool valid;
        uint32_t major, minor, patch;
        const char* build;
    } cases[] = {
        {"1.4.0", true, 1, 4, 0, ""},
        {"1.2", true, 1, 2, 0, ""},
        {"1.2.", true, 1, 2, 0, ""},
        {"1.2.3.", true, 1, 2, 3, ""},
        {"1.2.3.beta", true, 1, 2, 3, "beta"},
        {"1.2.3.4.5", true, 1, 2, 3, "4"},
        {"007.10", true, 7, 10, 0, ""},
        {"2147483647.0", true, 2147483647u, 0, 0, ""},
        {"1", false, 1, 0, 0, ""},
        {"", false, 0, 0, 0, ""},
        {"1..2", false, 1, 0, 0, ""},
        {".1", false, 0, 0, 0, ""},
        {"1.2.x", false, 1, 2, 0, ""},
        {"1.-2", false, 1, 0, 0, ""},
        {"1.2.3..", false, 1, 2, 3, ""},
        {"1.2 ", false, 1, 0, 0, ""},
        {"abc", false, 0, 0, 0, ""},
        {"2147483648.1", false, 0, 0, 0, ""},
        {"1.99999999999999999999", false, 1, 0, 0, ""},
    };
    for (const auto& c : cases) {
        Version v(c.text);
        EXPECT_EQ(v.isValid(), c.valid) << c.text;
        EXPECT_EQ(isValidVersion(c.text), c.valid) << c.text;
        EXPECT_EQ(v.major(), c.major) << c.text;
        EXPECT_EQ(v.minor(), c.minor) << c.text;
        EXPECT_EQ(v.patch(), c.patch) << c.text;
        EXPECT_EQ(v.build(), c.build) << c.text;
        EXPECT_EQ(v.text(), c.text);
    }
}

// Fields compare as numbers, not as text, so 1.10 is above 1.9. Patch decides only when asked for
// and when major and minor are equal.
TEST(Version, ComparesMajorMinorAndOptionallyPatch) {
    const struct {
        const char* a;
        const char* b;
        bool includePatch;
        int expected;
    } cases[] = {
        {"1.2.3", "1.2.9", false, 0},
        {"1.2.3", "1.2.9", true, -1},
        {"1.2.9", "1.2.3", true, 1},
        {"1.10", "1.9", false, 1},
        {"1.9", "1.10", true, -1},
        {"2.0", "1.99.99", true, 1},
        {"1.2.3.alpha", "1.2.3.beta", true, 0},  // the build never counts
        {"1.3.0", "1.4.0", false, -1},           // an older composition layout
        {"abc", "2.0.0", false, -1},             // nothing parsed counts as 0.0
        {"3", "2.9", false, 1},                  // invalid, yet its major counts
        {"", "", true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareVersion(c.a, c.b, c.includePatch), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(Version(c.a).compare(Version(c.b), c.includePatch), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(Version, EngineVersionAndMadeStrings) {
    EXPECT_EQ(engineVersionString(), "2.2.7.release");
    // An empty build still leaves its dot, a form the parser accepts.
    EXPECT_EQ(makeVersionString(1, 2, 3, ""), "1.2.3.");
    EXPECT_EQ(makeVersionString(10, 0, 4294967295u, "rc1"), "10.0.4294967295.rc1");
    EXPECT_TRUE(isValidVersion(engineVersionString()));
    EXPECT_EQ(Version(engineVersionString()).build(), "release");

    // These expectations are tied to the engine's 2.2.7 and have to move with it. With patches
    // ignored, 2.2.8 counts as equal.
    EXPECT_EQ(Version("2.2.7").compareToEngineVersion(true), 0);
    EXPECT_EQ(Version("2.2.8").compareToEngineVersion(true), 1);
    EXPECT_EQ(Version("2.2.8").compareToEngineVersion(false), 0);
    EXPECT_EQ(Version("2.1.99").compareToEngineVersion(false), -1);
}
