#pragma once

#include <cstdint>

namespace KYEdit {

// How a keyframe eases towards the next one: 0 to 31 are the engine's easing
// curves (0 holds the value until the next keyframe, 1 is linear), 32 eases
// along a curve the host draws (a path keyframe).
enum KYZUProgressInterpolatorType : int32_t {
    KYZUProgressInterpolatorHold = 0,
    KYZUProgressInterpolatorLinear = 1,
    KYZUProgressInterpolatorQuadraticEaseIn = 2,
    KYZUProgressInterpolatorQuadraticEaseOut = 3,
    KYZUProgressInterpolatorQuadraticEaseInOut = 4,
    KYZUProgressInterpolatorCubicIn = 5,
    KYZUProgressInterpolatorCubicOut = 6,
    KYZUProgressInterpolatorCubicInOut = 7,
    KYZUProgressInterpolatorQuarticIn = 8,
    KYZUProgressInterpolatorQuarticOut = 9,
    KYZUProgressInterpolatorQuarticInOut = 10,
    KYZUProgressInterpolatorQuinticIn = 11,
    KYZUProgressInterpolatorQuinticOut = 12,
    KYZUProgressInterpolatorQuinticInOut = 13,
    KYZUProgressInterpolatorSineIn = 14,
    KYZUProgressInterpolatorSineOut = 15,
    KYZUProgressInterpolatorSineInOut = 16,
    KYZUProgressInterpolatorCircualIn = 17,
    KYZUProgressInterpolatorCircualOut = 18,
    KYZUProgressInterpolatorCircualInOut = 19,
    KYZUProgressInterpolatorExponentialIn = 20,
    KYZUProgressInterpolatorExponentialOut = 21,
    KYZUProgressInterpolatorExponentialInOut = 22,
    KYZUProgressInterpolatorElasticIn = 23,
    KYZUProgressInterpolatorElasticOut = 24,
    KYZUProgressInterpolatorElasticInOut = 25,
    KYZUProgressInterpolatorBackEaseIn = 26,
    KYZUProgressInterpolatorBackEaseOut = 27,
    KYZUProgressInterpolatorBackEaseInOut = 28,
    KYZUProgressInterpolatorBounceIn = 29,
    KYZUProgressInterpolatorBounceOut = 30,
    KYZUProgressInterpolatorBounceInOut = 31,
    KYZUProgressInterpolatorPath = 32,
};

}  // namespace KYEdit
