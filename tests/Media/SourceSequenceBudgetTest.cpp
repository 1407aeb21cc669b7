// The budget as image-sequence tasks meet it: like video tasks, they start
// no decode once the decoded bytes reach the budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Render/Media/KYPixelData.h"
#include "Render/Media/PrefetchWindow.h"
#include "Render/Media/SourceData.h"
#include "Render/Media/SourceManager.h"
#include "tests/support/FakeCacheRoot.h"

using namespace KYVideoEngine::Core;
using namespace std::chrono_literals;
using kytest::FakeCacheRoot;

namespace {

constexpr int64_t kFrame1080 = 1920 * 1080 * 4;

TEST(SourceSequenceBudget, NoSequenceDecodeStartsAtOrAboveTheBudget) {
    SourceManager cache(0);
    auto owned = std::make_unique<FakeCacheRoot>();
    FakeCacheRoot* root = owned.get();
    cache.start(std::move(owned));
    const std::string still = std::string(KY_FIXTURE_DIR) + "/cache_still1080.png";
    // Two lists of 1080p pictures (two records: their lengths differ), each
    // showing file n at frame n.
    SourceData* a = cache.sourceData(kytest::imageListInfo("a", std::vector<std::string>(5, still)));
    SourceData* b = cache.sourceData(kytest::imageListInfo("b", std::vector<std::string>(6, still)));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->mKind, SourceData::kImageSequence);
    ASSERT_NE(a, b);
    const auto byIndex = [](int64_t frame) { return std::vector<double>{static_cast<double>(frame)}; };
    root->show("a", byIndex);
    root->show("b", byIndex);
    cache.setPlayMode(PrefetchWindow::kForward);
    // Ten wanted files of 8 MB: more than the 50 MiB budget holds.
    cache.setCurrentFrame(1);
    ASSERT_TRUE(cache.waitUntilIdle(60s));
    ASSERT_EQ(a->mWanted.size(), 5u);
    ASSERT_EQ(b->mWanted.size(), 5u);

    const int64_t usage = cache.usage();
    // Decoding went on until the budget was reached, and each of the two
    // tasks began at most one decode below it that ended above it.
    EXPECT_GE(usage, cache.budget());
    EXPECT_LT(usage, cache.budget() + 2 * kFrame1080);
    EXPECT_LT(usage, 10 * kFrame1080);
    EXPECT_EQ(cache.poolDecodeCount() * kFrame1080, usage);
    // What stays is wanted.
    for (const SourceData* record : {a, b}) {
        for (const auto& frame : record->mFrames) {
            if (!frame.second->isValid()) continue;
            EXPECT_TRUE(std::binary_search(record->mWanted.begin(), record->mWanted.end(), frame.first))
                << frame.first;
        }
    }
}

}  // namespace
