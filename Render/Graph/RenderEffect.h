#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Render/Core/Vec2i.h"
#include "Render/GL/RenderPass.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {

struct LayerBounds;
class RenderLayer;
class RenderManager;

// The base of every image effect: a pass that renders a layer's picture (or
// the previous effect's output) into a destination of its own, sized from
// the layer's content box at the preview scale. Effects are made by match
// name through a process-wide registry that static registrars fill while the
// library loads (RenderEffectRegistrar), and copied for another layer through
// the cloner of the class it was made as.
class RenderEffect : public RenderPass {
public:
    using EffectCreator = RenderEffect* (*)(RenderLayer* layer);
    using EffectCloner = RenderEffect* (*)(RenderEffect* source, RenderLayer* newOwner);

    // An effect of the layer: offscreen, sized from the layer's content box.
    explicit RenderEffect(RenderLayer* layer);
    // An effect that belongs to another object of the graph (the blur of a
    // drop shadow, say): sized from its own width and height, which default
    // to the root composition's.
    RenderEffect(RenderManager* manager, bool offscreen);
    RenderEffect(const RenderEffect& other);
    ~RenderEffect() override;

    // Sizes the output destination: the owner's content box (or the own
    // size) at the preview scale, made again only when that size changes.
    // Effects that override update call it once their bounds are set. The
    // destination is at least 1 by 1 and at most the driver's largest
    // texture on each side (held with one warning until the size fits
    // again); a box without area leaves the output cleared, undrawn.
    void update(const TimeUnit& time) override;

    // The registry name of the effect's class.
    virtual std::string matchName() const = 0;
    // Whether the effect enlarged the content box at that frame; the base
    // leaves it alone.
    virtual bool expandBounds(LayerBounds& bounds, int64_t frame);
    // Whether the layer's chain runs the effect.
    virtual bool isApplicable() const;
    // The source frames the effect reads from other layers at that time.
    virtual void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests);
    // Whether the effect reads an input whose rows run from the top as it
    // reads one from the bottom (it samples through the texture's flip).
    // The base cannot tell: an adjustment layer's effects are given the
    // composition's own textures unless every first one says so.
    virtual bool readsFlippedInput() const { return false; }
    // Draws the output straight into the bound target, whose viewport is
    // the output's size, as the composite of an adjustment layer at full
    // strength lays it over a picture (every pixel written; a transparent
    // one as transparent black). False, drawing nothing, when the effect
    // cannot: the base never does.
    virtual bool drawIntoTarget(GLTexture /*input*/, const TimeUnit& /*time*/) { return false; }

    RenderManager* rootManager() const { return mRoot; }
    // The layer the effect belongs to, or null.
    RenderLayer* owner() const;
    bool hasOwnSize() const { return mOwnSize; }

    // A second registration under a name replaces both functions.
    static void registerEffect(std::string matchName, EffectCreator creator, EffectCloner cloner);
    // The registered creator's effect for the layer; null for a name that is
    // not registered (names match exactly, case included).
    static RenderEffect* create(const std::string& matchName, RenderLayer* layer);
    // A copy for newOwner: made by the cloner of the name the effect was
    // created by (a copy keeps it), or, for an effect made otherwise, by the
    // one registered under matchName(); null when that name is not
    // registered or its class is not the effect's.
    RenderEffect* clone(RenderLayer* newOwner);

    static std::map<std::string, EffectCreator>& createMap();
    static std::map<std::string, EffectCloner>& cloneMap();

    // The destination size for a scaled output size: each side held to
    // 1 .. limit.
    static Vec2i heldOutputSize(const Vec2i& scaled, int limit);

protected:
    // False while the scaled output has a side of 0 or less.
    bool drawsOutput() const override { return mDrawsOutput; }

private:
    RenderManager* mRoot = nullptr;
    bool mOwnSize = false;
    bool mDrawsOutput = true;
    // Set while the output is held to the largest texture, so the warning
    // comes once per stretch of frames that need it.
    bool mSizeHeld = false;
    // The driver's largest texture side, asked once (0 until then).
    int mTextureLimit = 0;
    // The cloner of the class the registry made the effect as.
    EffectCloner mCloner = nullptr;
};

}  // namespace KYVideoEngine::Core
