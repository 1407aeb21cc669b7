#include <gtest/gtest.h>
#include <unistd.h>

#include <barrier>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Render/log/corelog.h"
#include "tests/support/StandardErrorMessages.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

// Eight threads make their first log call at the same moment in a fresh
// process: easylogging++ is configured once, so "Logger init" appears once,
// on standard error with the threads' lines, and nothing on standard output.
TEST(CoreLogThreads, EightThreadsInitialiseTheLoggerOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    kytest::TempDir dir;
    const std::string out = dir.file("stdout.txt");
    EXPECT_EXIT(
        {
            std::FILE* redirected = std::freopen(out.c_str(), "w", stdout);
            if (!redirected) std::exit(3);
            std::vector<std::string> written;
            {
                kytest::StandardErrorMessages stderrMessages;
                std::barrier start(8);
                std::vector<std::thread> threads;
                for (int i = 0; i < 8; ++i) {
                    threads.emplace_back([&start, i] {
                        start.arrive_and_wait();
                        logInfo("thread %d", i);
                    });
                }
                for (auto& t : threads) t.join();
                written = stderrMessages.take();
            }
            std::fflush(stdout);
            size_t inits = 0;
            for (const std::string& line : written)
                inits += line.find("]: Logger init\n") != std::string::npos;
            const bool initFirst = !written.empty() && written[0].find("Logger init") != std::string::npos;
            std::exit(inits == 1 && initFirst && written.size() == 9 && std::filesystem::file_size(out) == 0
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
