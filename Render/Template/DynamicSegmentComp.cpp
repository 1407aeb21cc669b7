/*
 * Keeps two parallel lists, the slot compositions and the segment's layers that show them, and
 * fills or searches the slots through them. The lists are empty until collectSources() runs;
 * neither load() nor setup() calls it here, so it has to follow any change to the layers. Searches
 * compare the path that replaceFile() stored in a slot.
 */
#include "Render/Template/DynamicSegmentComp.h"

#include <utility>

#include "Render/Graph/RenderManager.h"

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/DynamicSourceComp.h"

namespace KYVideoEngine::Core {

DynamicSegmentComp::DynamicSegmentComp(RenderManager* owner, std::string name)
    : DynamicComp(owner, std::move(name), kTypeSegment) {}

DynamicSegmentComp::DynamicSegmentComp(RenderManager* owner, std::string name, int32_t dynamicType)
    : DynamicComp(owner, std::move(name), dynamicType) {}

// The pointer lists are collected afresh instead of copied, since the other segment's entries
// would point at its own layers.
DynamicSegmentComp::DynamicSegmentComp(const DynamicSegmentComp& other) : DynamicComp(other) {
    collectSources();
}

DynamicSegmentComp::DynamicSegmentComp(const DynamicSegmentComp& other, KeyMap& keyMap)
    : DynamicComp(other, keyMap) {
    collectSources();
}

DynamicSegmentComp::~DynamicSegmentComp() = default;

void DynamicSegmentComp::setup() {
    DynamicComp::setup();
}

void DynamicSegmentComp::load(const rapidjson::Value& value, Config* config) {
    DynamicComp::load(value, config);
}

void DynamicSegmentComp::collectSources() {
    mSourceComps.clear();
    mLayers.clear();
    collectDynamicSourceComps(mSourceComps, mLayers);
}

// Slot i takes media[i] and surplus media are ignored: with 3 media and 2 slots, out gets 3
// entries and the last stays null. With 1 medium and 2 slots nothing is replaced and out holds one
// null.
void DynamicSegmentComp::replaceAll(const std::vector<ZuReplaceableAssetInfo>& media,
                                    std::vector<RenderAVLayer*>* out) {
    if (out) out->assign(media.size(), nullptr);
    if (media.size() < sourceCount()) return;
    for (size_t i = 0; i < sourceCount(); ++i) {
        // A fresh start for each slot, because replaceFile() may rewrite the one it is given.
        TimeUnit start;
        mSourceComps[i]->replaceFile(media[i], start);
        if (out) (*out)[i] = mLayers[i];
    }
}

DynamicSourceComp* DynamicSegmentComp::findSourceCompByPath(const std::string& path) const {
    // A slot that was never filled has an empty path, so an empty search would match it.
    if (path.empty()) return nullptr;
    for (DynamicSourceComp* comp : mSourceComps) {
        if (comp->mediaPath() == path) return comp;
    }
    return nullptr;
}

void DynamicSegmentComp::findSourceCompsByPath(const std::string& path,
                                               std::vector<DynamicSourceComp*>& out) const {
    if (path.empty()) return;
    for (DynamicSourceComp* comp : mSourceComps) {
        if (comp->mediaPath() == path) out.push_back(comp);
    }
}

RenderAVLayer* DynamicSegmentComp::sourceLayerByPath(const std::string& path) const {
    if (path.empty()) return nullptr;
    for (size_t i = 0; i < mSourceComps.size(); ++i) {
        if (mSourceComps[i]->mediaPath() == path) return mLayers[i];
    }
    return nullptr;
}

// Gathers the layers registered as users of a matching slot's source, which can be more than the
// one layer held in mLayers.
void DynamicSegmentComp::collectUserLayersByPath(const std::string& path,
                                                 std::vector<RenderLayer*>& out) const {
    if (path.empty()) return;
    for (size_t i = 0; i < mSourceComps.size(); ++i) {
        if (mSourceComps[i]->mediaPath() != path) continue;
        AVSource* source = mLayers[i]->source();
        if (!source) continue;
        for (RenderLayer* user : source->users()) out.push_back(user);
    }
}

}  // namespace KYVideoEngine::Core
