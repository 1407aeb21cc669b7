#include "Render/Core/CacheableObject.h"

namespace KYVideoEngine::Core {

CacheableObject::~CacheableObject() = default;

void CacheableObject::rebuildCache() {}

bool CacheableObject::ensureValid() {
    if (!mDirty) return false;
    rebuildCache();
    mDirty = false;
    return true;
}

}  // namespace KYVideoEngine::Core
