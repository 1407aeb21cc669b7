// The decoded-frame cache is built by the media subsystem; a root never
// starts one before that, so there is nothing to take down.
#include "Render/Media/SourceManager.h"

namespace KYVideoEngine::Core {

SourceManager::~SourceManager() = default;

}  // namespace KYVideoEngine::Core
