#pragma once

#include "Render/Core/Vec2i.h"

namespace KYVideoEngine::Core {

class RenderEffect;

// The size in pixels at which an effect's own passes draw (the blur's pass
// destination, the keys' intermediate targets): the effect's own unscaled
// width and height when it has a size of its own, else its owner's content
// box, either at the preview scale (RenderSettings::scaleSize); an empty
// result gives the owner's scaled width and height. This is the size of the
// output destination that RenderEffect::update makes.
Vec2i effectWorkingSize(const RenderEffect& effect);

}  // namespace KYVideoEngine::Core
