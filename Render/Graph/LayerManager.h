#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "Render/Graph/LayerGroupType.h"

namespace KYVideoEngine::Core {

class RenderLayer;

// The ordered layer list of a composition (first drawn first), split into
// six consecutive groups whose end indices the list keeps. The list owns its
// layers. A layer is in at most one list: every operation that puts a layer
// here takes it out of the list of its parent composition (or of this one)
// first. Walks iterate a copy (layers()), so hooks may change the list.
class LayerManager {
public:
    LayerManager();
    virtual ~LayerManager();
    LayerManager(const LayerManager&) = delete;
    LayerManager& operator=(const LayerManager&) = delete;

    virtual void onLayerAdded(RenderLayer* layer);
    virtual void onLayerRemoved(RenderLayer* layer);

    // Every group empty.
    void resetGroups();
    // Adds delta to the end of every group from group on.
    void shiftGroups(LayerGroupType group, int delta);
    // {begin, end} of the group's indices; {0, 0} for NoGroup.
    std::vector<int> groupRange(LayerGroupType group);

    // Null layers, NoGroup and group values outside 1..6 are refused.
    void addLayer(RenderLayer* layer, bool atFront, LayerGroupType group);
    // At group begin + index, or at the group's end when index is past it.
    void insertLayer(RenderLayer* layer, uint64_t index, LayerGroupType group);
    // The layers, in their order, as insertLayer puts one: in one move of
    // the list, so that adding many costs no more than adding one. Null
    // layers and repeats are skipped.
    void insertLayers(const std::vector<RenderLayer*>& layers, uint64_t index, LayerGroupType group);
    // Right after / at the place of reference, in its group; nothing when
    // reference is not listed here or is the layer itself.
    void insertLayerAfter(RenderLayer* layer, RenderLayer* reference);
    void insertLayerBefore(RenderLayer* layer, RenderLayer* reference);
    // Unlinks the layer (it is neither deleted nor told); false when absent.
    bool removeLayer(RenderLayer* layer);
    // Unlinks the group's layers without the hook.
    void removeGroup(LayerGroupType group);
    // Unlinks every layer without the hooks; the caller keeps them.
    void clearLayers();
    // Exchanges the places (not the group ends) of two listed layers.
    void swapLayers(RenderLayer* a, RenderLayer* b);

    std::vector<RenderLayer*> layers() const { return mLayers; }
    size_t layerCount() const { return mLayers.size(); }
    bool containsLayer(const RenderLayer* layer) const;
    RenderLayer* findLayer(const std::string& uuid) const;
    RenderLayer* layerAfter(const std::string& uuid) const;
    RenderLayer* layerBefore(const std::string& uuid) const;
    LayerGroupType layerGroup(const std::string& uuid) const;
    // Every audio-video layer drops its source.
    void detachSources();
    // Counts every change of the list (and of a listed layer's uuid), so
    // that layers may keep what they looked up in it until it changes.
    uint64_t revision() const { return mRevision; }
    void noteLayersChanged() { ++mRevision; }

protected:
    // Deletes every listed layer; for a composition's destructor, which must
    // let its layers go while it is still whole.
    void deleteLayers();

private:
    struct Place {
        LayerGroupType group = LayerGroupType::NoGroup;
        int position = 0;
    };
    // The group and position of the layer at index; false when no group holds it.
    bool placeOf(size_t index, Place& place) const;
    int indexOf(const RenderLayer* layer) const;
    int groupEnd(LayerGroupType group);
    // Takes the layer out of the list that holds it (its parent
    // composition's, or this one).
    void detach(RenderLayer* layer);
    void insertAt(RenderLayer* layer, size_t position, LayerGroupType group);
    size_t insertPosition(uint64_t index, LayerGroupType group);
    void insertNear(RenderLayer* layer, RenderLayer* reference, int after);

    std::vector<RenderLayer*> mLayers;
    // The listed layers, for membership tests without a walk of the list.
    std::unordered_set<const RenderLayer*> mMembers;
    std::map<LayerGroupType, int32_t> mGroups;
    uint64_t mRevision = 0;
};

}  // namespace KYVideoEngine::Core
