#pragma once

#include <rapidjson/fwd.h>

#include "Render/Edit/KYBaseEffectImpl.h"
#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class RenderAVLayer;
class RenderComp;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// An animation package (resource type 11) whose template takes the track's
// picture as an asset and moves it; shown through the animation manager's
// host composition. Its JSON kind member is "anim" with "pack".
class KYAnimationEffectImpl : public KYZUAnimationEffect, public KYBaseEffectImpl {
public:
    KYAnimationEffectImpl(KYRenderTrackImpl* track, KYVideoEngine::Core::RenderComp* host);
    KYAnimationEffectImpl(KYRenderTrackImpl* track, KYVideoEngine::Core::RenderComp* host,
                          const KYAnimationEffectImpl* source);
    KYAnimationEffectImpl(KYRenderTrackImpl* track, KYVideoEngine::Core::RenderComp* host,
                          const rapidjson::Value& object);
    ~KYAnimationEffectImpl() override;

    // -201 for an invalid resource, -202 for one of another kind; true with
    // the package held also when its template fails to load.
    bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) override;
    const KYZUResource* resource() override;
    KYPackage* package() override;
    void fromJson(const rapidjson::Value& effectObject) override;
    void toJson(KYJsonWriter& writer) override;

    // The track's picture of this frame, given to the template at the next
    // prepareRender.
    void setInputTexture(KYVideoEngine::Core::GLTexture texture);
    // Per frame on the drawing thread: a package set since the last frame
    // takes effect here.
    void prepareRender();
    // The layer of the loaded template (pending first), or null.
    KYVideoEngine::Core::RenderAVLayer* layer();
    KYVideoEngine::Core::RenderComp* mainComp();
    // Adds the frames its layer will need at the material time, when active.
    void prefetch(double materialSeconds, KYVideoEngine::Core::FrameRequestMap& requests);
    void releaseGL();
    // Re-hosts the layer in the manager's new composition.
    void onTrackSizeChanged(KYVideoEngine::Core::RenderComp* newHost);
};

}  // namespace KYEdit
