/*
 * Holds the single out-of-line definition of the selector base's virtual destructor.
 */
#include "Render/text/animation/BaseSelector.h"

namespace KYVideoEngine::Core {

BaseSelector::~BaseSelector() = default;

}  // namespace KYVideoEngine::Core
