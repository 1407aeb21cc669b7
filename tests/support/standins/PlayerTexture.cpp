// Test stand-in of the preview's PlayerTexture: a texture made through the
// engine's GL table on the test's EGL context. The preview issue deletes
// this file when it builds the class.
#include "editor/view/PlayerTexture.h"

#include "tests/support/GLPixels.h"

namespace KYZUVideoEngine::Cutbench {

PlayerTexture::PlayerTexture(int width, int height)
    : mTexture(kytest::createSolidTexture(width, height, kytest::Rgba{0, 0, 0, 0})),
      mWidth(width),
      mHeight(height) {}

PlayerTexture::~PlayerTexture() {
    kytest::deleteTexture(mTexture);
}

void PlayerTexture::ref() {
    mRefCount.fetch_add(1, std::memory_order_relaxed);
}

void PlayerTexture::deref() {
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace KYZUVideoEngine::Cutbench
