#pragma once

namespace KYVideoEngine::Core {

// The amplitude every bounce curve of the keyframe tables uses.
inline constexpr float kDefaultBounceAmplitude = 1.70158f;

// One rising arc up to 4/11, then three arcs that touch `scale` at their ends
// and dip below it by 0.25, 0.0625 and 0.015625 times the amplitude at 6/11,
// 9/11 and 21/22. An amplitude of 1 is the classic bounce; the curve is
// continuous at the arc boundaries for any amplitude.
float bounceCurve(float t, float scale, float amplitude);

float bounceOut(float t, float amplitude);
float bounceIn(float t, float amplitude);
float bounceInOut(float t, float amplitude);

}  // namespace KYVideoEngine::Core
