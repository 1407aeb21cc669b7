// Face touch over the whole root and chroma keys on the camera layers.
#include <algorithm>

#include "Render/Effects/ChromaKeyEffect.h"
#include "Render/Effects/FaceTouch.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderAdjustmentLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/CameraChromaKey.h"
#include "Render/Template/CameraTemplateManager.h"
#include "Render/Template/Config.h"
#include "Render/Template/RootRenderLock.h"

namespace KYVideoEngine::Core {
namespace {

// Holds a setting to 1..1000: 0 becomes 1 and 5000 becomes 1000.
float clampKeyValue(float value) {
    return std::clamp(value, 1.0f, 1000.0f);
}

}  // namespace

// ---- face touch ----

void CameraTemplateManager::enableFaceTouch() {
    // The layer is built once and afterwards just switched on again, with the effect values it was
    // given then.
    if (mFaceTouchLayer) {
        mFaceTouchLayer->setEnabled(true);
        return;
    }
    RootRenderLock lock(mRoot, "CameraTemplateManager::enableFaceTouch");
    // Without the lock nothing has been changed yet, so a later call can try again.
    if (!lock.held()) return;
    auto* layer = new RenderAdjustmentLayer(mRoot);
    const double rate = mRoot->frameRate();
    // The layer spans the root from frame 0 over its whole frame count, both counted at the root's
    // own rate.
    layer->setInPoint(TimeUnit(int64_t{0}, rate));
    layer->setDuration(TimeUnit(static_cast<int64_t>(mRoot->frameCount()), rate));
    mRoot->addLayer(layer, false, LayerGroupType::CameraFeed);
    RenderEffect* made = RenderEffect::create(FaceTouch::kMatchName, layer);
    auto* effect = dynamic_cast<FaceTouch*>(made);
    if (effect) {
        // The size is read from the root at creation; enabling the layer again does not read it
        // anew.
        effect->setWidth(mRoot->width(false));
        effect->setHeight(mRoot->height(false));
        effect->setBlur(5);
        effect->setWhiten(30);
        effect->setRedden(40);
        effect->setPinking(40);
        effect->setSkinRange(10);
        layer->addEffect(effect);
    } else {
        // The layer stays in the root even without an effect, and because mFaceTouchLayer is set
        // below, later calls do not try to create the effect again.
        delete made;
    }
    layer->setup();
    mFaceTouchLayer = layer;
    mFaceTouchEffect = effect;
}

// Hides the layer but keeps it and its effect for the next enableFaceTouch(); before the first one
// this does nothing.
void CameraTemplateManager::disableFaceTouch() {
    if (mFaceTouchLayer) mFaceTouchLayer->setEnabled(false);
}

// ---- chroma keys ----

const std::vector<RenderAVLayer*>* CameraTemplateManager::activeCameraLayers() const {
    // Null means no active template or one without camera layers. The list belongs to
    // mCameraLayers and goes away when unload() erases the template's entry.
    if (!mActiveConfig) return nullptr;
    const auto it = mCameraLayers.find(mActiveConfig->mainCompName());
    return it == mCameraLayers.end() ? nullptr : &it->second;
}

// Keys are filed under the layer's uuid. The returned pointer is borrowed from mChromaKeys and
// dies when unload() clears the map.
CameraChromaKey* CameraTemplateManager::keyOf(RenderAVLayer* layer) const {
    const auto it = mChromaKeys.find(layer->uuid());
    return it == mChromaKeys.end() ? nullptr : it->second.get();
}

void CameraTemplateManager::enableChromaKey() {
    // Set before the layers are looked up, so the wish is remembered without a template and
    // update() acts on it once one is active.
    mChromaEnabled = true;
    const std::vector<RenderAVLayer*>* layers = activeCameraLayers();
    if (!layers) return;
    for (RenderAVLayer* layer : *layers) {
        // update() comes through here on each call while keying is on, so a layer that has a key
        // gets it resumed, not a second one.
        if (CameraChromaKey* key = keyOf(layer)) {
            key->setSuspended(false);
            continue;
        }
        auto key = std::make_unique<CameraChromaKey>();
        key->attach(layer);
        mChromaKeys[layer->uuid()] = std::move(key);
    }
}

void CameraTemplateManager::disableChromaKey() {
    // Must be cleared too, or the next update() would resume the keys suspended below.
    mChromaEnabled = false;
    const std::vector<RenderAVLayer*>* layers = activeCameraLayers();
    if (!layers) return;
    for (RenderAVLayer* layer : *layers) {
        if (CameraChromaKey* key = keyOf(layer)) key->setSuspended(true);
    }
}

// The index follows the order in which loadTemplate() found the camera layers. A layer that has
// not been given a key also yields null.
CameraChromaKey* CameraTemplateManager::chromaKeyAt(int index) const {
    const std::vector<RenderAVLayer*>* layers = activeCameraLayers();
    if (!layers || index < 0 || static_cast<size_t>(index) >= layers->size()) return nullptr;
    return keyOf((*layers)[static_cast<size_t>(index)]);
}

// Puts the manager's values over the ones CameraChromaKey::attach() set from its own fields, which
// is why update() runs this after enableChromaKey(). Suspended effects are reached as well, so
// they come back with current values.
void CameraTemplateManager::applyChromaSettings() {
    const std::vector<RenderAVLayer*>* layers = activeCameraLayers();
    if (!layers) return;
    for (RenderAVLayer* layer : *layers) {
        const CameraChromaKey* key = keyOf(layer);
        ChromaKeyEffect* effect = key ? key->effect() : nullptr;
        if (!effect) continue;
        effect->setKeyColor(mKeyColor);
        effect->setSimilarity(mSimilarity);
        effect->setSmoothness(mSmoothness);
        effect->setSpillReduce(mSpillReduce);
    }
}

void CameraTemplateManager::setKeyColor(const Color& color) {
    // Stored even when no layer can take it yet; a later applyChromaSettings() passes it on.
    mKeyColor = color;
    applyChromaSettings();
}

void CameraTemplateManager::setSimilarity(float value) {
    mSimilarity = clampKeyValue(value);
    applyChromaSettings();
}

void CameraTemplateManager::setSmoothness(float value) {
    mSmoothness = clampKeyValue(value);
    applyChromaSettings();
}

void CameraTemplateManager::setSpillReduce(float value) {
    mSpillReduce = clampKeyValue(value);
    applyChromaSettings();
}

}  // namespace KYVideoEngine::Core
