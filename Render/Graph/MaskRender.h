#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <vector>

#include "Render/GL/RenderPass.h"

namespace KYVideoEngine::Core {

class Brush;
class Config;
class DrawableShape;
class RenderLayer;
class Shape;
class StencilBuffer;

// Clips a layer's picture to a vector shape that can change every frame: one
// shape per composition frame from the first frame on (the first shape
// before it, the last one after the list), painted with the layer's texture
// through a stencil attachment into the mask's own destination at the
// owner's scaled size. An adjustment layer's mask is owned by the
// composition, so it is comp-sized; the layer that made it deletes it.
class MaskRender : public RenderPass {
public:
    explicit MaskRender(RenderLayer* owner);
    // Shapes, first frame and the enabled switch copied; no stencil buffer,
    // no lent stencil and a drawable shape with default settings.
    MaskRender(const MaskRender& other);
    MaskRender& operator=(const MaskRender&) = delete;
    ~MaskRender() override;

    // Paints the input through the frame's shape into the bound own
    // destination.
    void draw(GLTexture input, const TimeUnit& time) override;
    // The drawable shape follows.
    void setOwner(RenderPassOwner* owner) override;
    // The layer masked (or the composition of an adjustment layer), or null.
    RenderLayer* owner() const;
    void setup() override;
    // Deletes the own stencil buffer and the destination.
    void release() override;
    // Makes what is missing, sizes the stencil buffer to the scaled size
    // and picks the shape of the time's frame.
    void update(const TimeUnit& time) override;
    // An array of shapes (the first frame becomes 0), or the name of a data
    // file holding {"index": first frame, "data": [shapes]}. Appends.
    void load(const rapidjson::Value& value, Config* config) override;

    // Replaces the shapes: adopted with take, else cloned. First frame 0.
    void setPaths(const std::vector<Shape*>& paths, bool take);
    const std::vector<Shape*>& paths() const { return mPaths; }
    int32_t firstFrame() const { return mFirstFrame; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    // Paints outside the shape instead of inside.
    void setInverted(bool inverted);
    bool isInverted() const;
    DrawableShape* shape() const { return mShape; }
    StencilBuffer* stencilBuffer() const { return mStencil; }
    // A stencil renderbuffer lent by the composition, used instead of an own
    // one while the name is 0 or more.
    void setExternalStencil(int name) { mLentStencil = name; }
    void clearExternalStencil() { mLentStencil = -1; }
    int lentStencil() const { return mLentStencil; }

private:
    void makeMissingParts();
    void appendShapes(const rapidjson::Value& shapes);
    void sizeStencil();
    void deletePaths();

    Brush* mFillBrush = nullptr;
    StencilBuffer* mStencil = nullptr;
    DrawableShape* mShape = nullptr;
    int32_t mFirstFrame = 0;
    std::vector<Shape*> mPaths;
    bool mEnabled = true;
    int32_t mLentStencil = -1;
};

}  // namespace KYVideoEngine::Core
