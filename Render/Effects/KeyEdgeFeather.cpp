/*
 * Blurs alpha with one program run twice, the runs differing only in input texture, texel step and
 * the finalPass flag. setRadius merely records the values and marks the program stale; draw
 * rebuilds it, so the radius can be set without touching GL. Both runs also receive the unblurred
 * source on unit 1.
 */
#include "Render/Effects/KeyEdgeFeather.h"

#include <cmath>

#include "Render/Effects/GaussianKernel.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"

namespace KYVideoEngine::Core {

KeyEdgeFeather::KeyEdgeFeather() = default;

KeyEdgeFeather::~KeyEdgeFeather() = default;

void KeyEdgeFeather::setRadius(float value) {
    // NaN compares unequal to everything, so without this it would pass the test below and mark
    // the program stale on every call.
    if (std::isnan(value)) value = 0.0f;
    // From radius 2, a value of 2.4 rounds to 2 and changes nothing, while 2.5 rounds to 3 and
    // causes a rebuild.
    if (std::round(value) == mRadius) return;
    applyRadius(value);
    mShaderDirty = true;
}

void KeyEdgeFeather::applyRadius(float value) {
    mRadius = std::round(value);
    mSampleRadius = gaussianSampleRadius(mRadius);
    mSigma = mRadius;
}

void KeyEdgeFeather::release() {
    mShader.reset();
    mShaderDirty = true;
    mPassDestination.reset();
}

void KeyEdgeFeather::draw(uint32_t quadBuffer, int width, int height, uint32_t source,
                          GLFrameBufferManager* frameBuffers) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || quadBuffer == 0 || !frameBuffers || width <= 0 || height <= 0) return;
    if (mShaderDirty || !mShader) {
        GaussianProgramText text = gaussianProgramText(mSampleRadius, mSigma, GaussianEnding::Feather);
        mShader = makeQuadShader(std::move(text.vertex), std::move(text.fragment));
        mShaderDirty = false;
    }
    gl->glDisable(GL_BLEND);
    if (mSampleRadius < 1) return;
    // Either branch leaves the pass destination pushed, so the single pop below matches both.
    if (mPassDestination && mPassDestination->width() == width && mPassDestination->height() == height) {
        frameBuffers->push(mPassDestination.get());
    } else {
        mPassDestination.reset();
        mPassDestination.reset(frameBuffers->pushNew(width, height));
    }
    mShader->use();
    const auto pass = [&](uint32_t texture, float texelX, float texelY, float finalPass) {
        mShader->setUniform2f("viewSize", static_cast<float>(width), static_cast<float>(height));
        mShader->setUniform2f("texelOffset", texelX, texelY);
        mShader->setUniform1f("finalPass", finalPass);
        mShader->setTexture("texture", GL_TEXTURE_2D, texture, 0);
        mShader->setTexture("srcTexture", GL_TEXTURE_2D, source, 1);
        drawQuad(*mShader, quadBuffer, GL_TRIANGLE_FAN);
    };
    pass(source, 0.0f, 1.0f, 0.0f);
    // The pop has to come before the clear: the clear and the final pass are meant for the
    // caller's target, and the pass destination must no longer be drawn to when its texture is
    // read.
    frameBuffers->pop(false);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    pass(mPassDestination->texture(false).id(), 1.0f, 0.0f, 1.0f);
    gl->glActiveTexture(GL_TEXTURE0);
}

}  // namespace KYVideoEngine::Core
