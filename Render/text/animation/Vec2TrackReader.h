#pragma once

#include <rapidjson/document.h>

#include "Render/Core/Vec2.h"
#include "Render/text/animation/SampleTrack.h"

namespace KYVideoEngine::Core {

// Reads a track of pairs: every inner array of "value" adds one sample from
// its first two numbers, each divided by divisor. A missing or non-number
// component keeps the previous sample's (0 before the first); an element that
// is not an array adds nothing.
inline void readVec2Track(SampleTrack<Vec2>& track, const rapidjson::Value& object, float divisor) {
    Vec2 previous(0.0f, 0.0f);
    track.read(object, [&](const rapidjson::Value& element) -> std::optional<Vec2> {
        if (!element.IsArray()) return std::nullopt;
        const auto items = element.GetArray();
        if (items.Size() > 0 && items[0].IsNumber())
            previous.setX(static_cast<float>(items[0].GetDouble()) / divisor);
        if (items.Size() > 1 && items[1].IsNumber())
            previous.setY(static_cast<float>(items[1].GetDouble()) / divisor);
        return previous;
    });
}

}  // namespace KYVideoEngine::Core
