/*
 * Sizes an effect's output texture and keeps the name-keyed tables through which effects are made
 * and copied. Registration fills a creator and a cloner under one match name; create() looks up
 * the creator and stores the matching cloner in the new effect, so that clone() need not depend on
 * the name later. On update(), the size comes from the effect itself or its layer, is scaled by
 * the render settings, then held within the driver's texture limit before the destination is
 * reused or replaced.
 */
#include "Render/Graph/RenderEffect.h"

#include <algorithm>

#include "Render/Core/Vec2i.h"
#include "Render/GL/GLLimits.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

RenderEffect::RenderEffect(RenderLayer* layer)
    : RenderPass(layer, true, 0, 0), mRoot(layer ? layer->rootManager() : nullptr), mOwnSize(false) {}

RenderEffect::RenderEffect(RenderManager* manager, bool offscreen)
    : RenderPass(manager, offscreen, 0, 0), mRoot(manager), mOwnSize(true) {}

// Carries mCloner over, so a copy can itself be cloned through the same class.
RenderEffect::RenderEffect(const RenderEffect& other)
    : RenderPass(other), mRoot(other.mRoot), mOwnSize(other.mOwnSize), mCloner(other.mCloner) {}

RenderEffect::~RenderEffect() = default;

void RenderEffect::update(const TimeUnit& /*time*/) {
    Vec2i size(width(false), height(false));
    if (!mOwnSize) {
        RenderLayer* layer = owner();
        size = layer ? layer->bounds().mSize : Vec2i();
    }
    const RenderSettings* settings = mRoot ? mRoot->renderSettings() : nullptr;
    const Vec2i scaled = settings ? settings->scaleSize(size) : size;
    // Judged before clamping, because an empty size is held at 1x1 and would otherwise look
    // drawable.
    mDrawsOutput = scaled.x() > 0 && scaled.y() > 0;
    if (mTextureLimit == 0) {
        // Kept once asked of a loaded table: the limit is the context's.
        OpenGLSuite* gl = readyOpenGLSuite();
        const int limit = glMaxTextureSize(gl);
        if (gl) mTextureLimit = limit;
    }
    // Without a known limit, the value given for a null table serves this update only, and the
    // next one asks again.
    const int limit = mTextureLimit > 0 ? mTextureLimit : glMaxTextureSize(nullptr);
    const Vec2i held = heldOutputSize(scaled, limit);
    const bool tooLarge = scaled.x() > limit || scaled.y() > limit;
    // Warns on the change to too large, not on every update while it stays so.
    if (tooLarge && !mSizeHeld) {
        logWarn(
            "(%s output size:[%d, %d], Held size:[%d, %d]).The output can not exceed the largest "
            "texture of the driver, %d.",
            matchName().c_str(), scaled.x(), scaled.y(), held.x(), held.y(), limit);
    }
    mSizeHeld = tooLarge;
    GLRenderDestination* output = destination();
    // A destination of the held size is kept, so a steady size allocates nothing.
    if (output && (output->width() != held.x() || output->height() != held.y())) {
        setDestination(nullptr);
        output = nullptr;
    }
    if (!output) setDestination(new GLRenderDestination(held.x(), held.y(), -1, true, -1));
}

// Clamps each axis on its own, so proportions may change: 5000x0 with limit 4096 gives 4096x1.
// Raising the limit to at least 1 keeps std::clamp's bounds in order.
Vec2i RenderEffect::heldOutputSize(const Vec2i& scaled, int limit) {
    const int most = std::max(limit, 1);
    return Vec2i(std::clamp(scaled.x(), 1, most), std::clamp(scaled.y(), 1, most));
}

bool RenderEffect::expandBounds(LayerBounds& /*bounds*/, int64_t /*frame*/) {
    return false;
}

bool RenderEffect::isApplicable() const {
    return true;
}

void RenderEffect::collectSourceFrames(const TimeUnit& /*time*/, FrameRequestMap& /*requests*/) {}

std::map<std::string, RenderEffect::EffectCreator>& RenderEffect::createMap() {
    // Built on first use, so registrars of any translation unit may run in
    // any order during static initialisation.
    static std::map<std::string, EffectCreator> map;
    return map;
}

std::map<std::string, RenderEffect::EffectCloner>& RenderEffect::cloneMap() {
    static std::map<std::string, EffectCloner> map;
    return map;
}

void RenderEffect::registerEffect(std::string matchName, EffectCreator creator, EffectCloner cloner) {
    createMap()[matchName] = creator;
    // The name is moved only in this second insertion, since the first still needs it. Registering
    // a name again replaces both entries.
    cloneMap()[std::move(matchName)] = cloner;
}

RenderEffect* RenderEffect::create(const std::string& matchName, RenderLayer* layer) {
    const auto& map = createMap();
    const auto it = map.find(matchName);
    // An unknown name or an empty creator gives null, which callers must expect.
    if (it == map.end() || !it->second) return nullptr;
    RenderEffect* made = it->second(layer);
    // Copied later through the class it was made as, whatever name a
    // definition it loads gives it.
    const auto& cloners = cloneMap();
    if (const auto cloner = cloners.find(matchName); made && cloner != cloners.end())
        made->mCloner = cloner->second;
    return made;
}

RenderLayer* RenderEffect::owner() const {
    return static_cast<RenderLayer*>(RenderPass::owner());
}

// Looks up the current match name only when no cloner was stored, and returns null if that finds
// none.
RenderEffect* RenderEffect::clone(RenderLayer* newOwner) {
    if (mCloner) return mCloner(this, newOwner);
    const auto& map = cloneMap();
    const auto it = map.find(matchName());
    return it == map.end() || !it->second ? nullptr : it->second(this, newOwner);
}

}  // namespace KYVideoEngine::Core
