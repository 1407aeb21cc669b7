#pragma once

#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

// Blends of two neighbouring samples at t in [0, 1], computed in double.
inline float blendSamples(float a, float b, double t) {
    return static_cast<float>(static_cast<double>(a) * (1.0 - t) + static_cast<double>(b) * t);
}
inline Vec2 blendSamples(const Vec2& a, const Vec2& b, double t) {
    return {blendSamples(a.x(), b.x(), t), blendSamples(a.y(), b.y(), t)};
}
// Integer samples blend in double and truncate toward zero.
inline int32_t blendSamples(int32_t a, int32_t b, double t) {
    const double v = static_cast<double>(a) * (1.0 - t) + static_cast<double>(b) * t;
    return static_cast<int32_t>(std::trunc(v));
}

// Replaces current with value when the two differ and tells whether they
// did. Floats compare exactly (a not-a-number always differs), Vec2 within
// 1e-6 per component.
template <typename T>
bool assignIfChanged(T& current, const T& value) {
    if (current == value) return false;
    current = value;
    return true;
}

// A baked track: sample k is the value at frame startFrame + k.
template <typename T>
class SampleTrack {
public:
    int32_t startFrame = 0;
    std::vector<T> samples;

    bool empty() const { return samples.empty(); }
    size_t size() const { return samples.size(); }

    // The sample of a whole frame, held at the first and last sample. The
    // track must not be empty.
    const T& atFrame(int64_t frame) const {
        const int64_t s = startFrame;
        const int64_t n = static_cast<int64_t>(samples.size());
        if (frame <= s) return samples.front();
        if (frame >= s + n) return samples.back();
        return samples[static_cast<size_t>(frame - s)];
    }

    // The sample of the frame a fractional position falls in (truncated
    // toward zero), never blended. Not-a-number gives the first sample.
    const T& atTruncatedPosition(double position) const {
        int64_t frame = 0;
        if (!truncatePosition(position, frame)) return samples.front();
        return atFrame(frame);
    }

    // The two samples around a fractional position, blended; held at the
    // first and last sample. Not-a-number gives the first sample.
    T atPosition(double position) const {
        int64_t i = 0;
        if (!truncatePosition(position, i)) return samples.front();
        double t = position - static_cast<double>(i);
        // Below zero truncation rounds up; step back so that the blend stays
        // between the two samples around the position instead of reaching
        // past them.
        if (t < 0.0) {
            i -= 1;
            t += 1.0;
        }
        const int64_t s = startFrame;
        const int64_t n = static_cast<int64_t>(samples.size());
        if (i < s) return samples.front();
        if (i >= s + n - 1) return samples.back();
        const size_t k = static_cast<size_t>(i - s);
        return blendSamples(samples[k], samples[k + 1], t);
    }

    // Reads a track object: its samples are emptied, then "index" (an
    // integer that fits 32 bits) sets the start frame and every element of
    // "value" (an array) for which readElement gives a value adds a sample.
    // Other members are ignored.
    template <typename ReadElement>
    void read(const rapidjson::Value& object, ReadElement&& readElement) {
        samples.clear();
        if (!object.IsObject()) return;
        for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
            if (m->name == "index") {
                if (m->value.IsInt()) startFrame = m->value.GetInt();
            } else if (m->name == "value" && m->value.IsArray()) {
                for (const auto& element : m->value.GetArray()) {
                    std::optional<T> sample = readElement(element);
                    if (sample) samples.push_back(*sample);
                }
            }
        }
    }

    // Positions are meant to fit 32 bits: larger ones are held at its ends
    // and not-a-number is refused.
    static bool truncatePosition(double position, int64_t& out) {
        if (std::isnan(position)) return false;
        constexpr double lo = std::numeric_limits<int32_t>::min();
        constexpr double hi = std::numeric_limits<int32_t>::max();
        out = static_cast<int64_t>(std::trunc(position < lo ? lo : (position > hi ? hi : position)));
        return true;
    }
};

// Element readers shared by the property and selector tracks.
inline std::optional<float> readNumberSample(const rapidjson::Value& v) {
    if (!isJsonFloat(v)) return std::nullopt;
    return static_cast<float>(v.GetDouble());
}
inline std::optional<int32_t> readIntSample(const rapidjson::Value& v) {
    if (!v.IsInt()) return std::nullopt;
    return v.GetInt();
}

}  // namespace KYVideoEngine::Core
