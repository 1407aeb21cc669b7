#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Render/Core/Mat4.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec3.h"

namespace KYVideoEngine::Core {

class Config;
class RenderAVLayer;
class RenderComp;
class RenderManager;
class StickerMainComp;
struct StickerConfig;

// The stickers of one template-player root: small animated templates (type
// bit 0x80) laid over what the root plays, one root layer each in the
// sticker group. The manager loads their compositions and sources into the
// root, runs each sticker's clock from its "sticker" settings, lets the host
// move, show, pause and restack them and put its own media into their
// replaceable slots. Stickers are named by their configuration's main
// composition name. Removals are deferred to the root's next frame.
//
// Threads: the structural operations (adding, swapping, replacing, the
// matrices, the hit test) take the root's render lock, which is not
// reentrant, so they must not be called from the thread that is rendering a
// frame (from a layer, effect or source provider callback): such a call logs
// an error and does nothing, answering "", false, 0 or an empty map. The
// rest, and the tables, have no lock: they belong to the thread that drives
// the root.
class StickerManager {
public:
    struct StickerRenderData {
        RenderAVLayer* layer = nullptr;
        StickerMainComp* comp = nullptr;
        Config* config = nullptr;
        std::vector<RenderComp*> comps;
        std::vector<std::string> sourceKeys;
        std::map<int, std::vector<RenderAVLayer*>> replaceableLayers;
        std::map<int, RenderAVLayer*> replacedLayers;
        std::map<int, std::string> replacedFiles;
        std::map<int, std::string> loopVideoKeys;
        // A relative "position" is turned into pixels once.
        bool positionInPixels = false;
    };

    explicit StickerManager(RenderManager* root);
    ~StickerManager();
    StickerManager(const StickerManager&) = delete;
    StickerManager& operator=(const StickerManager&) = delete;

    // Each returns the sticker's name, or "" when nothing was made. A new
    // sticker starts hidden (setStickerVisible shows it).
    std::string addSticker(Config* config, int64_t startFrame, bool atFront);
    std::string insertSticker(Config* config, int64_t startFrame, int index);
    std::string insertStickerBefore(Config* config, int64_t startFrame, const std::string& reference);
    std::string insertStickerAfter(Config* config, int64_t startFrame, const std::string& reference);
    void swapStickers(const std::string& a, const std::string& b);

    void restartSticker(const std::string& name);
    void pauseSticker(const std::string& name);
    void resumeSticker(const std::string& name);
    bool isStickerPaused(const std::string& name) const;
    void resetStickerTransform(const std::string& name);
    void centerSticker(const std::string& name);
    // Hides the sticker now and destroys it at the next removal pass.
    void removeSticker(const std::string& name);
    void removeAllStickers();
    void processRemovals(bool all);

    void setStickerVisible(const std::string& name, bool visible);
    void setStickerPosition(const std::string& name, float x, float y);
    void setStickerAnchor(const std::string& name, float x, float y);
    void setStickerRotation(const std::string& name, float degrees);
    void setStickerScale(const std::string& name, float x, float y);
    // The layer's values at frame 0; (0, 0, 0) for an unknown name.
    Vec3 stickerPosition(const std::string& name) const;
    Vec3 stickerAnchor(const std::string& name) const;
    Vec3 stickerRotation(const std::string& name) const;
    Vec3 stickerScale(const std::string& name) const;
    RenderAVLayer* stickerLayer(const std::string& name) const;

    // The sticker clock of a main composition; false for one that is no
    // sticker's.
    bool updateStickerTime(RenderComp* comp, const TimeUnit& time);

    // Puts the media into the slot through a composition of the slot's size
    // that covers it; with followLoops a video or GIF plays on through the
    // sticker's passes. False, with the slot unchanged, when the media can't
    // be opened or the slot does not exist.
    bool replaceStickerMedia(const std::string& name, const std::string& path, int slot, bool followLoops);
    // The media shown in the slot as it is.
    bool replaceStickerMediaDirect(const std::string& name, const std::string& path, int slot);
    // The fitted layer's local matrix and its placement in root pixels.
    bool replacedMediaMatrices(const std::string& name, int slot, Mat4* local, Mat4* full);
    bool setReplacedMediaMatrix(const std::string& name, int slot, const Mat4* matrix);
    RenderAVLayer* replacedMediaLayer(const std::string& name, int slot) const;
    std::map<int, std::string> replacedMediaFiles(const std::string& name);
    size_t replaceableMediaCount(const std::string& name);

    // The sticker whose layer, the later in the sticker group first,
    // contains the root point; "" when none does.
    std::string stickerAt(float x, float y);

    size_t stickerCount() const { return mStickers.size(); }

private:
    StickerMainComp* loadStickerComps(Config* config);
    RenderAVLayer* createSticker(Config* config, int64_t startFrame);
    // Places the layer under the lock and sets it up; the sticker's name.
    template <class Placer>
    std::string placeSticker(Config* config, int64_t startFrame, Placer&& put);
    void placeAtAnchor(StickerRenderData& data);
    void destroySticker(StickerRenderData* data);
    void collectReplaceableLayers(StickerRenderData& data);
    // The entry of a known name and a slot with layers, or null.
    StickerRenderData* slotOwner(const std::string& name, int slot);
    StickerRenderData* find(const std::string& name) const;
    StickerRenderData* findByComp(const RenderComp* comp) const;
    bool updateWholeLoop(StickerRenderData& data, StickerConfig& rec, int64_t frame);
    void updateSectionLoop(StickerRenderData& data, const StickerConfig& rec, int64_t frame);
    // Removes the sources and composition of a replacement that failed.
    void discardReplacement(const std::string& fileKey, const std::string& compKey, RenderComp* fit);

    std::map<std::string, StickerRenderData*> mStickers;
    std::deque<std::string> mRemovalQueue;
    RenderManager* mRoot;
    std::vector<std::string> mReleasedSourceKeys;
};

}  // namespace KYVideoEngine::Core
