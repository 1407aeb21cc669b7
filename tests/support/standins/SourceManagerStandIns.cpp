// The decoded-frame cache is built by the media subsystem; a root never
// starts one before that, so there is nothing to take down and no source
// is ever registered with it.
#include "Render/Media/SourceManager.h"

namespace KYVideoEngine::Core {

SourceManager::~SourceManager() = default;

void SourceManager::removeSource(const std::string& /*key*/) {}

}  // namespace KYVideoEngine::Core
