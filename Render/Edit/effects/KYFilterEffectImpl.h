#pragma once

#include <rapidjson/fwd.h>

#include <atomic>

#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/effects/KYBaseEffectImpl.h"
#include "Render/Edit/effects/KYPackageEffectLoader.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class RenderAVLayer;
class RenderComp;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// A filter package (resource type 9) laid over a media or sticker track's
// picture with a strength; drawn by the track's filter manager. Its JSON
// kind member is "filter" with "alpha" and, with a package, "pack".
class KYFilterEffectImpl : public KYZUFilterEffect, public KYBaseEffectImpl, private KYPackageEffectKind {
public:
    explicit KYFilterEffectImpl(KYRenderTrackImpl* track);
    KYFilterEffectImpl(KYRenderTrackImpl* track, const KYFilterEffectImpl* source);
    KYFilterEffectImpl(KYRenderTrackImpl* track, const rapidjson::Value& object);
    ~KYFilterEffectImpl() override;

    float alpha() override;
    void setAlpha(float alpha) override;
    // -201 for an invalid resource, -202 for one of another kind; true with
    // the package held also when its template fails to load.
    bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) override;
    const KYZUResource* resource() override;
    KYPackage* package() override;
    void fromJson(const rapidjson::Value& effectObject) override;
    void toJson(KYJsonWriter& writer) override;
    // The base test, and a strength above 0.
    bool containsTime(const double& t) override;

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
    // Drawn at the material seconds: a package is held, the effect has a
    // length and holds the time, its strength is above 0 and the drawing
    // thread has its template's layer.
    bool isActiveAt(double materialSeconds);
    // The layer the drawing thread draws with, or null.
    KYVideoEngine::Core::RenderAVLayer* currentLayer() { return mLoader.currentLayer(); }

private:
    KYZUResourceType packageResourceType() const override;
    const char* templateErrorText() const override;
    KYVideoEngine::Core::RenderComp* makeMainComp(KYVideoEngine::Core::RenderManager& root,
                                                  const std::string& name) override;
    KYVideoEngine::Core::RenderComp* holdingComp() override;

    // The strength, set by the host while frames are drawn.
    std::atomic<float> mAlpha{1.0f};
    KYPackageEffectLoader mLoader;
};

}  // namespace KYEdit
