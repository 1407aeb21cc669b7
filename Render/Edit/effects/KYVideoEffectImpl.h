#pragma once

#include <rapidjson/fwd.h>

#include <atomic>
#include <string>

#include "Render/Edit/KYZUVideoEffect.h"
#include "Render/Edit/effects/KYBaseEffectImpl.h"
#include "Render/Edit/effects/KYPackageEffectLoader.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class AVSource;
class RenderAVLayer;
class RenderComp;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// A video-effect package (resource type 12) that processes a media or
// sticker track's picture, optionally fitted to the track's aspect ratio
// (size adapt 1). Its JSON kind member is "v_eff" with "s_adapt" and, with a
// package, "pack".
class KYVideoEffectImpl : public KYZUVideoEffect, public KYBaseEffectImpl, private KYPackageEffectKind {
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

    // 1 fits the template to the track's aspect ratio; anything else
    // stretches it.
    int sizeAdapt() const { return mSizeAdapt.load(); }

    void setInputTexture(KYVideoEngine::Core::GLTexture texture);
    // Per frame on the drawing thread: a package set since the last frame
    // takes effect here, and the template's input shows the picture.
    void prepareRender();
    // The layer of the loaded template (pending first), or null.
    KYVideoEngine::Core::RenderAVLayer* layer();
    KYVideoEngine::Core::RenderComp* mainComp();
    // The layer the drawing thread draws with, or null.
    KYVideoEngine::Core::RenderAVLayer* currentLayer() { return mLoader.currentLayer(); }
    // A package is held, the effect has a length and holds the time.
    bool isActiveAt(double materialSeconds);
    // Adds the frames its layer will need at the material time, when active.
    void prefetch(double materialSeconds, KYVideoEngine::Core::FrameRequestMap& requests);
    void releaseGL();
    void onTrackSizeChanged();

private:
    KYZUResourceType packageResourceType() const override;
    const char* templateErrorText() const override;
    KYVideoEngine::Core::RenderComp* makeMainComp(KYVideoEngine::Core::RenderManager& root,
                                                  const std::string& name) override;
    void readTemplateKeys(const rapidjson::Value& root, KYVideoEngine::Core::Config& config) override;
    void bindInput(EffectTemplateContext& context, KYVideoEngine::Core::RenderManager& root,
                   KYVideoEngine::Core::Config& config) override;
    KYVideoEngine::Core::RenderComp* holdingComp() override;
    KYVideoEngine::Core::Vec3 layerScale(float pw, float ph, float tw, float th) override;

    // The track picture fitted inside the input asset's box by a composition
    // of the asset's size, which takes the asset's place.
    void bindFittedInput(EffectTemplateContext& context, KYVideoEngine::Core::RenderManager& root,
                         KYVideoEngine::Core::AVSource* asset, float tw, float th);

    std::atomic<int> mSizeAdapt{0};
    // The mode the last load bound its input with: its layer is fitted by
    // it, whatever mode is stored later.
    std::atomic<int> mLoadedSizeAdapt{0};
    KYVideoEngine::Core::GLTexture mInputTexture;
    // The input asset named by the template being loaded (editing thread).
    std::string mLoadingInputKey;
    KYPackageEffectLoader mLoader;
};

}  // namespace KYEdit
