#pragma once

#include <atomic>

namespace KYZUVideoEngine::Cutbench {

// The reference-counted RGBA texture that the engine draws into and the
// preview widget samples. It starts with one reference; the last deref
// deletes it (and its GL texture, with a context of the preview's share
// group current).
class PlayerTexture {
public:
    // Needs a current context of the preview's share group.
    PlayerTexture(int width, int height);
    PlayerTexture(const PlayerTexture&) = delete;
    PlayerTexture& operator=(const PlayerTexture&) = delete;

    void ref();
    void deref();

    unsigned int textureId() const { return mTexture; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

private:
    ~PlayerTexture();

    unsigned int mTexture = 0;
    std::atomic<int> mRefCount{1};
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
