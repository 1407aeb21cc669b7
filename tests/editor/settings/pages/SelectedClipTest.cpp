#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/settings/SelectedClip.h"

using KYZUVideoEngine::Cutbench::truncatedToInt;

// The pages' read-backs of lengths and angles: a value the engine cannot
// have sensibly (a clip of no finite length) never reaches a slider as
// undefined behaviour.
TEST(SelectedClip, ValuesAreTruncatedTowardZeroAndHeldToTheIntRange) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {{2.9, 2},   {-2.9, -2},   {0.0, 0},      {std::nan(""), 0}, {kInf, 0},
                          {-kInf, 0}, {1e20, kMax}, {-1e20, kMin}, {3.0 * 10.0, 30},  {3 * 0.3, 0}};
    for (const Case& c : cases) EXPECT_EQ(truncatedToInt(c.value), c.expected) << c.value;
}
