// Members of the render graph that the frame providers call through their
// context. Until the graph is built no render root exists, so its blank
// texture is the empty one it hands out before its first frame.
#include "Render/Graph/RenderManager.h"

namespace KYVideoEngine::Core {

GLTexture RenderManager::blankTexture() {
    return GLTexture();
}

}  // namespace KYVideoEngine::Core
