#pragma once

#include <cstdint>
#include <memory>

#include "Render/GL/RenderPass.h"

namespace KYVideoEngine::Core {

class GLShader;

// Turns a texture by a multiple of 90 degrees into a result destination of its
// own (for videos whose frames are stored rotated). It binds the result itself
// and ends on framebuffer 0, so it runs outside any pushed destination.
class RotateRenderPass : public RenderPass {
public:
    // An angle in degrees, for the constructor that rounds it to quarter turns.
    enum class Degrees : int {};

    // For an odd number of quarter turns (negative ones too) the pass's width
    // is the given height and its height the given width. Counts other than
    // 1, 2 and 3 draw unturned.
    RotateRenderPass(int width, int height, int quarterTurns);
    // 46..135 degrees (after folding into 0..359) is 1 quarter turn, 136..225
    // is 2, 226..315 is 3, anything else 0.
    RotateRenderPass(int width, int height, Degrees degrees);
    ~RotateRenderPass() override;
    RotateRenderPass(const RotateRenderPass&) = delete;
    RotateRenderPass& operator=(const RotateRenderPass&) = delete;

    static int quarterTurnsForDegrees(int degrees);

    void draw(GLTexture input, const TimeUnit& time) override;
    void release() override;
    // Makes the result destination (unscaled size).
    void update(const TimeUnit& time) override;

    int quarterTurns() const { return mQuarterTurns; }
    // The rotated image; empty before the first render.
    GLTexture resultTexture() const;

private:
    void deleteGLObjects();

    int32_t mQuarterTurns = 0;
    uint32_t mVertexBuffer = 0;
    std::unique_ptr<GLShader> mShader;
    GLRenderDestination* mResult = nullptr;
};

}  // namespace KYVideoEngine::Core
