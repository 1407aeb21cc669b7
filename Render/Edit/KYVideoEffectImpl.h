#pragma once

#include <rapidjson/fwd.h>

#include "Render/Edit/KYBaseEffectImpl.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class RenderAVLayer;
class RenderComp;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// A video-effect package (resource type 12) that processes a media or
// sticker track's picture, optionally fitted to the track's aspect ratio
// (size adapt 1). Its JSON kind member is "v_eff" with "s_adapt" and, with a
// package, "pack".
class KYVideoEffectImpl : public KYZUVideoEffect, public KYBaseEffectImpl {
public:
    explicit KYVideoEffectImpl(KYRenderTrackImpl* track);
    KYVideoEffectImpl(KYRenderTrackImpl* track, const KYVideoEffectImpl* source);
    KYVideoEffectImpl(KYRenderTrackImpl* track, const rapidjson::Value& object);
    ~KYVideoEffectImpl() override;

    // -201 for an invalid resource, -202 for one of another kind; true with
    // the package held also when its template fails to load.
    bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) override;
    const KYZUResource* resource() override;
    KYPackage* package() override;
    void fromJson(const rapidjson::Value& effectObject) override;
    void toJson(KYJsonWriter& writer) override;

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
    void onTrackSizeChanged();
};

}  // namespace KYEdit
