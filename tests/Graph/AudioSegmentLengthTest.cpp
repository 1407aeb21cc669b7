// The shortest sound a composition hands on: pieces of 0.01 s or less are
// dropped, anything longer is kept.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "tests/support/GraphTestTemplate.h"

using namespace KYVideoEngine::Core;

TEST(AudioSegmentLength, PiecesOfAHundredthOfASecondOrLessAreDropped) {
    kytest::GraphTestTemplate tpl;
    ASSERT_EQ(tpl.root().addSolidSource(Color(1, 1, 1, 1), 8, 8, "clip", ""), "clip");
    // One layer of a single frame: 0 to 0.04 s.
    RenderComp* comp = tpl.loadComp(
        R"({"fps": 25, "duration": 250, "layers": [{"type": 1, "source": "clip", "range": [0, 0, 1]}]})");
    const struct {
        double windowStart;
        size_t kept;
    } cases[] = {
        {0.0, 1},     // 0.04 s
        {0.025, 1},   // 0.015 s
        {0.0295, 1},  // 0.0105 s
        {0.0305, 0},  // 0.0095 s
        {0.04, 0},    // nothing left
    };
    for (const auto& c : cases) {
        std::map<std::string, std::vector<AudioSegment>> segments;
        comp->collectAudioSegments(segments,
                                   AudioSegment(c.windowStart, comp->durationSeconds(), c.windowStart));
        EXPECT_EQ(segments["clip"].size(), c.kept) << "window from " << c.windowStart;
    }
}
