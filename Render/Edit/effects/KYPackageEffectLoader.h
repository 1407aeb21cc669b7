#pragma once

#include <rapidjson/fwd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "Render/Core/Vec3.h"
#include "Render/Edit/KYZUErrorCode.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/effects/EffectTemplateContext.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class Config;
class RenderComp;
class RenderLayer;
class RenderManager;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYBaseEffectImpl;
class KYConfigBasedPackage;
class KYEditManagerInternal;
class KYPackage;

// What a kind of package effect (filter, animation, video effect) adds to
// the loading that the kinds share.
class KYPackageEffectKind {
public:
    virtual ~KYPackageEffectKind() = default;

    // The resource type of the kind's packages.
    virtual KYZUResourceType packageResourceType() const = 0;
    // Logged at error level when a package's template cannot be loaded.
    virtual const char* templateErrorText() const = 0;
    // The kind's main composition, registered in the root under name.
    virtual KYVideoEngine::Core::RenderComp* makeMainComp(KYVideoEngine::Core::RenderManager& root,
                                                          const std::string& name) = 0;
    // Reads the kind's keys of the parsed config.json (after "comps").
    virtual void readTemplateKeys(const rapidjson::Value& /*root*/, KYVideoEngine::Core::Config& /*config*/) {
    }
    // Binds the kind's input after the assets were made.
    virtual void bindInput(EffectTemplateContext& /*context*/, KYVideoEngine::Core::RenderManager& /*root*/,
                           KYVideoEngine::Core::Config& /*config*/) {}
    // The composition that holds the template's layer; asked on the drawing
    // thread only.
    virtual KYVideoEngine::Core::RenderComp* holdingComp() = 0;
    // The layer's scale for a package of pw x ph on a track of tw x th (all
    // positive): stretched over the track unless the kind says otherwise.
    virtual KYVideoEngine::Core::Vec3 layerScale(float pw, float ph, float tw, float th) {
        return KYVideoEngine::Core::Vec3(tw / pw, th / ph, 1.0f);
    }
};

// The loading state of one package effect and what it does with it: a new
// package's template is built on the editing thread into a pending context
// (the render root registers its compositions and sources, none of them
// reachable from what is drawn), and the drawing thread swaps it in at its
// next frame, releasing the old one there. Whatever a replaced context
// holds is released on the drawing thread too, through the edit manager's
// task queue. One mutex guards the package and both contexts.
class KYPackageEffectLoader {
public:
    KYPackageEffectLoader(KYBaseEffectImpl& effect, KYPackageEffectKind& kind);
    // Releases both contexts and the package at once.
    ~KYPackageEffectLoader();
    KYPackageEffectLoader(const KYPackageEffectLoader&) = delete;
    KYPackageEffectLoader& operator=(const KYPackageEffectLoader&) = delete;

    // -201 for an invalid resource, -202 for one of another type, both
    // changing nothing. Otherwise the package is held (also when its
    // template does not load, which is logged) with the template's context
    // pending; true and 0.
    bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error);
    // Null without a package; lives as long as the package is held.
    const KYZUResource* resource();
    KYPackage* package();

    // On the drawing thread, once a frame before the context is used: a
    // package set since the last frame takes effect (a package without a
    // template keeps the previous context). The current context, or null.
    EffectTemplateContext* prepareRender();
    // The layer and main composition of the pending context, else of the
    // current one, else null.
    KYVideoEngine::Core::RenderAVLayer* layer();
    KYVideoEngine::Core::RenderComp* mainComp();
    // The layer the drawing thread draws with: the current context's.
    KYVideoEngine::Core::RenderAVLayer* currentLayer();
    // Times the current layer to the effect and adds its frames at the
    // material seconds (at the rate of the track's composition).
    void prefetch(double materialSeconds, double rate, KYVideoEngine::Core::FrameRequestMap& requests);
    // Frees the GL objects of the current layer.
    void releaseGL();
    // Moves the current layer into the holding composition and fits it to
    // the track's size of the moment (a pending one is fitted when it is
    // swapped in).
    void onTrackSizeChanged();

    // "pack" with the package's resource object, when one is held.
    void writePack(KYJsonWriter& writer);
    // The "pack" object under the kind key of an effect object, or null.
    static const rapidjson::Value* packObject(const rapidjson::Value& effectObject, const char* kindKey);

private:
    EffectTemplateContext* loadTemplate(KYConfigBasedPackage& package);
    void loadComps(EffectTemplateContext& context, KYVideoEngine::Core::RenderManager& root,
                   KYVideoEngine::Core::Config& config, const rapidjson::Value& document);
    void makeLayer(EffectTemplateContext& context, KYVideoEngine::Core::RenderManager& root,
                   const KYZUResource& resource);
    void fitLayer(EffectTemplateContext& context);
    static void releaseTemplate(EffectTemplateContext* context, KYVideoEngine::Core::RenderManager* root);
    // Released at the next draw on the drawing thread, or at once without a
    // project.
    void postRelease(EffectTemplateContext* context);
    KYVideoEngine::Core::RenderManager* root() const;
    KYEditManagerInternal* project() const;

    KYBaseEffectImpl& mEffect;
    KYPackageEffectKind& mKind;
    std::mutex mMutex;
    std::unique_ptr<KYConfigBasedPackage> mPackage;
    EffectTemplateContext* mCurrent = nullptr;
    EffectTemplateContext* mPending = nullptr;
    // Set on the editing thread after the exchange, read by the drawing
    // thread before it takes the mutex.
    std::atomic<bool> mSwapPending{false};
};

// Places an effect's layer in time for a frame: start and in point at the
// effect's effective start, length its effective duration, at the rate.
void timeEffectLayer(KYVideoEngine::Core::RenderLayer& layer, KYBaseEffectImpl& effect, double rate);

}  // namespace KYEdit
