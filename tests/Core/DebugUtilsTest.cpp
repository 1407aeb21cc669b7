#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "Render/Core/DebugUtils.h"
#include "tests/support/LocalTime.h"
#include "tests/support/StandardErrorMessages.h"

using namespace KYVideoEngine::Core;
using kytest::localTime;

TEST(DebugUtils, TimestampHasThreeDigitMilliseconds) {
    EXPECT_EQ(formatTimestamp(localTime(2026, 3, 7, 9, 4, 2, 7)), "2026-03-07 09:04:02.007");
    EXPECT_EQ(formatTimestamp(localTime(1999, 12, 31, 23, 59, 59, 999)), "1999-12-31 23:59:59.999");
    EXPECT_EQ(formatTimestamp(localTime(2026, 1, 1, 0, 0, 0, 0)), "2026-01-01 00:00:00.000");
    EXPECT_TRUE(std::regex_match(currentTimestamp(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})")));
}

TEST(DebugUtils, DebugPrintWritesStampMessageAndLineFeedInOneWrite) {
    // The logger sets itself up first, so that its own record is not caught here.
    initLogger();
    const std::string big(5000, 'z');
    kytest::StandardErrorMessages stderrMessages;
    debugPrint("frame %d of %s", 3, "clip");
    debugPrint("%s", big.c_str());
    const auto messages = stderrMessages.take();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(std::regex_match(messages[0],
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}frame 3 of clip\n)")))
        << messages[0];
    EXPECT_EQ(messages[1].substr(23), big + "\n");
}

TEST(DebugUtils, DebugPrintSetsUpTheLogger) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = loggerInitialized();
            debugPrint("hello");
            std::exit(!before && loggerInitialized() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "hello");
}

TEST(DebugUtils, GlErrorNames) {
    const struct {
        unsigned code;
        const char* name;
    } cases[] = {
        {0, "GL_NO_ERROR"},         {1280, "GL_INVALID_ENUM"},
        {1281, "GL_INVALID_VALUE"}, {1282, "GL_INVALID_OPERATION"},
        {1285, "GL_OUT_OF_MEMORY"}, {1286, "GL_INVALID_FRAMEBUFFER_OPERATION"},
        {1283, "Unknown GL Error"},  // stack overflow is not in the table
        {1, "Unknown GL Error"},    {0xFFFFFFFFu, "Unknown GL Error"},
    };
    for (const auto& c : cases) EXPECT_STREQ(glErrorName(c.code), c.name) << c.code;
}
