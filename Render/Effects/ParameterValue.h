#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"

namespace KYVideoEngine::Core {

// One value of a JSON-defined effect parameter: 512 bytes, all zero when
// made, written and read through the view that the parameter's type picks
// (EffectParameter): a float, an int32, two, three or four floats (Vec2,
// Vec3, Color, components as given), or a zero-terminated text of at most
// 511 bytes. The views share the same bytes, as the members of a union do.
class ParameterValue {
public:
    static constexpr size_t kSize = 512;
    static constexpr size_t kMaxTextBytes = kSize - 1;

    float asFloat() const { return floatAt(0); }
    int32_t asInt() const {
        int32_t value = 0;
        std::memcpy(&value, mBytes.data(), sizeof value);
        return value;
    }
    Vec2 asVec2() const { return Vec2(floatAt(0), floatAt(1)); }
    Vec3 asVec3() const { return Vec3(floatAt(0), floatAt(1), floatAt(2)); }
    Color asColor() const { return Color(floatAt(0), floatAt(1), floatAt(2), floatAt(3)); }
    // Up to the first zero byte.
    std::string asText() const { return std::string(reinterpret_cast<const char*>(mBytes.data())); }

    void setFloats(const float* values, size_t count) {
        std::memcpy(mBytes.data(), values, count * sizeof(float));
    }
    void setInt(int32_t value) { std::memcpy(mBytes.data(), &value, sizeof value); }
    // Texts longer than 511 bytes are cut at the last whole UTF-8 character
    // that fits; the rest of the bytes stay zero.
    void setText(const char* text, size_t length);

    bool operator==(const ParameterValue& other) const { return mBytes == other.mBytes; }

private:
    float floatAt(size_t index) const {
        float value = 0.0f;
        std::memcpy(&value, mBytes.data() + index * sizeof(float), sizeof value);
        return value;
    }

    alignas(8) std::array<unsigned char, kSize> mBytes{};
};

}  // namespace KYVideoEngine::Core
