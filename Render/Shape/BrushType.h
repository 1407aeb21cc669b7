#pragma once

namespace KYVideoEngine::Core {

// The kind of a brush; fixed when the brush is made.
enum class BrushType : int {
    SolidColor = 0,
    LinearGradient = 1,       // two colours from a start to an end point
    RadialGradient = 2,       // two colours from a centre out to a radius
    SweepGradient = 3,        // two colours around a centre
    LinearGradientStops = 4,  // stops from a start to an end point
    FocalGradient = 5,        // stops from a focal point out to a circle
    SweepGradientStops = 6,   // stops around a centre
    ImagePattern = 7,         // a texture repeated in tiles
};

}  // namespace KYVideoEngine::Core
