/*
 * Defines the interface's virtual destructor out of line for its implementations.
 */
#include "Render/Media/VideoSequenceDelegate.h"

namespace KYVideoEngine::Core {

VideoSequenceDelegate::~VideoSequenceDelegate() = default;

}  // namespace KYVideoEngine::Core
