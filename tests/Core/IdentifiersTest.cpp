#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <regex>
#include <string>

#include "Render/Core/Identifiers.h"

using namespace KYVideoEngine::Core;

namespace {

const std::regex kIdForm(R"(([0-9A-Za-z]{15})-(\d+)-(\d+))");

}  // namespace

TEST(Identifiers, UniqueIdHasRandomPartTimeAndCounter) {
    const long long before = static_cast<long long>(std::time(nullptr));
    const std::string a = generateUniqueId();
    const std::string b = generateUniqueId();
    const long long after = static_cast<long long>(std::time(nullptr));
    std::smatch ma, mb;
    ASSERT_TRUE(std::regex_match(a, ma, kIdForm)) << a;
    ASSERT_TRUE(std::regex_match(b, mb, kIdForm)) << b;
    EXPECT_GE(std::stoll(ma[2]), before);
    EXPECT_LE(std::stoll(mb[2]), after);
    EXPECT_EQ(std::stoull(mb[3]), std::stoull(ma[3]) + 1);
    // The generator is not reseeded per call: ids of one second differ in their random part.
    EXPECT_NE(ma[1].str(), mb[1].str());
}

TEST(Identifiers, RandomAlphanumericFillsAllButTheLastByte) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    randomAlphanumeric(buffer, 6);
    EXPECT_TRUE(std::regex_match(std::string(buffer), std::regex("[0-9A-Za-z]{5}")));
    EXPECT_EQ(buffer[5], '\0');
    EXPECT_EQ(buffer[6], '#');
    randomAlphanumeric(buffer, 1);
    EXPECT_EQ(buffer[0], '\0');
    const std::string kept(buffer, sizeof buffer);
    randomAlphanumeric(buffer + 1, 0);  // no room even for the NUL: nothing written
    randomAlphanumeric(buffer + 1, -3);
    randomAlphanumeric(nullptr, 4);
    EXPECT_EQ(std::string(buffer, sizeof buffer), kept);
}

// The counters start at 0 with the process, so these run in a fresh one.
TEST(IdentifiersFreshProcess, CountersStartAtZeroAndAreShared) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string first = generateUniqueId();
            const std::string second = generateUniqueId();
            const bool ok = first.size() > 2 && first.substr(first.size() - 2) == "-0" &&
                            second.substr(second.size() - 2) == "-1" && nextSequenceId() == "3" &&
                            nextSequenceId() == "4" && generateUniqueId().ends_with("-4");
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(IdentifiersFreshProcess, SmallIdsCycleThroughOneTo255) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool ok = true;
            for (unsigned round = 0; round < 3; ++round)
                for (unsigned expected = 1; expected <= 255; ++expected) ok = ok && nextSmallId() == expected;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
