// Drawing one frame of a composite: which tracks are visible, in which
// order they stack (group 0 at the bottom, later tracks of a group above
// earlier ones), and how two neighbouring media clips of a group are blended
// by the outgoing clip's transition while their ranges overlap. The first
// transition of a frame reuses three textures of the composite across
// frames; every further one costs a fresh texture and a temporary layer and
// source, all gone at the end of the frame.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/effects/KYTransitionEffectImpl.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/GL/EmptyTexture.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// The transition layer outlasts any project.
constexpr double kTransitionLayerSeconds = 10000000.0;

}  // namespace

struct KYCompositeImpl::FrameSlots {
    // Per group, the visible tracks in group order.
    std::vector<std::vector<KYZUTrack*>> groups;
    // Slot number -> track, or null for a transition slot.
    std::map<int, KYRenderTrackImpl*> slots;
    // Slot number -> the texture holding that transition's result.
    std::map<int, GLTexture> results;
    bool firstTransition = true;
    int next = 0;
    // The layers and source keys that show transition results this frame;
    // the first one is the composite's own and stays.
    std::vector<RenderAVLayer*> layers;
    std::vector<std::string> keys;
};

GLTexture KYCompositeImpl::makeCompositeTexture(int width, int height) {
    OpenGLSuite* gl = openGLSuite();
    if (!gl) return GLTexture();
    return GLTexture(createEmptyTexture(gl, width, height), false);
}

GLTexture KYCompositeImpl::makeTargetTexture(bool fresh) {
    if (fresh || mTargetTexture.isEmpty()) {
        RenderManager* root = mOwner->renderManager();
        const int w = root ? root->renderSettings()->scaleInt(width()) : width();
        const int h = root ? root->renderSettings()->scaleInt(height()) : height();
        const GLTexture made = makeCompositeTexture(w, h);
        if (fresh) return made;
        mTargetTexture = made;
    }
    return mTargetTexture;
}

void KYCompositeImpl::collectVisibleTracks(FrameSlots& frame) {
    std::lock_guard<std::mutex> lock(mMutex);
    const TimeUnit now = mRenderComp->currentTime();
    for (KYZUTrackGroup* group : mGroups) {
        std::vector<KYZUTrack*> visible;
        for (KYZUTrack* track : group->tracks()) {
            if (track->type() == KYZUTrackTypeAudio || !track->isEnabled()) continue;
            auto* layer = dynamic_cast<KYRenderTrackImpl*>(track);
            if (layer && layer->isActiveAt(now)) visible.push_back(track);
        }
        frame.groups.push_back(std::move(visible));
    }
}

void KYCompositeImpl::drawTransition(FrameSlots& frame, KYZUTrack* outgoing, KYZUTrack* incoming) {
    auto* outgoingTrack = dynamic_cast<KYMediaTrackImpl*>(outgoing);
    auto* incomingTrack = dynamic_cast<KYRenderTrackImpl*>(incoming);
    RenderComp* comp = mRenderComp;
    const TimeUnit now = comp->currentTime();
    // Each clip is drawn alone, whatever the list kept from the last frame.
    comp->clearLayers();
    outgoingTrack->attachToComp(comp);
    comp->RenderComp::render(GLTexture(), now);
    comp->clearLayers();
    const GLTexture outgoingPicture = comp->currentTexture();

    const GLTexture incomingTarget = makeTargetTexture(!frame.firstTransition);
    comp->setTextures(incomingTarget.id(), comp->backTexture().id());
    frame.firstTransition = false;
    incomingTrack->attachToComp(comp);
    comp->RenderComp::render(GLTexture(), now);
    comp->clearLayers();
    const GLTexture incomingPicture = comp->currentTexture();

    KYTransitionEffectImpl* transition = outgoingTrack->transitionEffect();
    transition->setFirstTexture(outgoingPicture);
    transition->setSecondTexture(incomingPicture);
    if (mTransitionTexture.isEmpty()) {
        mTransitionTexture = makeCompositeTexture(comp->width(true), comp->height(true));
    }
    comp->setTextures(mTransitionTexture.id(), comp->backTexture().id());
    transition->renderTransition(now, comp);
    const int slot = frame.next;
    frame.results[slot] = comp->currentTexture();
    comp->setTextures(incomingPicture.id(), comp->backTexture().id());
    if (frame.results.size() == 1) mTargetTexture = frame.results[slot];
    mTransitionTexture = outgoingPicture;
    frame.slots[slot] = nullptr;
    ++frame.next;
}

void KYCompositeImpl::buildSlots(FrameSlots& frame) {
    const double t = mRenderComp->currentTime().seconds();
    for (const std::vector<KYZUTrack*>& list : frame.groups) {
        for (size_t k = 0; k < list.size(); ++k) {
            KYZUTrack* track = list[k];
            const bool pairs = track->type() == KYZUTrackTypeMedia && k + 1 < list.size() &&
                               list[k + 1]->type() == KYZUTrackTypeMedia;
            auto* media = pairs ? dynamic_cast<KYMediaTrackImpl*>(track) : nullptr;
            if (media && media->hasTransition()) {
                const double d = media->transitionDuration();
                const double windowStart = media->startTime() + media->duration() - d;
                if (std::abs(d) >= 1e-6 && t >= windowStart - 1e-6) {
                    drawTransition(frame, track, list[k + 1]);
                    ++k;
                    continue;
                }
            }
            frame.slots[frame.next++] = dynamic_cast<KYRenderTrackImpl*>(track);
        }
    }
}

RenderAVLayer* KYCompositeImpl::transitionResultLayer(FrameSlots& frame, GLTexture result, bool persistent) {
    RenderManager* root = mOwner->renderManager();
    if (!root) return nullptr;
    RenderAVLayer* layer = persistent ? mTransitionLayer : nullptr;
    if (!layer) {
        const std::string key =
            root->addTextureSource(result, 2, width(), height(), "transition_" + generateUniqueId());
        layer = new RenderAVLayer(mRenderComp);
        layer->setSourceKey(key, true);
        layer->setDuration(TimeUnit(kTransitionLayerSeconds, mRenderComp->frameRate()));
        if (persistent) {
            mTransitionLayer = layer;
            mTransitionSourceKey = key;
        }
    }
    if (AVSource* source = layer->source()) source->setTexture(result);
    frame.layers.push_back(layer);
    frame.keys.push_back(persistent ? mTransitionSourceKey : layer->sourceKey());
    return layer;
}

void KYCompositeImpl::renderSlots(FrameSlots& frame) {
    std::vector<RenderLayer*> shown;
    bool firstShown = true;
    for (const auto& [slot, track] : frame.slots) {
        if (track) {
            track->appendLayers(shown);
            continue;
        }
        if (RenderAVLayer* layer = transitionResultLayer(frame, frame.results[slot], firstShown)) {
            shown.push_back(layer);
        }
        firstShown = false;
    }
    // The composition keeps its list from frame to frame: layers are attached
    // only when a track is added, moved, shown or hidden (or a transition
    // frame used the list), so a frame of the same tracks writes no layer.
    if (mRenderComp->layers() != shown) {
        // A track that leaves the list because its time is over lets its
        // pictures go, as the composition does with a listed layer that is
        // not active: nothing else would, while the project plays on.
        const TimeUnit now = mRenderComp->currentTime();
        const std::vector<RenderLayer*> before = mRenderComp->layers();
        mRenderComp->clearLayers();
        for (RenderLayer* layer : before) {
            const bool stays = std::find(shown.begin(), shown.end(), layer) != shown.end();
            if (!stays && !layer->isActiveAt(now)) layer->release();
        }
        for (RenderLayer* layer : shown) mRenderComp->addLayer(layer, false, LayerGroupType::Content);
    }
    mRenderComp->RenderComp::render(GLTexture(), mRenderComp->currentTime());
}

void KYCompositeImpl::endFrame(FrameSlots& frame) {
    if (frame.results.size() > 1) {
        OpenGLSuite* gl = openGLSuite();
        bool first = true;
        for (const auto& [slot, texture] : frame.results) {
            if (first) {
                first = false;
                continue;
            }
            const GLuint name = texture.id();
            if (gl && name != 0) gl->glDeleteTextures(1, &name);
        }
    }
    RenderManager* root = mOwner->renderManager();
    // The frame's further transition layers go: none may stay listed.
    if (frame.layers.size() > 1) mRenderComp->clearLayers();
    for (size_t i = 1; i < frame.layers.size(); ++i) {
        delete frame.layers[i];
        if (root) root->removeSource(frame.keys[i], true);
    }
}

void KYCompositeImpl::draw() {
    if (!mRenderComp) return;
    FrameSlots frame;
    collectVisibleTracks(frame);
    const bool outputPass = mRenderComp->isOutputPassEnabled();
    mRenderComp->setOutputPassEnabled(false);
    buildSlots(frame);
    mRenderComp->setOutputPassEnabled(outputPass);
    if (frame.slots.size() == 1 && frame.results.size() == 1 && !mRenderComp->needsOutputPass()) {
        // The transition's result is the composite's picture.
        mTargetTexture = mRenderComp->currentTexture();
        mRenderComp->setTextures(frame.results.begin()->second.id(), mRenderComp->backTexture().id());
    } else {
        renderSlots(frame);
    }
    endFrame(frame);
    publishOutputTexture();
}

void KYCompositeImpl::publishOutputTexture() {
    // A composition drawn only inline into its host has no picture of its
    // own to hand out.
    if (!mRenderComp->outputPassRan() && !mRenderComp->ownDestination()) return;
    mOutputTexture.store(static_cast<int>(mRenderComp->outputTexture().id()));
}

}  // namespace KYEdit
