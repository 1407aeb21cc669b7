#pragma once

#include <cstdint>
#include <memory>

#include "Render/GL/GLTexture.h"
#include "Render/GL/Yuv420Layout.h"
#include "Render/Media/YuvColorSpace.h"

namespace KYVideoEngine::Core {

class GLRenderDestination;
class YuvUnpackPass;

// A video source's frame as it was decoded, in packed Y'CbCr 4:2:0 planes
// (one RGBA8 texture of their samples): uploaded at 1.5 bytes a pixel and
// turned into the source's RGBA texture on the GPU, in the first pass that
// reads it. A render root that can take the frame as it is (an export whose
// movie has the same size and colour rules) lets it pass through: the
// conversion then waits, and is done only if the root does not take the
// planes after all. The wanted flag tells the decoder to keep frames in this
// form. Drawing thread only, with the GL context current.
class SourcePlanes {
public:
    SourcePlanes();
    ~SourcePlanes();
    SourcePlanes(const SourcePlanes&) = delete;
    SourcePlanes& operator=(const SourcePlanes&) = delete;

    // Uploads a packed picture; unless it may pass through, converts it into
    // rgba at once (made, or made again, at the picture's size, its rows
    // from the top). The rgba texture's size goes into width and height.
    void upload(const uint8_t* packed, const Yuv420Layout& layout, const YuvColorSpace& colour,
                GLTexture& rgba, int32_t& width, int32_t& height);
    // The conversion that was put off, if any.
    void convertPending(GLTexture rgba);
    bool isPending() const { return mPending; }
    // After the root took the planes: the source's RGBA texture still holds
    // an older picture, made right when anything asks for it (convertPending).
    GLTexture texture() const { return mPlanes; }
    const Yuv420Layout& layout() const { return mLayout; }
    const YuvColorSpace& colour() const { return mColour; }

    void setPassThrough(bool allowed) { mPassThrough = allowed; }
    bool passThrough() const { return mPassThrough; }
    void setWanted(bool wanted) { mWanted = wanted; }
    bool wanted() const { return mWanted; }
    // Once the root refused this source's planes it never wants them again.
    void refuse() {
        mRefused = true;
        mWanted = false;
    }
    bool refused() const { return mRefused; }

    // Frees the GL objects.
    void release();

private:
    void convert(GLTexture rgba);

    GLTexture mPlanes;
    Yuv420Layout mLayout;
    YuvColorSpace mColour;
    std::unique_ptr<YuvUnpackPass> mUnpack;
    std::unique_ptr<GLRenderDestination> mTarget;
    bool mPending = false;
    bool mPassThrough = false;
    bool mWanted = false;
    bool mRefused = false;
};

}  // namespace KYVideoEngine::Core
