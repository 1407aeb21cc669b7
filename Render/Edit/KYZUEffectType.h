#pragma once

#include <cstdint>

namespace KYEdit {

// The kind of an effect that the edit interface attaches to a track.
enum KYZUEffectType : int32_t {
    KYZUEffectTypeTransition = 0,
    KYZUEffectTypeTextBubble = 1,
    KYZUEffectTypeTextStyle = 2,
    KYZUEffectTypeTextAnimation = 3,
    KYZUEffectTypeFilter = 4,
    KYZUEffectTypeAnimation = 5,
    KYZUEffectTypeVideoEffect = 6,
    KYZUEffectTypeTrackAnimation = 7,
    KYZUEffectTypeGeneric = 8,
};

}  // namespace KYEdit
