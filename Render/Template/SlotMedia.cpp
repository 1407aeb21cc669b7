#include "Render/Template/SlotMedia.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <set>
#include <vector>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/FitComp.h"
#include "Render/Template/LayerPlacement.h"
#include "Render/Template/MediaReplaceAttr.h"
#include "Render/Template/ReplaceConfigApplier.h"

namespace KYVideoEngine::Core {

namespace {

struct SlotSize {
    int width = 0;
    int height = 0;
};

// The "/size" of an asset JSON when it holds two integers.
bool assetJsonSize(const std::string& assetJson, SlotSize& size) {
    if (assetJson.empty()) return false;
    rapidjson::Document document;
    if (!parseJsonDocument(document, assetJson) || !document.IsObject()) return false;
    const rapidjson::Value* value = rapidjson::GetValueByPointer(document, "/size");
    if (!value || !value->IsArray() || value->Size() < 2 || !(*value)[0].IsInt() || !(*value)[1].IsInt()) {
        return false;
    }
    size.width = (*value)[0].GetInt();
    size.height = (*value)[1].GetInt();
    return true;
}

SlotSize slotSize(AVSource* oldSource, const MediaReplaceAttr& record) {
    SlotSize size;
    if (oldSource) size = {oldSource->width(false), oldSource->height(false)};
    if (record.mHasSize) {
        size = {record.mWidth, record.mHeight};
    } else if (oldSource) {
        assetJsonSize(oldSource->assetJson(), size);
    }
    return size;
}

bool needsFitComp(const AVSource* media, const MediaReplaceAttr& record, SlotSize slot) {
    if (record.mAdaptType == MediaReplaceAttr::kAdaptNone) return false;
    if (record.mAdaptType == MediaReplaceAttr::kAdaptMatrix) return true;
    return media->width(false) != slot.width || media->height(false) != slot.height;
}

}  // namespace

AVSource* replaceSlotMedia(ReplaceConfigApplier& applier, AVSource* newSource, AVSource* oldSource,
                           const MediaReplaceAttr& record, RenderAVLayer* layer) {
    AVSource* result = newSource;
    std::vector<RenderLayer*> layers;
    if (layer) {
        layers.push_back(layer);
    } else if (oldSource) {
        const std::set<RenderLayer*> users = oldSource->users();
        layers.assign(users.begin(), users.end());
    }
    if (!newSource || !newSource->isValid()) return result;

    const SlotSize slot = slotSize(oldSource, record);
    RenderManager* root = oldSource ? oldSource->renderManager() : newSource->renderManager();
    if (root && needsFitComp(newSource, record, slot)) {
        if (RenderComp* comp = createFitComp(root, slot.width, slot.height, newSource, record, true)) {
            const std::string key = root->addCompSource(comp, generateUniqueId(), std::string());
            if (AVSource* compSource = root->findSource(key)) result = compSource;
            applier.createdCompNames().push_back(comp->name());
        }
    }
    newSource->setAssetInfo(record.mAssetInfo);
    if (record.mHasPosition) {
        for (RenderLayer* placed : layers) placeLayerAt(placed, record.mPosition);
    }
    return result;
}

}  // namespace KYVideoEngine::Core
