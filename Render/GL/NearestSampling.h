#pragma once

#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

// Samples the texture bound to GL_TEXTURE_2D of the active unit with
// nearest filtering for the scope of a pass whose pixels each read their
// own texel's centre (a pointwise pass over a target of the input's size):
// there linear filtering gives the texel as it is, only at a higher price
// on a software rasteriser. The texture's own filters are read on
// construction and put back on destruction, so every other pass samples
// it as before. With on false it does nothing.
class NearestSampling {
public:
    NearestSampling(OpenGLSuite* gl, bool on) : mGl(on ? gl : nullptr) {
        if (!mGl) return;
        mGl->glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &mMin);
        mGl->glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mMag);
        mGl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        mGl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    ~NearestSampling() {
        if (!mGl) return;
        mGl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mMin);
        mGl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mMag);
    }
    NearestSampling(const NearestSampling&) = delete;
    NearestSampling& operator=(const NearestSampling&) = delete;

private:
    OpenGLSuite* mGl;
    GLint mMin = GL_LINEAR;
    GLint mMag = GL_LINEAR;
};

}  // namespace KYVideoEngine::Core
