/*
 * Shows a file, solid, text or nested composition as a layer, with its mask, blend and matte modes
 * and layer styles. Loading stores the source's key, setup() attaches the source found under it,
 * and source() looks it up again when key and pointer disagree. The picture runs from the source
 * through an active mask to inputTexture(), on which outputTexture() falls back. The geometry
 * methods carry the layer's rectangle through the world matrix and camera to find corners, hits,
 * bounds and depths.
 */
#include "Render/Graph/RenderAVLayer.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include "Render/Core/Affine.h"
#include "Render/GL/AEBlendPass.h"
#include "Render/GL/AEBlendPass2.h"
#include "Render/Graph/CompositeRenderPass.h"
#include "Render/Graph/JsonAssetFile.h"
#include "Render/Graph/MaskRender.h"
#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderLayerStyle.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// A composition keeps the layer that last showed it as its host; a layer
// that stops showing it, or goes, must not stay behind there.
void stopHosting(AVSource* source, const RenderLayer* layer) {
    // The host is cleared just when it is this layer, so a composition that another layer has
    // since begun to show keeps its newer host.
    RenderComp* comp = source ? source->comp() : nullptr;
    if (comp && comp->hostLayer() == layer) comp->setHostLayer(nullptr);
}

}  // namespace

RenderAVLayer::RenderAVLayer(RenderComp* parent)
    : RenderLayer(parent, kFlagAudioVideo, false),
      mCompositePass(new CompositeRenderPass(this, 0, 0, 0, 0, false)) {}

RenderAVLayer::RenderAVLayer(const RenderAVLayer& other) : RenderAVLayer(other, false) {}

RenderAVLayer::RenderAVLayer(const RenderAVLayer& other, bool shareSource) : RenderLayer(other) {
    copyFrom(other, shareSource);
}

void RenderAVLayer::copyFrom(const RenderAVLayer& other, bool shareSource) {
    mBlendMode = other.mBlendMode;
    mMatteMode = other.mMatteMode;
    mCompositePass = new CompositeRenderPass(this, mBlendMode, mMatteMode, 0, 0, false);
    if (!other.mSourceKey.empty()) {
        if (shareSource) {
            setSourceKey(other.mSourceKey, true);
        } else if (RenderManager* manager = rootManager()) {
            const std::string key = manager->copySource(other.mSourceKey);
            if (!key.empty()) setSource(manager->findSource(key));
        }
    }
    if (other.mMask) {
        mMask = new MaskRender(*other.mMask);
        // The copied mask still has the other mask's owner, and its size would follow that one. An
        // adjustment layer's copy goes to the parent composition, as in makeMask().
        mMask->setOwner(isAdjustment() && parentComp() ? static_cast<RenderLayer*>(parentComp()) : this);
    }
    for (RenderLayerStyle* style : other.mLayerStyles) {
        if (RenderLayerStyle* copy = style->clone(this)) mLayerStyles.push_back(copy);
    }
}

RenderAVLayer::~RenderAVLayer() {
    clearSource();
    delete mCompositePass;
    delete mMask;
    delete mPreCompositePass;
    delete mStyleBlendPass;
    delete mStyleCopyPass;
    for (RenderLayerStyle* style : mLayerStyles) delete style;
}

// ---- source ----

void RenderAVLayer::setSourceKey(const std::string& key, bool resolveNow) {
    mSourceKey = key;
    if (!resolveNow) return;
    RenderManager* manager = rootManager();
    setSource(manager ? manager->findSource(key) : nullptr);
}

// Attaches the layer to a source, or detaches it for null, and takes over the source's key, size
// and type flags. Null also empties the key, so source() finds nothing until a new key is set.
void RenderAVLayer::setSource(AVSource* source) {
    int32_t bits = kFlagAudioVideo;
    markDirty();
    // The old registration ends before addUser() makes the new one, which keeps the two calls
    // paired even when the same source is set again. Its hosting is left alone in that case.
    if (mSource) mSource->removeUser(this);
    if (mSource != source) stopHosting(mSource, this);
    mSource = source;
    if (!source) {
        mSourceKey.clear();
        setFlags(bits, true);
        return;
    }
    mSourceKey = source->key();
    const int w = source->width(false);
    const int h = source->height(false);
    setWidth(w);
    setHeight(h);
    bounds().setBaseSize(Vec2i(w, h));
    source->addUser(this);
    switch (source->sourceType()) {
        case AVSource::kTypeFile:
            if (source->mediaType() == AVSource::kMediaImage) bits |= kFlagImageSource;
            if (source->mediaType() == AVSource::kMediaVideo) bits |= kFlagVideoSource;
            if (source->mediaType() == AVSource::kMediaImageSequence) bits |= kFlagImageSequenceSource;
            break;
        case AVSource::kTypeComp:
            bits |= kFlagCompSource;
            break;
        case AVSource::kTypeSolid:
            bits |= kFlagSolidSource;
            break;
        case AVSource::kTypeProvider:
            bits |= kFlagVideoSource;
            break;
        case AVSource::kTypeText:
            bits |= kFlagTextSource;
            break;
        default:
            break;
    }
    RenderComp* inner = source->comp();
    if (source->sourceType() == AVSource::kTypeComp && isCollapsed() && inner && parentComp()) {
        // A collapsed composition is drawn inline: at its host's size, with
        // every inner layer following the host layer's transform.
        inner->setSize(parentComp()->width(false), parentComp()->height(false));
        for (RenderLayer* layer : inner->layers()) layer->setLink(parentComp()->name(), uuid());
    }
    // A length the layer already has wins; the source's duration just fills in a zero one.
    if (duration().isZero()) setDuration(source->duration());
    setFlags(bits, true);
}

void RenderAVLayer::clearSource() {
    stopHosting(mSource, this);
    if (mSource) mSource->removeUser(this);
    mSource = nullptr;
    mSourceKey.clear();
}

// For a source that is itself going away: removeUser() is not called on it, and the key stays, so
// source() can later find one registered under the same key.
void RenderAVLayer::forgetSource() {
    // The source goes, its composition may stay registered.
    stopHosting(mSource, this);
    mSource = nullptr;
}

AVSource* RenderAVLayer::source() {
    // The cached pointer holds while its key matches. A fresh lookup replaces the pointer alone;
    // it does not register this layer as a user or refresh size and flags, as setSource() does.
    if (mSource && mSource->key() == mSourceKey) return mSource;
    RenderManager* manager = rootManager();
    mSource = manager && !mSourceKey.empty() ? manager->findSource(mSourceKey) : nullptr;
    return mSource;
}

GLTexture RenderAVLayer::sourceTexture() const {
    return mSource ? mSource->texture() : RenderPass::inputTexture();
}

// ---- slots ----

void RenderAVLayer::setup() {
    RenderManager* manager = rootManager();
    // The layer must be able to reach its manager by now. When the key is not found, setSource()
    // gets null and empties it, leaving later source() calls nothing to look for.
    setSource(manager && !mSourceKey.empty() ? manager->findSource(mSourceKey) : nullptr);
    mCompositePass->setup();
    if (mMask) mMask->setup();
    RenderLayer::setup();
}

void RenderAVLayer::load(const rapidjson::Value& value, Config* config) {
    if (!value.IsObject()) return;
    if (const auto* v = jsonMember(value, "source"); v && v->IsString()) setSourceKey(v->GetString(), false);
    if (const auto* v = jsonMember(value, "blend"); v && v->IsInt()) setBlendMode(v->GetInt());
    if (const auto* v = jsonMember(value, "matte"); v && v->IsInt()) setMatteMode(v->GetInt());
    if (const auto* v = jsonMember(value, "mask"); v && ((v->IsArray() && !v->Empty()) || v->IsString())) {
        if (!mMask) mMask = makeMask();
        mMask->load(*v, config);
    }
    if (const auto* v = jsonMember(value, "layerStyles"); v && v->IsArray()) loadLayerStyles(*v, config);
    RenderLayer::load(value, config);
}

void RenderAVLayer::loadLayerStyles(const rapidjson::Value& styles, Config* config) {
    // Sorted by order key; a second style of a key is dropped.
    std::map<uint32_t, RenderLayerStyle*> byOrder;
    for (const auto& element : styles.GetArray()) {
        if (!element.IsObject()) continue;
        const auto* nameValue = jsonMember(element, "name");
        const std::string name = nameValue && nameValue->IsString() ? nameValue->GetString() : "";
        RenderLayerStyle* style = RenderLayerStyle::create(name, this);
        if (!style) {
            logWarn("Can not find layer style named %s", name.c_str());
            continue;
        }
        style->load(element, config);
        // The first style of an order wins; a later one was not stored, so it is deleted here. The
        // unsigned key sorts negative orders last: -1 becomes 4294967295.
        if (!byOrder.emplace(static_cast<uint32_t>(style->order()), style).second) delete style;
    }
    for (const auto& entry : byOrder) mLayerStyles.push_back(entry.second);
}

GLTexture RenderAVLayer::outputTexture() const {
    const GLTexture output = RenderLayer::outputTexture();
    return output.id() != 0 ? output : inputTexture();
}

GLTexture RenderAVLayer::inputTexture() const {
    return hasActiveMask() ? mMask->outputTexture() : sourceTexture();
}

bool RenderAVLayer::isAnimated() const {
    if (RenderLayer::isAnimated()) return true;
    AVSource* src = const_cast<RenderAVLayer*>(this)->source();
    return src && src->isAnimated();
}

bool RenderAVLayer::isRenderable() const {
    if (!RenderLayer::isRenderable()) return false;
    AVSource* src = const_cast<RenderAVLayer*>(this)->source();
    // An adjustment layer needs no source of its own, but without an applicable effect it has
    // nothing to contribute.
    return (src && src->isValid()) || (isAdjustment() && applicableEffectCount() > 0);
}

void RenderAVLayer::setParentComp(RenderComp* comp) {
    RenderLayer::setParentComp(comp);
}

void RenderAVLayer::setMaskInverted(bool inverted) {
    if (mMask) mMask->setInverted(inverted);
}

void RenderAVLayer::setMaskTransform(const Affine& transform) {
    if (mMask && mMask->shape()) mMask->shape()->setTransform(transform);
}

bool RenderAVLayer::needsOffscreen() const {
    if (!mLayerStyles.empty() || isAdjustment()) return true;
    // A collapsed composition's inner layers are otherwise drawn straight into the parent, yet a
    // mask or effect needs them joined in one picture first.
    return isCollapsed() && (flags() & kFlagCompSource) && (hasActiveMask() || applicableEffectCount() > 0);
}

// Tells whether drawing the layer would give its input picture unchanged. Any setting that alters
// pixels must be ruled out here: a wrong true changes the picture, a wrong false merely loses the
// shortcut.
bool RenderAVLayer::showsInputAsIs() {
    RenderComp* comp = parentComp();
    if (!comp || is3D() || isAdjustment() || needsOffscreen() || !mLayerStyles.empty()) return false;
    // A collapsed composition is drawn inline, from its own layers.
    if ((flags() & kFlagCompSource) && isCollapsed()) return false;
    if (applicableEffectCount() != 0 || hasActiveMask() || mMatteMode != 0 || mBlendMode != 0) return false;
    // The negated comparison also refuses a NaN opacity, which opacity() < 1.0f would let through.
    if (useGLBlending() || !(opacity() >= 1.0f)) return false;
    // Bilinear reading at the texel centres gives the texels themselves;
    // the wider filters would soften the picture.
    RenderManager* root = rootManager();
    if (resampleMode() > 1 && (!root || root->resamplingEnabled())) return false;
    if (width(true) != comp->width(true) || height(true) != comp->height(true)) return false;
    // The composite pass places the quad through the world matrix alone: it
    // covers the composition exactly when that is the identity.
    const Mat4 placed = worldMatrix(true);
    constexpr float kLinear = 1e-6f;
    constexpr float kPixels = 1e-3f;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            const float expected = column == row ? 1.0f : 0.0f;
            // Elements lie column by column, so 12, 13 and 14 are the translation, which may be
            // off by 0.001 pixel. The others are held tighter because their error grows with
            // distance: 0.000001 of scale already moves a point 1000 pixels from the centre by
            // 0.001.
            const float tolerance = column == 3 && row < 3 ? kPixels : kLinear;
            if (!(std::fabs(placed[4 * column + row] - expected) <= tolerance)) return false;
        }
    }
    return true;
}

AVSource* RenderAVLayer::passThroughSource() {
    return nullptr;
}

void RenderAVLayer::collectSourceFrames(const TimeUnit& compTime, FrameRequestMap& requests) {
    // The matte gets composition time, because its own call converts that to its layer time. The
    // recursion also reaches a matte of the matte.
    if (RenderLayer* matte = trackMatteLayer();
        matte && matte->isActiveAt(compTime) && matte->isRenderable()) {
        if (auto* av = dynamic_cast<RenderAVLayer*>(matte)) av->collectSourceFrames(compTime, requests);
    }
    if (AVSource* src = source(); src && src->sourceType() != AVSource::kTypeText)
        src->collectFrameRequests(this, compToLayerTime(compTime), requests);
    for (size_t i = 0; i < effectCount(); ++i) effectAt(i)->collectSourceFrames(compTime, requests);
}

// ---- modes, mask, styles ----

void RenderAVLayer::setBlendMode(int32_t mode) {
    // The mode is read back, so the field holds what the pass settled on and not merely what was
    // asked.
    mCompositePass->setBlendMode(mode);
    mBlendMode = mCompositePass->blendMode();
}

void RenderAVLayer::setMatteMode(int32_t mode) {
    mMatteMode = mode;
    mCompositePass->setMatteMode(mode);
}

RenderLayer* RenderAVLayer::trackMatteLayer() const {
    RenderComp* comp = parentComp();
    if (!comp || mMatteMode == 0) return nullptr;
    // The matte is the layer that follows this one in the composition. If that is a camera or
    // carries kFlagNoMatte there is no matte; the search does not go further.
    RenderLayer* next = comp->layerAfter(uuid());
    if (!next || (next->flags() & (kFlagCamera | kFlagNoMatte))) return nullptr;
    return next;
}

RenderLayerStyle* RenderAVLayer::layerStyleAt(size_t index) const {
    return index < mLayerStyles.size() ? mLayerStyles[index] : nullptr;
}

MaskRender* RenderAVLayer::makeMask() {
    // An adjustment layer's mask covers its composition.
    RenderLayer* owner = isAdjustment() && parentComp() ? static_cast<RenderLayer*>(parentComp()) : this;
    return new MaskRender(owner);
}

void RenderAVLayer::setMaskPaths(const std::vector<Shape*>& paths, bool take) {
    // An empty list makes no new mask. An existing one is kept but switched off, so inputTexture()
    // returns the source's texture again.
    if (!mMask && !paths.empty()) mMask = makeMask();
    if (!mMask) return;
    mMask->setPaths(paths, take);
    mMask->setEnabled(!paths.empty());
}

bool RenderAVLayer::hasActiveMask() const {
    return mMask && mMask->isEnabled();
}

void RenderAVLayer::setLastDepthTexture(uint32_t texture) {
    mCompositePass->setLastDepthTexture(texture);
}

// ---- geometry ----

Mat4 RenderAVLayer::cornerMatrix(int64_t frame, bool scaled) {
    RenderComp* comp = parentComp();
    const Mat4 world = worldMatrixAt(frame, scaled);
    if (is3D()) {
        RenderCameraLayer* camera = comp->activeCamera();
        return camera->cameraMatrix() * camera->viewMatrixAt(frame, scaled) * world;
    }
    // The projection of the composition at the size asked for, so that
    // unscaled corners stay right at any preview scale.
    const float cw = static_cast<float>(comp->width(scaled));
    const float ch = static_cast<float>(comp->height(scaled));
    Mat4 projection;
    projection.setToOrtho(-cw / 2, cw / 2, ch / 2, -ch / 2, -1, 100);
    return projection * world;
}

void RenderAVLayer::cornersAt(int64_t frame, Vec2& topLeft, Vec2& topRight, Vec2& bottomRight,
                              Vec2& bottomLeft, bool scaled) {
    RenderComp* comp = parentComp();
    if (!comp) {
        topLeft = topRight = bottomRight = bottomLeft = Vec2(0.0f, 0.0f);
        return;
    }
    const Mat4 m = cornerMatrix(frame, scaled);
    const double w = width(scaled), h = height(scaled);
    const double cw = comp->width(scaled), ch = comp->height(scaled);
    // Pixels count from the composition's top left with y down, GL units from its centre with y
    // up, and projection gives -1 to 1. With an identity world matrix in a 200 by 100 composition,
    // pixel (50, 0) becomes (-50, 50), projects to (-0.5, 1) and returns as (50, 0).
    auto corner = [&](double x, double y) {
        const Vec3 p =
            m.projectPoint(Vec3(static_cast<float>(x - cw / 2), static_cast<float>(-(y - ch / 2)), 0.0f));
        return Vec2(static_cast<float>((p.x() + 1.0) * cw / 2), static_cast<float>((1.0 - p.y()) * ch / 2));
    };
    topLeft = corner(0, 0);
    topRight = corner(w, 0);
    bottomRight = corner(w, h);
    bottomLeft = corner(0, h);
}

void RenderAVLayer::corners(Vec2& topLeft, Vec2& topRight, Vec2& bottomRight, Vec2& bottomLeft, bool scaled) {
    cornersAt(currentFrame(), topLeft, topRight, bottomRight, bottomLeft, scaled);
}

bool RenderAVLayer::containsPointAt(int64_t frame, const Vec2& point, bool scaled) {
    Vec2 c[4];
    cornersAt(frame, c[0], c[1], c[2], c[3], scaled);
    bool inside = false;
    // Even-odd test: the point is inside when an odd number of edges lie to its right at its
    // height. j trails i and starts at the last corner, which closes the outline. For a square
    // from 0 to 10, (5, 5) crosses the right edge alone and is inside, while (12, 5) crosses none.
    for (int i = 0, j = 3; i < 4; j = i++) {
        const float xi = c[i].x(), yi = c[i].y(), xj = c[j].x(), yj = c[j].y();
        // The first test drops horizontal edges, so the division by yj - yi can't be by 0. The
        // strict comparisons count an upright rectangle's left and top borders as inside, its
        // right and bottom ones as outside.
        if ((yi > point.y()) != (yj > point.y()) && point.x() < (xj - xi) * (point.y() - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

bool RenderAVLayer::containsPoint(const Vec2& point, bool scaled) {
    return containsPointAt(currentFrame(), point, scaled);
}

// The box is upright, so a rotated layer gets one larger than itself: a 100 by 100 layer turned by
// 45 degrees fills about 141 by 141.
Rect RenderAVLayer::boundsInComp(bool scaled) {
    Vec2 c[4];
    corners(c[0], c[1], c[2], c[3], scaled);
    float minX = c[0].x(), maxX = c[0].x(), minY = c[0].y(), maxY = c[0].y();
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void RenderAVLayer::depthRange(Vec2& range, const TimeUnit& compTime, bool atTime) {
    // The inverted range stands for no depth, as for a 2D layer or a composition without a camera.
    // Merging it with another by minimum and maximum leaves the other unchanged.
    range = Vec2(FLT_MAX, -FLT_MAX);
    RenderComp* comp = parentComp();
    RenderCameraLayer* camera = comp && is3D() ? comp->activeCamera() : nullptr;
    if (!camera) return;
    const Mat4 view = camera->viewMatrix(true);
    float w = static_cast<float>(width(true));
    float h = static_cast<float>(height(true));
    Mat4 layerMatrix;
    if (atTime) {
        Mat4 shifted;
        const LayerBounds expanded = expandedBounds(compTime, shifted);
        RenderManager* manager = rootManager();
        const Vec2i size = manager ? manager->renderSettings()->scaleSize(expanded.mSize) : expanded.mSize;
        w = static_cast<float>(size.x());
        h = static_cast<float>(size.y());
        // The world matrix with the local matrix shifted by the effects.
        const Mat4 saved = localGLMatrix();
        localGLMatrix() = pixelToGLMatrix(shifted, static_cast<float>(comp->width(false)),
                                          static_cast<float>(comp->height(false)));
        layerMatrix = worldMatrixAt(compTime.frame(), true);
        localGLMatrix() = saved;
    } else {
        layerMatrix = worldMatrix(true);
    }
    const Mat4 m = view * layerMatrix;
    const float cw = static_cast<float>(comp->width(true)), ch = static_cast<float>(comp->height(true));
    const float xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
    float nearest = FLT_MAX, farthest = -FLT_MAX;
    // Depth varies linearly over a flat rectangle, so the nearest and farthest points are among
    // its corners.
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = m.transformPoint(Vec3(xs[i] - cw / 2, -(ys[i] - ch / 2), 0.0f));
        // The camera looks along negative z in view space, so the sign is turned to make depth
        // grow away from it: a corner at z -500 has depth 500.
        const float depth = -p.z();
        nearest = std::min(nearest, depth);
        farthest = std::max(farthest, depth);
    }
    range = Vec2(nearest, farthest);
}

}  // namespace KYVideoEngine::Core
