#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/ZuReplaceableAssetInfo.h"
#include "Render/Template/DynamicConstructResult.h"

namespace KYVideoEngine::Core {

class CameraTemplateManager;
class DynamicComp;
class DynamicEntranceComp;
class DynamicExitComp;
class DynamicSegmentComp;
class DynamicSourceComp;
class FilterManager;
class StickerManager;

// The root of one template played by itself, with the managers through
// which a host lays filters, stickers and camera templates over it. A plain
// template loads its compositions; a dynamic one makes its parts and lays
// them out one after another on this root's timeline, each showing the next
// of the user's media, with its background tiled under and its foreground
// over the whole length. Complete when constructed: a new media list needs
// a new root.
class RenderContext : public RenderManager {
public:
    // config must outlive the root and is not owned.
    RenderContext(Config* config, bool flip, int targetTexture, int targetFbo);
    // Starts the decoded-frame cache before loading.
    RenderContext(Config* config, VideoSequenceDelegate* delegate, bool flip, int targetTexture,
                  int targetFbo);
    // The managers go first, while the registries and layers still exist.
    ~RenderContext() override;

    // The managers' deferred work, then the frame.
    void renderFrame(GLTexture input) override;
    // The record of the index-th user medium placed; null past the end.
    DynamicConstructResult* replaceableAsset(size_t index) override;
    // A dynamic template takes its replace text through its own form.
    void applyReplaceConfig(TextImageCallback callback) override;

    FilterManager* filterManager() const { return mFilterManager; }
    StickerManager* stickerManager() const { return mStickerManager; }
    CameraTemplateManager* cameraTemplateManager() const { return mCameraTemplateManager; }
    DynamicEntranceComp* entranceComp() const { return mEntrance; }
    DynamicExitComp* exitComp() const { return mExit; }
    DynamicComp* foregroundComp() const { return mForeground; }
    DynamicComp* backgroundComp() const { return mBackground; }
    const std::vector<DynamicSourceComp*>& sourceComps() const { return mSourceComps; }
    const std::vector<DynamicSegmentComp*>& segments() const { return mSegments; }
    // The entrance and exit when they took media, and every placed segment
    // copy, in placement order.
    const std::vector<RenderComp*>& usedComps() const { return mUsedComps; }
    const std::vector<DynamicConstructResult>& constructResults() const { return mConstructResults; }

    // The first "sources" composition of that name.
    RenderComp* sourceCompNamed(const std::string& name) const;
    // The first used composition holding a source composition that shows
    // the path; null for an empty path.
    RenderComp* usedCompShowing(const std::string& path) const;
    // That source composition.
    RenderComp* sourceCompShowing(const std::string& path) const;
    // Every used composition, once per source composition of it showing the path.
    void usedCompsShowing(const std::string& path, std::vector<RenderComp*>& out) const;
    // The used composition that holds the index-th user medium's slot.
    RenderComp* usedCompForMedia(int index) const;
    // Pushes the destination the root's frames end in (the outside target's
    // when there is one) onto the root's framebuffer stack, and pops it.
    void bindOutputTarget();
    void unbindOutputTarget();

private:
    void loadTemplate();
    void loadPlainTemplate();
    void loadDynamicTemplate();
    void loadDynamicParts(const rapidjson::Value& document);
    void readOffsets(const rapidjson::Value& offsets);
    // A composition of this root registered under name, or null (deleted
    // again) when the name is taken.
    template <class Comp, class... Args>
    Comp* makeComp(const std::string& name, Args... args);
    void createManagers();
    void deleteManagers();
    void runManagerPasses();

    // ---- timeline (laid out once, by the constructors) ----
    struct Placement {
        RenderAVLayer* mLayer = nullptr;
        DynamicSegmentComp* mCopy = nullptr;
        std::vector<RenderAVLayer*> mMediaLayers;
    };
    bool buildTimeline(const std::vector<ZuReplaceableAssetInfo>& media);
    void placeEntrance(const std::vector<ZuReplaceableAssetInfo>& media, TimeUnit& t);
    void placeExit(const std::vector<ZuReplaceableAssetInfo>& media, size_t next, TimeUnit& t);
    // Places the segments in turn from media[next] on, up to limit; the
    // index of the first medium left for the exit.
    int32_t placeSegments(const std::vector<ZuReplaceableAssetInfo>& media, int32_t next, int32_t limit,
                          TimeUnit& t);
    // A copy of the segment filled with media, shown from t + its offset.
    Placement placeSegment(TimeUnit& t, DynamicSegmentComp* segment,
                           const std::vector<ZuReplaceableAssetInfo>& media);
    // Places the copy and appends one record per medium.
    void placeWithRecords(TimeUnit& t, DynamicSegmentComp* segment,
                          const std::vector<ZuReplaceableAssetInfo>& all, size_t first, size_t count);
    // Plays one video on across single-slot segments visited in turn from
    // segment index first; false when nothing was placed.
    bool spreadVideo(const ZuReplaceableAssetInfo& medium, size_t first, TimeUnit& t);
    // A new layer of this root showing the composition through a new
    // composition source, from frame 0 for the composition's length.
    RenderAVLayer* layerShowing(RenderComp* comp);
    // The same through the source under key.
    RenderAVLayer* layerOf(RenderComp* comp, const std::string& key);
    // The layer goes in front of the pieces so far for the in-front style.
    void stackPiece(RenderAVLayer* layer, int32_t dynamicStyle);
    void advance(TimeUnit& t, int32_t offsetFrames);
    void tile(DynamicComp* comp, bool below);

    FilterManager* mFilterManager = nullptr;
    StickerManager* mStickerManager = nullptr;
    CameraTemplateManager* mCameraTemplateManager = nullptr;
    DynamicEntranceComp* mEntrance = nullptr;
    DynamicExitComp* mExit = nullptr;
    DynamicComp* mForeground = nullptr;
    DynamicComp* mBackground = nullptr;
    std::vector<DynamicSourceComp*> mSourceComps;
    std::vector<DynamicSegmentComp*> mSegments;
    // Every composition the loading registered, in loading order.
    std::vector<RenderComp*> mLoadedComps;
    std::vector<RenderComp*> mUsedComps;
    std::vector<DynamicConstructResult> mConstructResults;
};

}  // namespace KYVideoEngine::Core
