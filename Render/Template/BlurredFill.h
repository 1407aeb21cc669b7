#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

class RenderAVLayer;
class RenderComp;

// How a fill style fits media into a composition, given the ratios
// sx = composition width / media width and sy = composition height / media
// height: 0 covers, 1 and 2 fit inside, 3 and 4 match the width, 5 and 6
// match the height; 1, 4 and 6 put a blurred copy that covers the
// composition behind the media. Camera templates ("filling") and the
// sources of dynamic templates (their style) share the numbers.
struct FillFit {
    // False for a style that does not scale the media.
    bool known = false;
    float scale = 1.0f;
    bool blurredCopy = false;
};
FillFit fillFor(int32_t style, float sx, float sy);

// A blurred copy of layer, inserted under everything in comp: the same
// timing and source, the same anchor and position at frame 0, scaled
// uniformly by cover. The copy belongs to comp; without a blur effect it
// stays sharp (logged).
RenderAVLayer* makeBlurredCopy(RenderComp* comp, RenderAVLayer* layer, float cover);

}  // namespace KYVideoEngine::Core
