#include "Render/Media/SourceManagerHost.h"

namespace KYVideoEngine::Core {

SourceManagerHost::~SourceManagerHost() = default;

}  // namespace KYVideoEngine::Core
