#include "Render/Core/BounceCurve.h"

namespace KYVideoEngine::Core {

namespace {

float dippedArc(float u, float floorLift, float scale, float amplitude) {
    return -amplitude * (1.0f - (7.5625f * u * u + floorLift)) + scale;
}

}  // namespace

float bounceCurve(float t, float scale, float amplitude) {
    if (t == 1.0f) return scale;
    if (t < 0.36363637f) return scale * (7.5625f * t * t);
    if (t < 0.72727275f) return dippedArc(t - 0.54545456f, 0.75f, scale, amplitude);
    if (t < 0.90909094f) return dippedArc(t - 0.8181818f, 0.9375f, scale, amplitude);
    return dippedArc(t - 0.95454544f, 0.984375f, scale, amplitude);
}

float bounceOut(float t, float amplitude) {
    return bounceCurve(t, 1.0f, amplitude);
}

float bounceIn(float t, float amplitude) {
    return 1.0f - bounceCurve(1.0f - t, 1.0f, amplitude);
}

float bounceInOut(float t, float amplitude) {
    if (t < 0.5f) return bounceIn(2.0f * t, amplitude) * 0.5f;
    if (t == 1.0f) return 1.0f;
    return bounceOut(2.0f * t - 1.0f, amplitude) * 0.5f + 0.5f;
}

}  // namespace KYVideoEngine::Core
