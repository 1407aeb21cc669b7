/*
 * Chains up to three passes by handing the texture each one produced to the next as its source,
 * the last one drawing into the target that was bound when draw was called. The destinations are
 * settled before anything is drawn, and which of them exist decides where the thinning lands.
 */
#include "Render/Effects/KeyEdgePasses.h"

#include <algorithm>

#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/KeyEdgeFeather.h"
#include "Render/Effects/KeyEdgeThinPass.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

// Thinning below a tenth of a pixel is left out.
constexpr double kThinThreshold = 0.1;

// Keeps the destination when needed and of the size, makes it when needed
// and missing, deletes it otherwise.
void keep(std::unique_ptr<GLRenderDestination>& destination, bool needed, const Vec2i& size) {
    // Dropping comes first, so a destination of the wrong size is replaced by the next line within
    // the same call.
    if (destination && (!needed || destination->width() != size.x() || destination->height() != size.y()))
        destination.reset();
    if (needed && !destination) destination = std::make_unique<GLRenderDestination>(size.x(), size.y());
}

}  // namespace

KeyEdgePasses::KeyEdgePasses() = default;

KeyEdgePasses::~KeyEdgePasses() = default;

void KeyEdgePasses::draw(RenderLayer* owner, const Vec2i& size, float thin, float feather,
                         const EffectQuad& quad, const std::function<void()>& keyPass) {
    GLFrameBufferManager* frameBuffers = owner ? owner->frameBufferManager() : nullptr;
    // The float 0.1f widens to about 0.1000000015, so a width of exactly 0.1f still counts as
    // thinning.
    const bool thinning = static_cast<double>(thin) >= kThinThreshold;
    const bool feathering = feather > 0.0f;
    const bool edges = (thinning || feathering) && frameBuffers && size.x() > 0 && size.y() > 0;
    keep(mKeyDestination, edges, size);
    keep(mThinDestination, edges && thinning && feathering, size);
    // Cleared before any return, so a pass that is skipped reports 0 rather than the previous
    // frame's width.
    mDrawnThin = 0.0f;
    mDrawnFeather = 0.0f;
    if (!edges) {
        keyPass();
        return;
    }
    frameBuffers->push(mKeyDestination.get());
    keyPass();
    frameBuffers->pop(false);
    const uint32_t buffer = quad.buffer();
    // Both edge passes refuse a buffer of 0, so there is nothing more to draw.
    if (buffer == 0) return;
    uint32_t source = mKeyDestination->texture(false).id();
    if (thinning) {
        if (!mThinPass) mThinPass = std::make_unique<KeyEdgeThinPass>();
        // Without feathering mThinDestination is null, which makes the thin pass draw straight
        // into the bound target.
        mThinPass->draw(buffer, size.x(), size.y(), thin, source, mThinDestination.get(), frameBuffers);
        mDrawnThin = thin;
        if (!feathering) return;
        source = mThinDestination->texture(false).id();
    }
    if (!mFeather) mFeather = std::make_unique<KeyEdgeFeather>();
    // setRadius rounds, so a feather of 0.3 would become 0; held to 1 it still blurs.
    mDrawnFeather = std::max(feather, 1.0f);
    mFeather->setRadius(mDrawnFeather);
    mFeather->draw(buffer, size.x(), size.y(), source, frameBuffers);
}

void KeyEdgePasses::release() {
    mKeyDestination.reset();
    mThinDestination.reset();
    if (mFeather) mFeather->release();
}

}  // namespace KYVideoEngine::Core
