/*
 * Draws a layer's drop shadow in two blends, from a track of per-frame records. load fills the
 * track, update picks the frame's record and keeps the offset in step with it, and draw blurs the
 * layer's result, blends it shifted into a temporary picture and lays the chain so far over that.
 * makePasses runs in both constructors and at every update, so the passes follow the owner, its
 * root and its composition's size. The blur has to hold one radius per track record, in track
 * order.
 */
#include "Render/Graph/DropShadowLayerStyle.h"

#include <rapidjson/document.h>

#include <cmath>

#include "Render/Core/JsonReader.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec2.h"
#include "Render/GL/AEBlendPass.h"
#include "Render/GL/AEBlendPass2.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerStyleRecords.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayerStyleRegistrar.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Graph/SilhouetteBlur.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {
namespace {

const RenderLayerStyleRegistrar<DropShadowLayerStyle> kRegistrar(DropShadowLayerStyle::kMatchName);

// A record of eight elements: an integer, then seven numbers.
bool readRecord(const rapidjson::Value& record, DropShadowLayerStyle::Data& out) {
    // The length is tested before any element is indexed. A longer record passes.
    if (record.Size() < 8 || !record[0].IsInt()) return false;
    for (rapidjson::SizeType i = 1; i <= 7; ++i) {
        if (!isJsonFloat(record[i])) return false;
    }
    // Nothing is written to out until the whole record has been checked, so a refused one leaves
    // it as it was.
    readLayerStyleBlendAndColor(record, "DropShadowLayerStyle", out.mBlendMode, out.mColor);
    out.mAngle = record[5].GetFloat();
    out.mDistance = record[6].GetFloat();
    out.mBlurRadius = record[7].GetFloat();
    return true;
}

}  // namespace

DropShadowLayerStyle::DropShadowLayerStyle(RenderAVLayer* layer) : RenderLayerStyle(layer, kOrder) {
    makePasses();
}

// The offset is computed afresh for this style's owner instead of copied, and makePasses gives the
// new blur every radius of the copied track.
DropShadowLayerStyle::DropShadowLayerStyle(const DropShadowLayerStyle& other)
    : RenderLayerStyle(other), mTrack(other.mTrack) {
    if (other.mOffsetValid) computeOffset();
    makePasses();
}

// Defined here because the header only forward-declares the pass types, and unique_ptr needs them
// complete to delete them.
DropShadowLayerStyle::~DropShadowLayerStyle() = default;

void DropShadowLayerStyle::makePasses() {
    RenderLayer* layer = owner();
    RenderManager* root = layer ? layer->rootManager() : nullptr;
    // A copy moved to a layer of another root blurs in that root.
    if (mBlur && mBlur->rootManager() != root) mBlur.reset();
    // Without a root there is no blur yet. Once one is made it takes the radii of all records
    // loaded so far.
    if (!mBlur && root) {
        mBlur.reset(SilhouetteBlur::create(root));
        for (const Data& record : mTrack.records()) mBlur->appendRadius(record.mBlurRadius);
    }
    if (RenderComp* comp = mBlur && layer ? layer->parentComp() : nullptr) {
        mBlur->setWidth(comp->width(false));
        mBlur->setHeight(comp->height(false));
    }
    if (!mBlendPass) mBlendPass = std::make_unique<AEBlendPass>(layer);
    if (!mBlend2Pass) mBlend2Pass = std::make_unique<AEBlendPass2>(layer);
    // A copy's passes follow it to its new layer.
    if (mBlendPass->owner() != layer) mBlendPass->setOwner(layer);
    if (mBlend2Pass->owner() != layer) mBlend2Pass->setOwner(layer);
}

void DropShadowLayerStyle::load(const rapidjson::Value& value, Config* config) {
    // load appends, so only the records from this index on are new: with 3 before and 5 after,
    // radii 3 and 4 are added.
    const size_t before = mTrack.records().size();
    mTrack.load(value, config, readRecord,
                "DropShadowLayerStyle: a \"data\" record is not [int, 7 numbers], skipped");
    // No radius is lost here: makePasses hands over the whole track when it creates the blur.
    if (!mBlur) return;
    const std::vector<Data>& records = mTrack.records();
    for (size_t i = before; i < records.size(); ++i) mBlur->appendRadius(records[i].mBlurRadius);
}

// Turns the current angle and distance into a translation, with the distance scaled by the root's
// render settings if there is a root. At scale 1, angle 90 and distance 10 become 270 degrees and
// a shift of about (0, -10).
void DropShadowLayerStyle::computeOffset() {
    RenderLayer* layer = owner();
    RenderManager* root = layer ? layer->rootManager() : nullptr;
    const Data& current = mTrack.current();
    const float distance = root ? root->renderSettings()->scaleFloat(current.mDistance) : current.mDistance;
    // The shadow falls away from the light.
    const float angle = degToRad(current.mAngle + 180.0f);
    mOffset.makeTranslation(std::cos(angle) * distance, std::sin(angle) * distance);
    mOffsetValid = true;
    ++mOffsetComputations;
}

void DropShadowLayerStyle::update(const TimeUnit& time) {
    RenderPass::update(time);
    makePasses();
    // Taken by value, because pick can change what current() refers to.
    const Data before = mTrack.current();
    if (!mTrack.pick(time.frame())) return;
    const Data& current = mTrack.current();
    if (mOffsetValid && current.mAngle == before.mAngle && current.mDistance == before.mDistance) return;
    computeOffset();
}

void DropShadowLayerStyle::draw(GLTexture input, const TimeUnit& time) {
    RenderLayer* layer = owner();
    RenderComp* comp = layer ? layer->parentComp() : nullptr;
    GLFrameBufferManager* frameBuffers = layer ? layer->frameBufferManager() : nullptr;
    OpenGLSuite* gl = readyOpenGLSuite();
    // Every early exit comes before the temporary destination is acquired, so none has to release
    // it or pop a frame buffer.
    if (!comp || !frameBuffers || !gl || !mBlur || !mBlendPass || !mBlend2Pass) return;
    const Data& current = mTrack.current();
    GLRenderDestination* shadowed = comp->acquireTempDestination();
    // The layer's own composite, blurred in the shadow colour.
    mBlur->setColor(current.mColor);
    mBlur->render(layerResultTexture(), time);
    // The shadow, moved, over the picture below.
    frameBuffers->push(shadowed);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    mBlend2Pass->setAlpha(current.mColor.a(), true);
    mBlend2Pass->setSize(Vec2(static_cast<float>(comp->width(true)), static_cast<float>(comp->height(true))));
    mBlend2Pass->setTransform(mOffset);
    mBlend2Pass->setProjection(comp->projection());
    mBlend2Pass->setPreviousTexture(previousTexture());
    mBlend2Pass->setBlendMode(current.mBlendMode);
    mBlend2Pass->render(mBlur->outputTexture(), time);
    // Popped before the second blend, so that it lands in the target that was bound when draw was
    // called.
    frameBuffers->pop(false);
    // The chain so far over the shadowed picture, into the chain's target.
    mBlendPass->setBlendMode(0);
    mBlendPass->setPreviousTexture(shadowed->texture(false));
    mBlendPass->render(input, time);
    // Released last, since the blend above still samples its texture.
    comp->releaseTempDestination(shadowed);
}

// The pass objects themselves stay, along with the track and the offset, so makePasses has nothing
// to recreate afterwards.
void DropShadowLayerStyle::release() {
    RenderPass::release();
    if (mBlur) mBlur->release();
    if (mBlendPass) mBlendPass->release();
    if (mBlend2Pass) mBlend2Pass->release();
}

}  // namespace KYVideoEngine::Core
