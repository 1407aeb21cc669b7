#pragma once

#include <cstdint>
#include <map>
#include <string>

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
// the cloner registered under the copy's match name.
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

    // Sizes the output destination; it is made again only when that size
    // changes. Effects that override update call it first.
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

    RenderManager* rootManager() const { return mRoot; }
    // The layer the effect belongs to, or null.
    RenderLayer* owner() const;
    bool hasOwnSize() const { return mOwnSize; }

    // A second registration under a name replaces both functions.
    static void registerEffect(std::string matchName, EffectCreator creator, EffectCloner cloner);
    // The registered creator's effect for the layer; null for a name that is
    // not registered (names match exactly, case included).
    static RenderEffect* create(const std::string& matchName, RenderLayer* layer);
    // A copy for newOwner made by the cloner registered under matchName();
    // null when that name is not registered.
    RenderEffect* clone(RenderLayer* newOwner);

    static std::map<std::string, EffectCreator>& createMap();
    static std::map<std::string, EffectCloner>& cloneMap();

private:
    RenderManager* mRoot = nullptr;
    bool mOwnSize = false;
};

}  // namespace KYVideoEngine::Core
