/*
 * Checks the core log's line format, level filter, argument formatting and first use. The format
 * is checked directly on formatLogLine with a fixed time; the logging calls are checked through a
 * LogCapture or through the messages that arrive on standard error. The minimum level and the
 * logger's initialisation belong to the whole process, so a test that changes the level puts it
 * back, and the tests of first use run in a child process that reports its result as an exit code.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "Render/log/corelog.h"
#include "tests/support/LocalTime.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StandardErrorMessages.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;
using kytest::localTime;

namespace {

// Restores the minimum level on leaving the scope, also when a failed ASSERT returns early.
// Without it a test that ends at level 0 would silence the log for the later tests of the process.
class LevelGuard {
public:
    LevelGuard() : mLevel(logLevel()) {}
    ~LevelGuard() { setLogLevel(mLevel); }

private:
    int mLevel;
};

}  // namespace

TEST(CoreLog, LineFormatHasStampLevelAndLogger) {
    // The last argument is in milliseconds and is padded to three digits: 5 becomes ".005".
    const auto when = localTime(2026, 3, 7, 9, 4, 2, 5);
    EXPECT_EQ(formatLogLine(kLogWarn, "hello", when), "2026-03-07 09:04:02.005 [WARN] [KYVideoEngineCore]: hello\n");
    // An empty message still leaves the space after the colon and the line end.
    EXPECT_EQ(formatLogLine(kLogTrace, "", when), "2026-03-07 09:04:02.005 [TRACE] [KYVideoEngineCore]: \n");
    // Levels 1 to 6 have tags of their own; a value outside them, here 0 and 42, is shown as
    // [INFO].
    const struct {
        int level;
        const char* tag;
    } tags[] = {{1, "[TRACE]"}, {2, "[DEBUG]"}, {3, "[INFO]"}, {4, "[WARN]"},
                {5, "[ERROR]"}, {6, "[FATAL]"}, {0, "[INFO]"},  {42, "[INFO]"}};
    for (const auto& t : tags) {
        EXPECT_NE(formatLogLine(t.level, "m", when).find(std::string(" ") + t.tag + " [KYVideoEngineCore]: m"),
                  std::string::npos)
            << t.level;
    }
    // The two ends of the millisecond range; the space in the searched text shows that exactly
    // three digits follow the point.
    EXPECT_NE(formatLogLine(kLogInfo, "x", localTime(2026, 1, 1, 0, 0, 0, 999)).find(".999 "), std::string::npos);
    EXPECT_NE(formatLogLine(kLogInfo, "x", localTime(2026, 1, 1, 0, 0, 0, 0)).find(".000 "), std::string::npos);
}

TEST(CoreLog, MinimumLevelFiltersAndClamps) {
    LevelGuard guard;
    kytest::LogCapture capture;
    setLogLevel(1);
    logTrace("t1");
    setLogLevel(4);
    logTrace("t2");
    logDebug("d2");
    logInfo("i2");
    logWarn("w2");
    logError("e2");
    logFatal("f2");
    // Clamped to 6, so an ERROR line (5) is dropped while a FATAL line (6) still passes.
    setLogLevel(9);
    EXPECT_EQ(logLevel(), 6);
    logError("e3");
    logFatal("f3");
    // Clamped to 0, which turns the log off altogether: even the FATAL line "f4" is dropped.
    setLogLevel(-3);
    EXPECT_EQ(logLevel(), 0);
    logFatal("f4");
    std::string all;
    for (const auto& line : capture.lines()) all += line;
    for (const char* kept : {"TRACE] [KYVideoEngineCore]: t1", "w2\n", "e2\n", "f2\n", "f3\n"})
        EXPECT_NE(all.find(kept), std::string::npos) << kept;
    // Each searched token is a letter and a digit that no stamp, tag or logger name contains, so
    // finding one can only mean that its message got through.
    for (const char* dropped : {"t2", "d2", "i2", "e3", "f4"}) EXPECT_EQ(all.find(dropped), std::string::npos) << dropped;
}

TEST(CoreLog, FormatsArgumentsAndLongMessages) {
    kytest::LogCapture capture;
    // A call without arguments is still formatted, so "%%" comes out as a single percent sign.
    logInfo("plain %% text");
    logInfo("value %d", 3);
    // The closing ">" after 10000 characters shows that a long message arrives whole and is not
    // cut at a buffer's size.
    const std::string big(10000, 'x');
    logInfo("<%s>", big.c_str());
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("]: plain % text\n"), std::string::npos);
    EXPECT_NE(lines[1].find("]: value 3\n"), std::string::npos);
    EXPECT_NE(lines[2].find("]: <" + big + ">\n"), std::string::npos);
}

TEST(CoreLog, NumbersUseThePointUnderACommaLocale) {
    // A null locale only asks for the current name. The answer is copied into a string because a
    // later setlocale call may overwrite the storage it points to.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    // A failed setlocale leaves the locale as it was, so the skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 locale is not installed";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%f", 0.5);
    EXPECT_STREQ(probe, "0,500000");  // the locale is really active
    {
        kytest::LogCapture capture;
        logInfo("%f", 0.5);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find("]: 0.500000\n"), std::string::npos);
    }
    std::setlocale(LC_ALL, saved.c_str());
}

// Each line reaches standard error in one write: on a SOCK_SEQPACKET socket
// every write is one message, so each received message must be one whole line.
TEST(CoreLog, EachLineIsOneWriteToStandardError) {
    initLogger();  // its record is a line of its own, before these
    kytest::StandardErrorMessages stderrMessages;
    const std::string big(3000, 'y');
    logWarn("first");
    logError("second %s", big.c_str());
    const auto messages = stderrMessages.take();
    ASSERT_GE(messages.size(), 2u);
    // The dot does not match a line end, so a match of the whole message proves that it holds
    // exactly one line, with its only line end last.
    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(WARN|ERROR)\] \[KYVideoEngineCore\]: .*\n)");
    EXPECT_TRUE(std::regex_match(messages[0], line)) << messages[0];
    EXPECT_TRUE(std::regex_match(messages[1], line));
    EXPECT_NE(messages[0].find("]: first\n"), std::string::npos);
    EXPECT_NE(messages[1].find("]: second " + big + "\n"), std::string::npos);
}

// The cases below need a process in which nothing has logged yet.
class CoreLogFreshProcess : public ::testing::Test {
protected:
    // The "threadsafe" style runs the test program again for the child instead of only forking, so
    // the child does not inherit a logger that earlier tests have initialised.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CoreLogFreshProcess, LevelZeroNeverInitialisesTheLogger) {
    // A line dropped by the level must return before the logger is set up; the child exits with 1
    // if logFatal initialised it.
    EXPECT_EXIT(
        {
            setLogLevel(0);
            logFatal("nothing");
            std::exit(loggerInitialized() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Standard output belongs to the host: the first line of the process,
// "Logger init", is an INFO line of the engine's form on standard error,
// before the first accepted line and never again. It is the back end's own
// record, not a message of the engine's work: a sink does not get it.
TEST_F(CoreLogFreshProcess, FirstAcceptedLineWritesLoggerInitOnceOnStandardError) {
    // The exit code tells which check failed: 5 standard output could not be redirected, 4 the
    // capture did not get exactly one line, 3 the logger was initialised too early or not at all,
    // 1 the messages on standard error are wrong, 2 something reached standard output. "two" goes
    // to the capture instead of standard error, which leaves three messages: the init line, "one"
    // and "three". Standard output is flushed before its file is measured, so that buffered text
    // counts too.
    EXPECT_EXIT(
        {
            kytest::TempDir dir;
            const std::string out = dir.file("stdout.txt");
            if (!std::freopen(out.c_str(), "w", stdout)) std::exit(5);
            std::vector<std::string> written;
            {
                kytest::StandardErrorMessages stderrMessages;
                const bool before = loggerInitialized();
                logInfo("one");
                {
                    kytest::LogCapture capture;
                    logInfo("two");
                    if (capture.lines().size() != 1) std::exit(4);
                }
                logInfo("three");
                if (before || !loggerInitialized()) std::exit(3);
                written = stderrMessages.take();
            }
            const std::regex init(
                R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[INFO\] \[KYVideoEngineCore\]: Logger init\n)");
            const bool initFirst = written.size() == 3 && std::regex_match(written[0], init) &&
                                   written[1].find("]: one\n") != std::string::npos &&
                                   written[2].find("]: three\n") != std::string::npos;
            std::fflush(stdout);
            std::exit(!initFirst ? 1 : std::filesystem::file_size(out) != 0 ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The starting level can only be seen before anything sets it, hence the fresh process. It is read
// first, then confirmed by behaviour: of a TRACE and a DEBUG line only the second is captured.
TEST_F(CoreLogFreshProcess, AProcessStartsAtDebugAndLeavesTraceLinesOut) {
    EXPECT_EXIT(
        {
            kytest::LogCapture capture;
            const int level = logLevel();
            logTrace("left out");
            logDebug("written");
            const std::vector<std::string> lines = capture.lines();
            const bool onlyDebug = lines.size() == 1 && lines[0].find("[DEBUG]") != std::string::npos;
            std::exit(level == kLogDebug && onlyDebug ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
