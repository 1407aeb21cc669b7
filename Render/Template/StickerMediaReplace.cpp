// Putting the host's media into a sticker's replaceable slots, and reading
// and setting where the fitted media sits.
#include "Render/Core/EulerAngles.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/Quaternion.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/FitComp.h"
#include "Render/Template/RootRenderLock.h"
#include "Render/Template/StickerConfig.h"
#include "Render/Template/StickerManager.h"

namespace KYVideoEngine::Core {
namespace {

// The adapt type of a fitting composition that covers its slot.
constexpr int kAdaptCover = 1;

// One asset may be used by several layers, so the whole slot is switched to the new key. Each
// parent is marked dirty because its content changes without its time changing.
void showInSlot(const std::vector<RenderAVLayer*>& layers, const std::string& key) {
    for (RenderAVLayer* layer : layers) {
        layer->setSourceKey(key, true);
        if (RenderComp* parent = layer->parentComp()) parent->setDirty(true);
    }
}

}  // namespace

// Requiring at least one layer is what lets the replace methods call layers.front() without a
// check.
StickerManager::StickerRenderData* StickerManager::slotOwner(const std::string& name, int slot) {
    StickerRenderData* data = find(name);
    if (!data) return nullptr;
    const auto it = data->replaceableLayers.find(slot);
    return it == data->replaceableLayers.end() || it->second.empty() ? nullptr : data;
}

// Builds the replacement completely before touching the slot: a file source, a composition of the
// old source's size that fits the media, and a source for that composition. Only when all three
// exist are the record and the layers changed.
bool StickerManager::replaceStickerMedia(const std::string& name, const std::string& path, int slot,
                                         bool followLoops) {
    RootRenderLock lock(mRoot, "StickerManager::replaceStickerMedia");
    if (!lock.held()) return false;
    StickerRenderData* data = slotOwner(name, slot);
    if (!data) return false;
    const std::vector<RenderAVLayer*>& layers = data->replaceableLayers[slot];
    AVSource* old = layers.front()->source();
    if (!old) return false;

    const std::string fileKey = mRoot->addFileSource(path, generateUniqueId(), 0.0, std::string());
    AVSource* file = mRoot->findSource(fileKey);
    // A file that can't be opened leaves fit null, which leaves the composition key empty and
    // compSource null, so the one test below catches a failure at any stage.
    RenderComp* fit = file && file->isValid()
                          ? createFitComp(mRoot, old->width(false), old->height(false), file, kAdaptCover)
                          : nullptr;
    RenderManager* oldRoot = old->renderManager() ? old->renderManager() : mRoot;
    const std::string compKey =
        fit ? oldRoot->addCompSource(fit, generateUniqueId(), std::string()) : std::string();
    AVSource* compSource = compKey.empty() ? nullptr : oldRoot->findSource(compKey);
    if (!compSource) {
        discardReplacement(fileKey, compKey, fit);
        return false;
    }
    compSource->setAssetInfo(*old->assetInfo());

    // Listing the new sources and the composition in the record hands them to destroySticker,
    // which removes them with the sticker.
    data->sourceKeys.push_back(fileKey);
    data->sourceKeys.push_back(compKey);
    data->comps.push_back(fit);
    const std::vector<RenderLayer*> fitLayers = fit->layers();
    // The fitted media is the composition's first layer. A null entry is possible, and the matrix
    // methods test for it.
    data->replacedLayers[slot] =
        fitLayers.empty() ? nullptr : dynamic_cast<RenderAVLayer*>(fitLayers.front());
    data->replacedFiles[slot] = path;
    showInSlot(layers, compKey);
    const int32_t kind = file->mediaType();
    if (followLoops && (kind == AVSource::kMediaVideo || kind == AVSource::kMediaGif)) {
        // updateWholeLoop moves this source's time offset on at each new pass, so the media plays
        // on instead of starting over. With a period of 60 frames at 30 fps, pass 2 gives an
        // offset of 4 seconds.
        data->loopVideoKeys[slot] = compKey;
        // Makes a sticker already in a later pass see a change of pass at its next update, which
        // is when the new source gets its offset. In pass 0 the offset would be 0 anyway.
        data->config->stickerConfig()->mLastLoop = 0;
    } else {
        // Drops the key of an earlier looping replacement, so that the clock stops shifting a
        // source the slot no longer shows.
        data->loopVideoKeys.erase(slot);
    }
    // The old source is only noted here and released in the next processRemovals.
    mReleasedSourceKeys.push_back(old->key());
    return true;
}

void StickerManager::discardReplacement(const std::string& fileKey, const std::string& compKey,
                                        RenderComp* fit) {
    mRoot->removeSource(compKey, true);
    mRoot->removeSource(fileKey, true);
    if (fit) mRoot->removeComp(fit->name(), true);
}

// Binds the file's own source to the slot's layers with no fitting composition between, so nothing
// here scales the media to the slot. The old source may be null, as its size isn't needed.
bool StickerManager::replaceStickerMediaDirect(const std::string& name, const std::string& path, int slot) {
    RootRenderLock lock(mRoot, "StickerManager::replaceStickerMediaDirect");
    if (!lock.held()) return false;
    StickerRenderData* data = slotOwner(name, slot);
    if (!data) return false;
    const std::vector<RenderAVLayer*>& layers = data->replaceableLayers[slot];
    AVSource* old = layers.front()->source();
    const std::string fileKey = mRoot->addFileSource(path, generateUniqueId(), 0.0, std::string());
    AVSource* file = mRoot->findSource(fileKey);
    if (!file || !file->isValid()) {
        mRoot->removeSource(fileKey, true);
        return false;
    }
    data->sourceKeys.push_back(fileKey);
    data->replacedFiles[slot] = path;
    showInSlot(layers, fileKey);
    if (old) mReleasedSourceKeys.push_back(old->key());
    return true;
}

bool StickerManager::replacedMediaMatrices(const std::string& name, int slot, Mat4* local, Mat4* full) {
    RootRenderLock lock(mRoot, "StickerManager::replacedMediaMatrices");
    if (!lock.held()) return false;
    StickerRenderData* data = find(name);
    if (!data) return false;
    const auto replaced = data->replacedLayers.find(slot);
    if (replaced == data->replacedLayers.end() || !replaced->second) return false;
    const Mat4 localMatrix = replaced->second->pixelLocalMatrix2DAt(0, false);
    if (local) *local = localMatrix;
    if (full) {
        // The fitted layer's matrix acts first, then the slot layer's, then the sticker layer's.
        // For plain moves of (0, 5), (10, 0) and (100, 50) the sum is (110, 55). When several
        // layers use the slot, the first one stands for it.
        Mat4 world(true);
        const auto slotLayers = data->replaceableLayers.find(slot);
        if (slotLayers != data->replaceableLayers.end() && !slotLayers->second.empty())
            world = slotLayers->second.front()->pixelWorldMatrixAt(0, false);
        *full = data->layer->pixelLocalMatrix2DAt(0, false) * world * localMatrix;
    }
    return true;
}

bool StickerManager::setReplacedMediaMatrix(const std::string& name, int slot, const Mat4* matrix) {
    RootRenderLock lock(mRoot, "StickerManager::setReplacedMediaMatrix");
    if (!lock.held()) return false;
    StickerRenderData* data = find(name);
    if (!data || !matrix) return false;
    const auto replaced = data->replacedLayers.find(slot);
    if (replaced == data->replacedLayers.end() || !replaced->second) return false;
    RenderAVLayer* layer = replaced->second;
    Vec3 position;
    Quaternion rotation;
    Vec3 scale;
    // The layer keeps its anchor, so the position is solved for that anchor. The matrix is meant
    // as the local one that replacedMediaMatrices gives, not the full one.
    Mat4::decomposeWithAnchor(*matrix, layer->anchorAt(0), position, rotation, scale);
    EulerAngles angles;
    angles.setFromQuaternion(rotation, 0);
    layer->setPositionAt(position, 0);
    layer->setScaleAt(scale, 0);
    // Only the turn about z is kept, converted from radians: pi/2 is stored as 90. Rotation about
    // x or y in the matrix is lost.
    layer->setRotationAt(Vec3(0, 0, radToDeg(angles.z())), 0);
    if (RenderComp* parent = layer->parentComp()) parent->setDirty(true);
    return true;
}

RenderAVLayer* StickerManager::replacedMediaLayer(const std::string& name, int slot) const {
    const StickerRenderData* data = find(name);
    if (!data) return nullptr;
    const auto it = data->replacedLayers.find(slot);
    return it == data->replacedLayers.end() ? nullptr : it->second;
}

// The map is returned by value and copied under the lock, so later replacements don't alter what
// the caller holds.
std::map<int, std::string> StickerManager::replacedMediaFiles(const std::string& name) {
    RootRenderLock lock(mRoot, "StickerManager::replacedMediaFiles");
    if (!lock.held()) return {};
    const StickerRenderData* data = find(name);
    return data ? data->replacedFiles : std::map<int, std::string>();
}

// Counts slots, not layers, and includes a slot whose asset had no source, which the replace
// methods refuse.
size_t StickerManager::replaceableMediaCount(const std::string& name) {
    RootRenderLock lock(mRoot, "StickerManager::replaceableMediaCount");
    if (!lock.held()) return 0;
    const StickerRenderData* data = find(name);
    return data ? data->replaceableLayers.size() : 0;
}

}  // namespace KYVideoEngine::Core
