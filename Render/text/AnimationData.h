#pragma once

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

// The animated values of one laid-out character, gathered from the active
// text animators every frame. The layout reads the tracking and the line
// spacing; the rest shapes the character's quad and colours.
struct AnimationData {
    AnimationData() { reset(); }

    void reset() {
        anchor.set(0.0f, 0.0f);
        position.set(0.0f, 0.0f);
        scale.set(1.0f, 1.0f);
        skew.set(0.0f, 0.0f);
        rotation = 0.0f;
        opacity = 1.0f;
        fill.setInvalid();
        stroke.setInvalid();
        tracking.set(0.0f, 0.0f);
        lineSpacing.set(0.0f, 0.0f);
    }

    // Offset of the pivot, pixels.
    Vec2 anchor;
    // Offset of the glyph, pixels.
    Vec2 position;
    Vec2 scale;
    // x: skew angle, y: skew axis, degrees.
    Vec2 skew;
    // Degrees.
    float rotation;
    // 0..1.
    float opacity;
    // Invalid (all -1) while no animator set them.
    Color fill;
    Color stroke;
    // Extra advance before and after the character, pixels.
    Vec2 tracking;
    // Extra line offset, pixels.
    Vec2 lineSpacing;
};

}  // namespace KYVideoEngine::Core
