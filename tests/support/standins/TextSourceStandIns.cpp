// Text sources as the render root makes them before the text-source paths
// of the media sources are built: pooled under their key, never valid, so
// they show nothing.
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"

namespace KYVideoEngine::Core {

AVSource::AVSource(const std::string& key, RenderManager* root, const std::string& textPropertyPath,
                   uint8_t textMode)
    : mValid(false),
      mKey(key),
      mPath(textPropertyPath),
      mOwnsProvider(false),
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
    return Vec2();
}

}  // namespace KYVideoEngine::Core
