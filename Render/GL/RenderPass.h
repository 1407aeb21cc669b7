#pragma once

#include <rapidjson/fwd.h>

#include "Render/GL/GLBase.h"
#include "Render/GL/GLTexture.h"

namespace KYVideoEngine::Core {

class Config;
class GLRenderDestination;
class RenderPassOwner;
class TimeUnit;

// The base of everything that draws: layers, compositions, effects, layer
// styles and passes. A pass has a size (0 = its owner's), an owner (a layer
// in the render graph, seen here through RenderPassOwner) and, when it
// renders offscreen, a destination of its own made on its first render.
// render() runs one frame: update, bind and clear the own destination when
// offscreen, draw, unbind.
class RenderPass : public GLBase {
public:
    RenderPass(RenderPassOwner* owner, bool offscreen, int width, int height);
    // Copies the size, owner and offscreen flag; a copy never shares the
    // destination.
    RenderPass(const RenderPass& other);
    RenderPass& operator=(const RenderPass&) = delete;
    ~RenderPass() override;

    // Draws into the framebuffer bound at the call.
    virtual void draw(GLTexture input, const TimeUnit& time);
    virtual void setOwner(RenderPassOwner* owner);
    // The own destination; null until the first offscreen render.
    virtual GLRenderDestination* destination();
    // Runs once the render graph is loaded.
    virtual void setup();
    // Deletes the own destination; the next offscreen render makes a new one.
    virtual void release();
    // Per-frame state before drawing.
    virtual void update(const TimeUnit& time);
    // Reads the pass's JSON description; file names inside it are resolved
    // through the template configuration.
    virtual void load(const rapidjson::Value& description, Config* config);
    // Without an owner the own size, also when scaled; own size 0 asks the
    // owner; scaled sizes are at the preview scale of the owner's root.
    virtual int width(bool scaled) const;
    virtual int height(bool scaled) const;
    // Offscreen: the own destination's texture (empty while there is none);
    // otherwise the texture of the current render.
    virtual GLTexture outputTexture() const;
    virtual GLTexture inputTexture() const;
    virtual void render(GLTexture input, const TimeUnit& time);
    // Whether the output changes from frame to frame.
    virtual bool isAnimated() const;

    RenderPassOwner* owner() const { return mOwner; }
    bool isOffscreen() const { return mOffscreen; }
    // Neither makes nor deletes the destination.
    void setOffscreen(bool offscreen) { mOffscreen = offscreen; }
    // An existing destination keeps its size until release().
    // The same size is not written again: layers set it every frame while
    // the host may read it.
    void setWidth(int width) {
        if (mWidth != width) mWidth = width;
    }
    void setHeight(int height) {
        if (mHeight != height) mHeight = height;
    }
    // The size as set (0: the owner's).
    int ownWidth() const { return mWidth; }
    int ownHeight() const { return mHeight; }
    // The own destination as it is, without asking an override.
    GLRenderDestination* ownDestination() const { return mDestination; }

protected:
    // Replaces the own destination (deleting the previous one), for passes
    // that size their output themselves before the base's render binds it.
    void setDestination(GLRenderDestination* destination);
    // Whether render calls draw after update: a pass whose output has no
    // area this frame keeps its destination cleared instead.
    virtual bool drawsOutput() const { return true; }
    // Whether draw writes every pixel of the bound destination, opaque or
    // not and without blending, for this input: the clear before it would
    // be overwritten whole, and is left out.
    virtual bool drawCoversDestination(GLTexture /*input*/) const { return false; }

private:
    int scaledSize(int own, bool scaled) const;

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    RenderPassOwner* mOwner = nullptr;
    bool mOffscreen = false;
    GLTexture mInput;
    GLRenderDestination* mDestination = nullptr;
    bool mMissingTargetReported = false;
};

}  // namespace KYVideoEngine::Core
