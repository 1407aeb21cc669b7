/*
 * Defines construction and destruction where RotateRenderPass is a complete type, as its
 * unique_ptr needs, and answers a record without paths with a lasting empty string.
 */
#include "Render/Media/SourceData.h"

#include "Render/GL/RotateRenderPass.h"

namespace KYVideoEngine::Core {

SourceData::SourceData() = default;

SourceData::~SourceData() {
    mPoolProvider.reset();
    mRotatePass.reset();
    mSyncProvider.reset();
}

const std::string& SourceData::firstPath() const {
    static const std::string kNone;
    return mPaths.empty() ? kNone : mPaths.front();
}

}  // namespace KYVideoEngine::Core
