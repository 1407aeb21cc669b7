#include <gtest/gtest.h>

#include <array>
#include <barrier>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Render/Core/Identifiers.h"

using namespace KYVideoEngine::Core;

namespace {
constexpr int kThreads = 8;
}

// Every successful step of the counter moves along one cycle of 255 values,
// so however the threads interleave, a multiple of 255 calls hits each value
// equally often, and nothing ever leaves 1..255.
TEST(IdentifiersThreads, SmallIdsStayInRangeUnderContention) {
    constexpr int kRounds = 40;
    constexpr int kCallsPerThread = 255 * kRounds;
    std::barrier start(kThreads);
    std::vector<std::array<int, 256>> counts(kThreads);
    std::vector<int> outOfRange(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            counts[t].fill(0);
            start.arrive_and_wait();
            for (int i = 0; i < kCallsPerThread; ++i) {
                const unsigned id = nextSmallId();
                if (id < 1 || id > 255) {
                    ++outOfRange[t];
                } else {
                    ++counts[t][id];
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(outOfRange[t], 0);
    for (unsigned id = 1; id <= 255; ++id) {
        int total = 0;
        for (int t = 0; t < kThreads; ++t) total += counts[t][id];
        EXPECT_EQ(total, kThreads * kRounds) << id;
    }
}

TEST(IdentifiersThreads, UniqueAndSequenceIdsNeverRepeatAcrossThreads) {
    constexpr int kPerThread = 2000;
    std::barrier start(kThreads);
    std::vector<std::vector<std::string>> ids(kThreads);
    std::vector<std::vector<std::string>> sequences(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < kPerThread; ++i) {
                ids[t].push_back(generateUniqueId());
                sequences[t].push_back(nextSequenceId());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const std::regex form(R"([0-9A-Za-z]{15}-\d+-(\d+))");
    std::set<std::string> unique;
    std::set<std::string> randomParts;
    // Each call takes one step of the shared counter: ids carry the value
    // before their step, sequence ids the value after theirs.
    std::set<unsigned long long> steps;
    for (int t = 0; t < kThreads; ++t) {
        for (const auto& id : ids[t]) {
            std::smatch match;
            ASSERT_TRUE(std::regex_match(id, match, form)) << id;
            unique.insert(id);
            randomParts.insert(id.substr(0, 15));
            steps.insert(std::stoull(match[1]));
        }
        for (const auto& sequence : sequences[t]) steps.insert(std::stoull(sequence) - 1);
    }
    EXPECT_EQ(unique.size(), size_t{kThreads * kPerThread});
    EXPECT_EQ(randomParts.size(), size_t{kThreads * kPerThread});
    EXPECT_EQ(steps.size(), size_t{2 * kThreads * kPerThread});
}
