/*
 * Keeps a flat list of layers cut into consecutive groups, storing for each group only the index
 * where it ends. A group starts where the one before it ends, so adding or removing a layer moves
 * the ends of its own group and of all later ones. mMembers mirrors the list for membership tests,
 * and mRevision grows with each change to the list. A layer is detached from its present list
 * before it joins this one, and the destructor deletes whatever is still listed.
 */
#include "Render/Graph/LayerManager.h"

#include <algorithm>
#include <utility>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

LayerManager::LayerManager() {
    resetGroups();
}

LayerManager::~LayerManager() {
    deleteLayers();
}

void LayerManager::deleteLayers() {
    std::vector<RenderLayer*> layers;
    // The list is emptied before the first delete, so a layer destructor that calls back finds
    // nothing listed and can't disturb the vector being walked.
    layers.swap(mLayers);
    mMembers.clear();
    resetGroups();
    ++mRevision;
    for (RenderLayer* layer : layers) delete layer;
}

void LayerManager::onLayerAdded(RenderLayer* /*layer*/) {}

void LayerManager::onLayerRemoved(RenderLayer* /*layer*/) {}

void LayerManager::resetGroups() {
    mGroups.clear();
    for (int32_t g = static_cast<int32_t>(LayerGroupType::Lowest);
         g <= static_cast<int32_t>(LayerGroupType::Overlay); ++g) {
        mGroups[static_cast<LayerGroupType>(g)] = 0;
    }
}

// With ends 2, 2, 5, 5, 5, 5, one layer added to CameraFeed gives 2, 3, 6, 6, 6, 6.
void LayerManager::shiftGroups(LayerGroupType group, int delta) {
    for (auto& [g, end] : mGroups) {
        if (g >= group) end += delta;
    }
}

int LayerManager::groupEnd(LayerGroupType group) {
    const auto it = mGroups.find(group);
    return it == mGroups.end() ? 0 : it->second;
}

// The range is half-open, and {0, 0} for a value that names no group.
std::vector<int> LayerManager::groupRange(LayerGroupType group) {
    if (!isLayerGroup(group)) return {0, 0};
    if (group == LayerGroupType::Lowest) return {0, groupEnd(group)};
    return {groupEnd(static_cast<LayerGroupType>(static_cast<int32_t>(group) - 1)), groupEnd(group)};
}

int LayerManager::indexOf(const RenderLayer* layer) const {
    // Spares the scan for a layer that isn't listed, and turns null into -1.
    if (!containsLayer(layer)) return -1;
    const auto it = std::find(mLayers.begin(), mLayers.end(), layer);
    return it == mLayers.end() ? -1 : static_cast<int>(it - mLayers.begin());
}

bool LayerManager::containsLayer(const RenderLayer* layer) const {
    return layer && mMembers.count(layer) > 0;
}

// Relies on mGroups being walked in ascending group order. With ends 2, 2, 5, index 3 is position
// 1 of Content; the empty CameraFeed matches no index.
bool LayerManager::placeOf(size_t index, Place& place) const {
    int start = 0;
    const int i = static_cast<int>(index);
    for (const auto& [group, end] : mGroups) {
        if (start <= i && i < end) {
            place.group = group;
            place.position = i - start;
            return true;
        }
        start = end;
    }
    return false;
}

void LayerManager::detach(RenderLayer* layer) {
    if (RenderComp* parent = layer->parentComp()) static_cast<LayerManager*>(parent)->removeLayer(layer);
    // A layer listed here without this list being its parent's (a bare list).
    if (containsLayer(layer)) removeLayer(layer);
}

void LayerManager::insertAt(RenderLayer* layer, size_t position, LayerGroupType group) {
    mLayers.insert(mLayers.begin() + static_cast<std::ptrdiff_t>(std::min(position, mLayers.size())), layer);
    mMembers.insert(layer);
    ++mRevision;
    // The hook runs with the layer already listed but the group ends not yet moved, so it can't
    // rely on groupRange or placeOf.
    onLayerAdded(layer);
    shiftGroups(group, 1);
}

void LayerManager::addLayer(RenderLayer* layer, bool atFront, LayerGroupType group) {
    if (!layer || group == LayerGroupType::NoGroup) return;
    if (!isLayerGroup(group)) {
        logWarn("LayerManager: layer group %d is out of range, the layer is not added",
                static_cast<int>(group));
        return;
    }
    detach(layer);
    // Read after detach, which may have shrunk this very group: appending a layer that already
    // sits in range {2, 5} must use the end 4.
    const std::vector<int> range = groupRange(group);
    insertAt(layer, static_cast<size_t>(atFront ? range[0] : range[1]), group);
}

void LayerManager::insertLayer(RenderLayer* layer, uint64_t index, LayerGroupType group) {
    if (!layer || group == LayerGroupType::NoGroup) return;
    if (!isLayerGroup(group)) {
        logWarn("LayerManager: layer group %d is out of range, the layer is not inserted",
                static_cast<int>(group));
        return;
    }
    // A layer can have one owner only: it leaves the list that holds it
    // before it joins this one.
    detach(layer);
    insertAt(layer, insertPosition(index, group), group);
}

// Maps an index within the group to one in the whole list; an index past the group's end appends
// to the group. In range {2, 5}, index 1 gives 3 and index 7 gives 5.
size_t LayerManager::insertPosition(uint64_t index, LayerGroupType group) {
    const std::vector<int> range = groupRange(group);
    const uint64_t count = static_cast<uint64_t>(range[1] - range[0]);
    return index < count ? static_cast<size_t>(range[0]) + static_cast<size_t>(index)
                         : static_cast<size_t>(range[1]);
}

void LayerManager::insertLayers(const std::vector<RenderLayer*>& layers, uint64_t index,
                                LayerGroupType group) {
    if (layers.empty() || group == LayerGroupType::NoGroup) return;
    if (!isLayerGroup(group)) {
        logWarn("LayerManager: layer group %d is out of range, the layers are not inserted",
                static_cast<int>(group));
        return;
    }
    std::vector<RenderLayer*> batch;
    batch.reserve(layers.size());
    std::unordered_set<const RenderLayer*> seen;
    for (RenderLayer* layer : layers) {
        // Nulls are skipped, and a layer named twice keeps its first place in the batch.
        if (!layer || !seen.insert(layer).second) continue;
        detach(layer);
        batch.push_back(layer);
    }
    if (batch.empty()) return;
    // Worked out once every layer is detached, as each removal may have moved the group's range.
    const size_t position = std::min(insertPosition(index, group), mLayers.size());
    mLayers.insert(mLayers.begin() + static_cast<std::ptrdiff_t>(position), batch.begin(), batch.end());
    mMembers.insert(batch.begin(), batch.end());
    ++mRevision;
    for (RenderLayer* layer : batch) onLayerAdded(layer);
    shiftGroups(group, static_cast<int>(batch.size()));
}

// Refused calls return before detach and leave the layer where it is. The reference's place is
// read after detach, because taking out a layer ahead of it moves it down by one. The new layer
// joins the reference's group, even when placed after its last layer.
void LayerManager::insertNear(RenderLayer* layer, RenderLayer* reference, int after) {
    if (!layer || layer == reference || !containsLayer(reference)) return;
    detach(layer);
    Place place;
    if (!placeOf(static_cast<size_t>(indexOf(reference)), place)) return;
    insertLayer(layer, static_cast<uint64_t>(place.position + after), place.group);
}

void LayerManager::insertLayerAfter(RenderLayer* layer, RenderLayer* reference) {
    insertNear(layer, reference, 1);
}

void LayerManager::insertLayerBefore(RenderLayer* layer, RenderLayer* reference) {
    insertNear(layer, reference, 0);
}

bool LayerManager::removeLayer(RenderLayer* layer) {
    const int index = indexOf(layer);
    if (index < 0) return false;
    // Looked up before the erase, while the group ends still match the list.
    Place place;
    if (!placeOf(static_cast<size_t>(index), place)) return false;
    mLayers.erase(mLayers.begin() + index);
    mMembers.erase(layer);
    ++mRevision;
    onLayerRemoved(layer);
    shiftGroups(place.group, -1);
    return true;
}

// Unlists the group's layers without deleting them or calling onLayerRemoved. Emptying range {2,
// 5} moves this end and the later ones by -3.
void LayerManager::removeGroup(LayerGroupType group) {
    if (!isLayerGroup(group)) return;
    const std::vector<int> range = groupRange(group);
    if (range[1] <= range[0]) return;
    for (int i = range[0]; i < range[1]; ++i) mMembers.erase(mLayers[static_cast<size_t>(i)]);
    mLayers.erase(mLayers.begin() + range[0], mLayers.begin() + range[1]);
    ++mRevision;
    shiftGroups(group, range[0] - range[1]);
}

// Forgets the layers without deleting them, unlike deleteLayers.
void LayerManager::clearLayers() {
    mLayers.clear();
    mMembers.clear();
    ++mRevision;
    resetGroups();
}

// The group ends stay put, so layers from different groups trade groups as well as places.
void LayerManager::swapLayers(RenderLayer* a, RenderLayer* b) {
    const int i = indexOf(a);
    const int j = indexOf(b);
    if (i < 0 || j < 0) return;
    std::swap(mLayers[static_cast<size_t>(i)], mLayers[static_cast<size_t>(j)]);
    ++mRevision;
}

RenderLayer* LayerManager::findLayer(const std::string& uuid) const {
    if (uuid.empty()) return nullptr;
    for (RenderLayer* layer : mLayers) {
        if (layer->hasUuid(uuid)) return layer;
    }
    return nullptr;
}

RenderLayer* LayerManager::layerAfter(const std::string& uuid) const {
    if (uuid.empty()) return nullptr;
    for (size_t i = 0; i < mLayers.size(); ++i) {
        // The neighbour may belong to the next group; the last layer has none.
        if (mLayers[i]->hasUuid(uuid)) return i + 1 < mLayers.size() ? mLayers[i + 1] : nullptr;
    }
    return nullptr;
}

RenderLayer* LayerManager::layerBefore(const std::string& uuid) const {
    if (uuid.empty()) return nullptr;
    // Searches from the back, so if several layers match, the last one counts, whereas layerAfter
    // takes the first. The test comes before the decrement, which keeps the unsigned index from
    // wrapping at 0.
    for (size_t i = mLayers.size(); i-- > 0;) {
        if (mLayers[i]->hasUuid(uuid)) return i > 0 ? mLayers[i - 1] : nullptr;
    }
    return nullptr;
}

LayerGroupType LayerManager::layerGroup(const std::string& uuid) const {
    if (uuid.empty()) return LayerGroupType::NoGroup;
    for (size_t i = 0; i < mLayers.size(); ++i) {
        if (!mLayers[i]->hasUuid(uuid)) continue;
        Place place;
        return placeOf(i, place) ? place.group : LayerGroupType::NoGroup;
    }
    return LayerGroupType::NoGroup;
}

void LayerManager::detachSources() {
    for (RenderLayer* layer : layers()) {
        // The flag rules out other layers before the costlier dynamic_cast.
        if (!(layer->flags() & RenderLayer::kFlagAudioVideo)) continue;
        if (auto* av = dynamic_cast<RenderAVLayer*>(layer)) av->setSource(nullptr);
    }
}

}  // namespace KYVideoEngine::Core
