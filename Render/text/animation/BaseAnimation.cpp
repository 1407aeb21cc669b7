/*
 * Defines the virtual destructor out of line, in one translation unit.
 */
#include "Render/text/animation/BaseAnimation.h"

namespace KYVideoEngine::Core {

BaseAnimation::~BaseAnimation() = default;

}  // namespace KYVideoEngine::Core
