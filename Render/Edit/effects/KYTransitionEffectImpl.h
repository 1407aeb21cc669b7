#pragma once

#include <rapidjson/fwd.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "Render/Edit/KYZUErrorCode.h"
#include "Render/Edit/effects/KYBaseEffectImpl.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class RenderAVLayer;
class RenderComp;
class TimeUnit;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYTransitionPackage;
class KYZUResource;
struct TransitionTemplateContext;

// The transition of a media track into the next track of its group: a
// transition package (resource type 10) whose template draws the outgoing
// and the incoming clip's frames. The outgoing media track owns it; the
// composite renders the two clips and calls it in the last seconds of the
// outgoing one. Anchored to the track's visible end (follow type 2) and
// stretched over it (extend type 2). Its JSON kind member is "tran" with,
// when a package is held, "pack".
class KYTransitionEffectImpl : public KYBaseEffectImpl {
public:
    explicit KYTransitionEffectImpl(KYRenderTrackImpl* track);
    KYTransitionEffectImpl(KYRenderTrackImpl* track, const KYTransitionEffectImpl& source);
    KYTransitionEffectImpl(KYRenderTrackImpl* track, const rapidjson::Value& object);
    ~KYTransitionEffectImpl() override;

    // -201 for an invalid resource, -202 for one of another kind; true with
    // the package held also when its template fails to load.
    bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error);
    const KYZUResource* resource();
    KYPackage* package() override;
    // Drops the package; duration 0. What was drawn goes at the next frame.
    void unload();
    // This frame's picture of the outgoing and of the incoming clip.
    void setFirstTexture(KYVideoEngine::Core::GLTexture texture);
    void setSecondTexture(KYVideoEngine::Core::GLTexture texture);
    // Drawing thread; the incoming picture's texture takes the frame's
    // final picture once the frame is drawn.
    KYVideoEngine::Core::GLTexture firstTexture() const { return mFirstTexture; }
    // On the drawing thread: a newly loaded template takes the place of the
    // one drawn so far, and the sources get this frame's pictures.
    void prepareRender();
    // Renders the template into the composition's current target at the
    // progress of the composite time.
    void renderTransition(const KYVideoEngine::Core::TimeUnit& compositeTime,
                          KYVideoEngine::Core::RenderComp* comp);
    void prefetch(const KYVideoEngine::Core::TimeUnit& compositeTime,
                  KYVideoEngine::Core::FrameRequestMap& requests);
    // The main composition of the template last loaded (pending or drawn).
    KYVideoEngine::Core::RenderComp* mainComp();
    void releaseGL();
    // On the drawing thread: the layer that shows the template drawn now,
    // null before its first frame.
    KYVideoEngine::Core::RenderAVLayer* layer();
    void fromJson(const rapidjson::Value& effectObject) override;
    void toJson(KYJsonWriter& writer) override;

    // The render objects of the package's template, made on the calling
    // thread; null when it cannot load (logged). Released on the drawing
    // thread, with the render root of the track.
    TransitionTemplateContext* loadTemplate(const std::shared_ptr<KYTransitionPackage>& package);
    void releaseTemplate(TransitionTemplateContext* context);

private:
    // A context made current, or released when the package went.
    void swapContexts();
    // Hands a context that was never drawn to the next draw to release.
    void releaseLater(TransitionTemplateContext* context);
    void placeLayer(TransitionTemplateContext& context, KYVideoEngine::Core::RenderComp* comp);
    bool buildLayer(TransitionTemplateContext& context, KYVideoEngine::Core::RenderComp* comp);
    // Seconds of the outgoing track's out point.
    double outPointSeconds();

    std::mutex mMutex;
    std::atomic<bool> mSwapPending{false};
    TransitionTemplateContext* mCurrent = nullptr;
    TransitionTemplateContext* mPending = nullptr;
    KYVideoEngine::Core::GLTexture mFirstTexture;
    KYVideoEngine::Core::GLTexture mSecondTexture;
    std::shared_ptr<KYTransitionPackage> mPackage;
    // Tasks left for the next draw do nothing once the effect is gone.
    std::shared_ptr<const bool> mAlive = std::make_shared<const bool>(true);
};

}  // namespace KYEdit
