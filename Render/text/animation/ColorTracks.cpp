/*
 * Parses five optional colour tracks from one object, moves them together and blends their current
 * values into a base colour. A successful read comes first and sets the starting values; update
 * then steps the tracks and reports whether one of them changed. apply changes no state: it mixes
 * in the colour, then shifts hue, saturation and brightness, with the weight scaling each step.
 */
#include "Render/text/animation/ColorTracks.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "Render/Core/JsonReader.h"
#include "Render/Core/MathUtils.h"
#include "Render/text/animation/HsbColor.h"

namespace KYVideoEngine::Core {
namespace {

// "#" and hexadecimal digits: the leading digits count, the low 32 bits are
// kept; a text without a digit after the "#" adds no sample.
std::optional<uint32_t> readColorSample(const rapidjson::Value& v) {
    if (!v.IsString() || v.GetStringLength() == 0 || v.GetString()[0] != '#') return std::nullopt;
    const char* digits = v.GetString() + 1;
    // strtoull would also accept leading blanks or a sign, so the first character is checked here.
    if (!std::isxdigit(static_cast<unsigned char>(digits[0]))) return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(digits, &end, 16);
    // Nine digits such as #1AABBCCDD lose the leading 1.
    return static_cast<uint32_t>(value & 0xFFFFFFFFull);
}

std::optional<float> readPercentSample(const rapidjson::Value& v) {
    if (!isJsonFloat(v)) return std::nullopt;
    return static_cast<float>(v.GetDouble()) / 100.0f;
}

std::optional<float> readHueSample(const rapidjson::Value& v) {
    if (!v.IsNumber()) return std::nullopt;
    // Whole turns drop out and the sign stays: 400 becomes 40 and -400 becomes -40.
    return static_cast<float>(std::fmod(v.GetDouble(), 360.0));
}

Color packedRgb(uint32_t rgb) {
    // The top byte is replaced, so #80112233 and #112233 give the same opaque colour; alpha is
    // worked out separately in apply.
    return Color(0xFF000000u | (rgb & 0x00FFFFFFu));
}

// Truncated toward zero; a value that is not finite counts as 0.
int wholeNumber(float v) {
    // Converting NaN or infinity to int is undefined, hence the test.
    return std::isfinite(v) ? static_cast<int>(std::trunc(v)) : 0;
}

Color blendRgb(const Color& base, const Color& c, float w) {
    return base * (1.0f - w) + c * w;
}

}  // namespace

bool ColorTracks::read(const rapidjson::Value& object) {
    if (!object.IsObject()) return false;
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
        if (!m->value.IsObject()) continue;
        if (m->name == "color") {
            mColor.track.read(m->value, readColorSample);
        } else if (m->name == "opacity") {
            mOpacity.track.read(m->value, readPercentSample);
        } else if (m->name == "hue") {
            mHue.track.read(m->value, readHueSample);
        } else if (m->name == "saturation") {
            mSaturation.track.read(m->value, readNumberSample);
        } else if (m->name == "brightness") {
            mBrightness.track.read(m->value, readNumberSample);
        }
    }
    // One sample in one track is enough; with none, the caller is told that there is nothing to
    // animate.
    if (mColor.track.empty() && mOpacity.track.empty() && mHue.track.empty() && mSaturation.track.empty() &&
        mBrightness.track.empty()) {
        return false;
    }
    mColor.takeFirst();
    mOpacity.takeFirst();
    mHue.takeFirst();
    mSaturation.takeFirst();
    mBrightness.takeFirst();
    return true;
}

bool ColorTracks::multiSample() const {
    return mColor.multiSample() || mOpacity.multiSample() || mHue.multiSample() ||
           mSaturation.multiSample() || mBrightness.multiSample();
}

bool ColorTracks::update(int64_t frame) {
    bool changed = mColor.update(frame);
    // The update call stands left of the || so that it runs even when an earlier track has already
    // changed.
    changed = mOpacity.update(frame) || changed;
    changed = mHue.update(frame) || changed;
    changed = mSaturation.update(frame) || changed;
    changed = mBrightness.update(frame) || changed;
    return changed;
}

bool ColorTracks::update(double frame) {
    // The packed colour is one integer, and blending it as a number would carry between channels,
    // so it is moved without blending.
    bool changed = mColor.updateUnblended(frame);
    changed = mOpacity.update(frame) || changed;
    changed = mHue.update(frame) || changed;
    changed = mSaturation.update(frame) || changed;
    changed = mBrightness.update(frame) || changed;
    return changed;
}

Color ColorTracks::apply(const Color& base, float w) const {
    // Base alpha 1, opacity 0.5 and weight 0.5 give 0.75.
    const float alpha = base.a() * (1.0f - w) + mOpacity.current * w;
    const bool hasColor = !mColor.track.empty();
    // Without shifts the trip through whole-number HSB is skipped, which would otherwise round the
    // colour.
    if (mHue.current == 0.0f && mSaturation.current == 0.0f && mBrightness.current == 0.0f) {
        Color result = hasColor ? blendRgb(base, packedRgb(mColor.current), w) : base;
        result.setA(alpha);
        return result;
    }
    Color start = base;
    if (hasColor) {
        start = blendRgb(base, packedRgb(mColor.current), w);
        start.setA(1.0f);
    }
    const Vec3 hsb = rgbToHsb(start.r(), start.g(), start.b());
    // Hue wraps round the circle: 350 with a shift of 40 at weight 0.5 gives 370, then 10. fmod
    // keeps the sign, so -20 needs the added turn to become 340.
    float hue = std::fmod(hsb.x() + mHue.current * w, 360.0f);
    if (hue < 0.0f) hue += 360.0f;
    // Saturation and brightness stop at their limits instead of wrapping: 80 plus 50 at weight 0.5
    // is 105, cut to 100.
    const float saturation = clamp(hsb.y() + mSaturation.current * w, 0.0f, 100.0f);
    const float brightness = clamp(hsb.z() + mBrightness.current * w, 0.0f, 100.0f);
    // Fractions are dropped here, so a hue of 10.9 is converted as 10.
    const Vec3 rgb = hsbToRgb(wholeNumber(hue), wholeNumber(saturation), wholeNumber(brightness));
    return {rgb.x(), rgb.y(), rgb.z(), alpha};
}

}  // namespace KYVideoEngine::Core
