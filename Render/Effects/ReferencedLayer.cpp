/*
 * Chooses the texture that stands for another layer inside an effect, and keeps layers that refer
 * to each other from recursing without end. Calls that enter a layer first look for it on a
 * per-thread stack, then push it until they return, so a nested visit to it is refused.
 */
#include "Render/Effects/ReferencedLayer.h"

#include <algorithm>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"

namespace KYVideoEngine::Core {
namespace {

// The referenced layers this thread is bringing to a time, innermost last.
std::vector<const RenderLayer*>& updatingLayers() {
    // One list per thread needs no lock, and a visit on another thread does not count as re-entry.
    thread_local std::vector<const RenderLayer*> layers;
    return layers;
}

// Popping in the destructor keeps the stack matched on every way out; a copy would pop twice,
// hence none is allowed.
class UpdateScope {
public:
    explicit UpdateScope(const RenderLayer* layer) { updatingLayers().push_back(layer); }
    ~UpdateScope() { updatingLayers().pop_back(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
};

}  // namespace

bool ReferencedLayer::isUpdating(const RenderLayer* layer) {
    const auto& layers = updatingLayers();
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

bool ReferencedLayer::update(RenderLayer* layer, const RenderLayer* owner, const TimeUnit& time) {
    // Say A's effect shows B and B's shows A. Drawing A pushes B, whose update pushes A; when A
    // then asks for B again, B is found on the stack and the chain ends there.
    if (!layer || layer == owner || isUpdating(layer)) return false;
    const UpdateScope scope(layer);
    layer->update(time);
    return true;
}

bool ReferencedLayer::isAnimated(const RenderLayer* layer, const RenderLayer* owner) {
    if (!layer || layer == owner || isUpdating(layer)) return false;
    const UpdateScope scope(layer);
    return layer->isAnimated();
}

void ReferencedLayer::collectSourceFrames(RenderLayer* layer, const RenderLayer* owner, const TimeUnit& time,
                                          FrameRequestMap& requests) {
    if (!layer || layer == owner || isUpdating(layer) || !layer->isActiveAt(time)) return;
    if (!(layer->flags() & RenderLayer::kFlagAudioVideo)) return;
    auto* av = dynamic_cast<RenderAVLayer*>(layer);
    if (!av) return;
    const UpdateScope scope(layer);
    av->collectSourceFrames(time, requests);
}

GLTexture ReferencedLayer::blankTexture(RenderLayer* owner) {
    RenderManager* root = owner ? owner->rootManager() : nullptr;
    return root ? root->blankTexture() : GLTexture();
}

GLTexture ReferencedLayer::picture(RenderLayer* layer, RenderLayer* owner, GLTexture input,
                                   const TimeUnit& time) {
    return pictureOf(layer, owner, input, time, true);
}

GLTexture ReferencedLayer::sourcePicture(RenderLayer* layer, RenderLayer* owner, GLTexture input,
                                         const TimeUnit& time) {
    return pictureOf(layer, owner, input, time, false);
}

GLTexture ReferencedLayer::pictureOf(RenderLayer* layer, RenderLayer* owner, GLTexture input,
                                     const TimeUnit& time, bool withMask) {
    // Tested before the owner case, so an inactive owner is blank as well.
    if (!layer || !layer->isActiveAt(time)) return blankTexture(owner);
    if (layer == owner) {
        if (owner->isAdjustment()) return input;
        auto* av = dynamic_cast<RenderAVLayer*>(owner);
        return av ? av->sourceTexture() : input;
    }
    // The owner was dealt with above, so false here means that this thread is already visiting the
    // layer.
    if (!update(layer, owner, time)) return blankTexture(owner);
    // The textures are read only after the update, which brings the layer to the requested time.
    if (withMask) return layer->inputTexture();
    auto* av = dynamic_cast<RenderAVLayer*>(layer);
    return av ? av->sourceTexture() : blankTexture(owner);
}

}  // namespace KYVideoEngine::Core
