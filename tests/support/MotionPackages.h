#pragma once

#include <string>

#include "tests/support/TempDir.h"

namespace kytest {

// How a transition's second input comes in over its frames.
enum class TransitionMotion {
    kFade,       // its opacity rises from 0 to 1
    kSlideLeft,  // it slides in from the right edge
    kSlideUp,    // it rises from the bottom edge
    kZoom,       // it grows from the centre
    kSpin        // it grows from the centre turning once
};

// Transition packages ("mod_type" 1): a main composition of the size and
// frame count at fps. By default its picture tells which input it shows and
// when: the first input ("/transition/first", a solid asset of the template
// size) covers it, and the second input lies on top with an opacity rising
// from 0 at frame 0 to 1 at the last frame, so the share of the second
// picture gives the template frame.
struct TransitionPackage {
    int width = 1280;
    int height = 720;
    int frames = 50;
    int fps = 25;
    // Names "/transition/first" and "/transition/second".
    bool namesInputs = true;
    // The template's "main" names a composition it holds.
    bool hasMainComp = true;
    // When set, the main composition shows only a solid of this colour
    // ("#00FF00"), over the whole template.
    std::string solid;
    // Anything but a fade moves the second input with its opacity at 1.
    TransitionMotion motion = TransitionMotion::kFade;
};

// Track-animation packages ("mod_type" 5): "size" [width, height], the
// optional "trackanim"/"asset_size", and "transform" {"index", "value"}
// holding the samples (a JSON array text), at fps for frames frames.
struct TrackAnimationPackage {
    int width = 300;
    int height = 300;
    int assetWidth = 0;
    int assetHeight = 0;
    int index = 0;
    int fps = 25;
    int frames = 50;
    std::string samples = "[]";
    // false: no "transform" member at all.
    bool hasTransform = true;
};

// Writes the package's config.json into dir/name and returns the folder.
std::string writePackage(const TempDir& dir, const std::string& name, const TransitionPackage& package);
std::string writePackage(const TempDir& dir, const std::string& name, const TrackAnimationPackage& package);

// count samples at anchor (a, a) and position (p, p): opacity, rotation
// and position x each rise linearly from first to last value by frame.
std::string linearSamples(int count, float firstOpacity, float lastOpacity, float firstRotation,
                          float lastRotation);

}  // namespace kytest
