// Text sources as the render graph sees them before the text subsystem
// builds them: they register with their root like every source, stay
// invalid and draw the root's blank texture.
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"

namespace KYVideoEngine::Core {

AVSource::AVSource(const std::string& key, RenderManager* root, const std::string& textPropertyPath,
                   uint8_t textMode)
    : mValid(false),
      mKey(key),
      mPath(textPropertyPath),
      mTextMode(textMode),
      mSourceType(kTypeText),
      mRenderManager(root) {
    if (root) root->addSource(this);
}

AVSource::AVSource(const std::string& key, RenderManager* root, TextSourceProvider* /*provider*/)
    : mValid(false), mKey(key), mOwnsProvider(false), mSourceType(kTypeText), mRenderManager(root) {
    if (root) root->addSource(this);
}

Vec2 AVSource::textOrigin(bool /*scaled*/) {
    return Vec2(0.0f, 0.0f);
}

// Without a text provider there are no pending text changes.
TextSourceProvider* AVSource::textProvider() {
    return nullptr;
}

TextChangeSet* AVSource::textData() {
    return nullptr;
}

}  // namespace KYVideoEngine::Core
