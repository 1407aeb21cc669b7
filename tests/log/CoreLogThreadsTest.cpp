#include <gtest/gtest.h>
#include <unistd.h>

#include <barrier>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "Render/log/corelog.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

// Eight threads make their first log call at the same moment in a fresh
// process: easylogging++ is configured once, so "Logger init" appears once.
TEST(CoreLogThreads, EightThreadsInitialiseTheLoggerOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    kytest::TempDir dir;
    const std::string out = dir.file("stdout.txt");
    EXPECT_EXIT(
        {
            std::FILE* redirected = std::freopen(out.c_str(), "w", stdout);
            if (!redirected) std::exit(3);
            kytest::LogCapture capture;
            std::barrier start(8);
            std::vector<std::thread> threads;
            for (int i = 0; i < 8; ++i) {
                threads.emplace_back([&start, i] {
                    start.arrive_and_wait();
                    logInfo("thread %d", i);
                });
            }
            for (auto& t : threads) t.join();
            std::fflush(stdout);
            std::ifstream in(out);
            std::stringstream text;
            text << in.rdbuf();
            size_t inits = 0;
            for (size_t at = 0; (at = text.str().find("Logger init", at)) != std::string::npos; ++at) ++inits;
            std::exit(inits == 1 && capture.lines().size() == 8 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
