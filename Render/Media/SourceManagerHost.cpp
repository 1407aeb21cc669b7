/*
 * Supplies the interface's destructor and a forgetMetadata that does nothing unless overridden.
 */
#include "Render/Media/SourceManagerHost.h"

namespace KYVideoEngine::Core {

SourceManagerHost::~SourceManagerHost() = default;

void SourceManagerHost::forgetMetadata(const std::string& /*path*/) {}

}  // namespace KYVideoEngine::Core
