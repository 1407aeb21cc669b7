#pragma once

#include <cstdint>
#include <memory>

namespace KYVideoEngine::Core {

class GLFrameBufferManager;
class GLRenderDestination;
class GLShader;

// Feathers the matte a key effect produced: the source's alpha blurred by a
// Gaussian of the feather radius in two passes (vertical into a pass
// destination of its own, then horizontal into the bound target), the
// source's colour kept. Its kernel and programs are the Gaussian blur's
// (GaussianKernel, the alpha-only ending), generated again only when the
// whole radius changes. A new feather has radius 2 with 4 taps a side, as a
// new blur does. Not an effect: the key effects own one each.
class KeyEdgeFeather {
public:
    KeyEdgeFeather();
    ~KeyEdgeFeather();
    KeyEdgeFeather(const KeyEdgeFeather&) = delete;
    KeyEdgeFeather& operator=(const KeyEdgeFeather&) = delete;

    // Pixels, used as given: the whole radius (halves away from zero); a
    // new one takes the blur's tap count and regenerates the programs.
    void setRadius(float value);

    // The feathered source (width x height pixels) into the bound target,
    // through the owning effect's quad buffer; nothing without taps.
    void draw(uint32_t quadBuffer, int width, int height, uint32_t source,
              GLFrameBufferManager* frameBuffers);
    // Deletes the programs and the pass destination; the next draw makes
    // them again.
    void release();

    float radius() const { return mRadius; }
    int32_t sampleRadius() const { return mSampleRadius; }
    GLShader* shader() const { return mShader.get(); }
    GLRenderDestination* passDestination() const { return mPassDestination.get(); }

private:
    void applyRadius(float value);

    std::unique_ptr<GLShader> mShader;
    std::unique_ptr<GLRenderDestination> mPassDestination;
    int32_t mSampleRadius = 4;
    float mSigma = 2.0f;
    float mRadius = 2.0f;
    bool mShaderDirty = true;
};

}  // namespace KYVideoEngine::Core
