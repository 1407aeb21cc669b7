#pragma once

#include <rapidjson/fwd.h>

#include <atomic>
#include <string>

#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/effects/KYBaseEffectImpl.h"
#include "Render/Edit/effects/KYPackageEffectLoader.h"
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
class KYAnimationEffectImpl : public KYZUAnimationEffect,
                              public KYBaseEffectImpl,
                              private KYPackageEffectKind {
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
    // takes effect here, and the template's input shows the picture.
    void prepareRender();
    // The layer of the loaded template (pending first), or null.
    KYVideoEngine::Core::RenderAVLayer* layer();
    KYVideoEngine::Core::RenderComp* mainComp();
    // The layer the drawing thread shows, or null.
    KYVideoEngine::Core::RenderAVLayer* currentLayer() { return mLoader.currentLayer(); }
    // Drawn at the material seconds: a package is held, the effect has a
    // length and holds the time, and the drawing thread has its layer.
    bool isActiveAt(double materialSeconds);
    // Adds the frames its layer will need at the material time; the manager
    // asks only the animation it will show.
    void prefetch(double materialSeconds, KYVideoEngine::Core::FrameRequestMap& requests);
    void releaseGL();
    // Re-hosts the layer in the manager's new composition.
    void onTrackSizeChanged(KYVideoEngine::Core::RenderComp* newHost);

private:
    KYZUResourceType packageResourceType() const override;
    const char* templateErrorText() const override;
    KYVideoEngine::Core::RenderComp* makeMainComp(KYVideoEngine::Core::RenderManager& root,
                                                  const std::string& name) override;
    void readTemplateKeys(const rapidjson::Value& root, KYVideoEngine::Core::Config& config) override;
    void bindInput(EffectTemplateContext& context, KYVideoEngine::Core::RenderManager& root,
                   KYVideoEngine::Core::Config& config) override;
    KYVideoEngine::Core::RenderComp* holdingComp() override;

    KYVideoEngine::Core::GLTexture mInputTexture;
    // The manager's host composition, replaced on the drawing thread.
    std::atomic<KYVideoEngine::Core::RenderComp*> mHostComp;
    // The input asset named by the template being loaded (editing thread).
    std::string mLoadingInputKey;
    KYPackageEffectLoader mLoader;
};

}  // namespace KYEdit
