#pragma once

#include <rapidjson/fwd.h>

#include <mutex>
#include <string>
#include <vector>

#include "Render/Edit/KYZUStickerTrack.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/Template/ReplaceConfigApplier.h"

namespace KYVideoEngine::Core {
class AVSource;
class RenderComp;
class RenderManager;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYStickerPackage;
class KYZUResource;

// One loaded sticker template: the compositions and sources it made in the
// render root (released together) and the main composition it shows.
struct StickerTemplate {
    std::vector<std::string> compNames;
    std::vector<std::string> sourceKeys;
    KYVideoEngine::Core::RenderComp* mainComp = nullptr;
    // The composition source over mainComp, owned by the root's pool.
    KYVideoEngine::Core::AVSource* mainSource = nullptr;
};

// The visual track of a sticker package (resource type 5). The package's
// template is built in the render root and shown through a composition
// source. A new package replaces the template without a gap: setResource
// (editing thread) only keeps the package and marks the swap; the next
// frame prepared on the drawing thread builds the new template, shows it
// and frees the old one, so the render graph changes only while drawing.
// A template that cannot be built leaves the shown one in place. The loop
// flag reaches the shown template's source on the drawing thread too.
class KYStickerTrackImpl : public virtual KYZUStickerTrack, public KYRenderTrackImpl {
public:
    // duration: timeline seconds; 0 or below gives 3 s.
    KYStickerTrackImpl(KYCompositeImpl* composite, const KYZUResource& sticker, double duration);
    // Loops whatever other's loop flag is.
    KYStickerTrackImpl(KYCompositeImpl* composite, const KYStickerTrackImpl& other);
    // The track of a project document's track object.
    KYStickerTrackImpl(KYCompositeImpl* composite, const rapidjson::Value& track);
    ~KYStickerTrackImpl() override;

    // ---- KYZUStickerTrack ----
    const KYZUResource* resource() override;

    // ---- KYZUTrack ----
    bool isValid() override;
    // The package's own length, whatever the speed.
    double resourceDuration() override;

    // -201 for an invalid resource, -202 for another kind (nothing
    // changes); otherwise true, even when the template cannot be built.
    bool setResource(const KYZUResource& resource, double duration, KYZU_ERROR_CODE* error);
    // Applied to the shown template at the next frame.
    void setReplaceConfig(const std::string& json, KYVideoEngine::Core::TextImageCallback callback);
    // The JSON text of every template asset that declares a "size".
    std::vector<std::string> assetDescriptions();
    // The main composition of the template waiting to be shown, else of the
    // shown one; null without either.
    KYVideoEngine::Core::RenderComp* activeMainComp();

    // ---- the layer and the render track ----
    void prepareFrame(const KYVideoEngine::Core::TimeUnit& compTime) override;
    void collectSourceFrames(const KYVideoEngine::Core::TimeUnit& compTime,
                             KYVideoEngine::Core::FrameRequestMap& requests) override;
    KYVideoEngine::Core::AVSource* currentSource() override;
    KYRenderTrackImpl* clone() override;

    // The track object of the project JSON: the render track's members and
    // "sticker" (KYTrackKindsJson.cpp).
    void toJson(KYJsonWriter& writer) override;
    void fromJson(const rapidjson::Value& track) override;
    // The "sticker" member of the track object: {"pack": resource}, "pack"
    // only with a package.
    void writeStickerJson(KYJsonWriter& writer);
    // Reads "sticker"/"pack" of a track object; anything else is ignored.
    void readStickerJson(const rapidjson::Value& track);

private:
    KYVideoEngine::Core::RenderManager* renderRoot() const;
    StickerTemplate* loadTemplate(KYStickerPackage* package);
    void releaseTemplate(StickerTemplate*& record);
    void applyPendingTemplate();
    void applyReplaceConfig();
    void applyLoopMode();

    // Guards the hand-over from the editing thread to the drawing thread:
    // mPackage, mSwapPending, mReplaceConfig, mReplaceCallback.
    std::mutex mMutex;
    // The package of the last setResource (the one the track reports).
    KYStickerPackage* mPackage = nullptr;
    // The package whose template is shown; its configuration stays alive
    // while the template is. Equal to mPackage once the swap is done.
    KYStickerPackage* mShownPackage = nullptr;
    bool mSwapPending = false;
    StickerTemplate* mCurrent = nullptr;
    std::string mReplaceConfig;
    KYVideoEngine::Core::TextImageCallback mReplaceCallback;
};

}  // namespace KYEdit
