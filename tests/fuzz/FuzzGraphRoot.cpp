/*
 * Builds a small render graph around one composition, fills that composition from JSON text and
 * runs the graph's walks over it. The constructor wires up the fixed sources and layers, load puts
 * the parsed text into mComp, and exercise then walks, copies, draws and releases what was loaded.
 * mComp and mRootLayer are plain pointers into the graph of mTemplate, which this class never
 * deletes. Compositions may show each other in cycles, so the layer count that decides about
 * drawing enters each of them once.
 */
#include "tests/fuzz/FuzzGraphRoot.h"

#include <rapidjson/document.h>

#include <map>
#include <set>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Graph/AudioSegment.h"
#include "Render/Graph/FrameRequestMap.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicSourceComp.h"
#include "tests/support/GLTestEnvironment.h"

namespace kytest {

using namespace KYVideoEngine::Core;

namespace {

GraphTestTemplate::Options smallRoot(int previewScale) {
    GraphTestTemplate::Options options;
    options.width = 64;
    options.height = 48;
    options.frames = 50;
    options.previewScale = previewScale;
    return options;
}

constexpr size_t kMaxDrawnLayers = 256;

// The layers of comp and of the compositions its layers show, each
// composition counted once; stops counting past the limit.
void countLayers(RenderComp& comp, std::set<const RenderComp*>& seen, size_t& count) {
    // This ends the recursion when "self" shows "other" and "other" shows "self". A layer still
    // counts when its composition was seen before: two layers showing one composition of 10 layers
    // give 12.
    if (!seen.insert(&comp).second) return;
    for (RenderLayer* layer : comp.layers()) {
        if (++count > kMaxDrawnLayers) return;
        auto* av = dynamic_cast<RenderAVLayer*>(layer);
        AVSource* source = av ? av->source() : nullptr;
        if (source && source->sourceType() == AVSource::kTypeComp && source->comp())
            countLayers(*source->comp(), seen, count);
    }
}

}  // namespace

// The count is exact only up to the limit: 256 layers are still drawn, while a graph of 5000 ends
// the walk soon after 257 and is refused.
bool worthDrawing(RenderManager& root) {
    std::set<const RenderComp*> seen;
    size_t count = 0;
    countLayers(root, seen, count);
    return count <= kMaxDrawnLayers;
}

// Each source is registered before a layer names it with setSourceKey, and each layer joins its
// composition before it gets its key. At 25 frames a second the layer in "inner" lasts 0.8 s and
// the others 2 s.
FuzzGraphRoot::FuzzGraphRoot(int previewScale) : mTemplate(smallRoot(previewScale)) {
    RenderManager& root = mTemplate.root();
    root.addSolidSource(Color(1, 0, 0, 1), 16, 16, "solid", "");
    RenderComp* inner = new RenderComp(&root, 32, 32, 20, "inner");
    auto* innerLayer = new RenderAVLayer(inner);
    innerLayer->setDuration(TimeUnit(int64_t{20}, 25.0));
    inner->addLayer(innerLayer, false, LayerGroupType::Content);
    innerLayer->setSourceKey("solid", true);
    root.addCompSource(inner, "inner", "");
    mComp = new RenderComp(&root, 48, 32, 50, "comp");
    root.addCompSource(mComp, "self", "");
    // A second composition that shows the one under test, collapsed and
    // not: a layer showing it closes a cycle of two.
    RenderComp* other = new RenderComp(&root, 48, 32, 50, "other");
    for (const int32_t flags : {RenderLayer::kFlagCollapse, 0}) {
        auto* layer = new RenderAVLayer(other);
        layer->setFlags(flags, true);
        layer->setDuration(TimeUnit(int64_t{50}, 25.0));
        other->addLayer(layer, false, LayerGroupType::Content);
        layer->setSourceKey("self", true);
    }
    root.addCompSource(other, "other", "");
    // This layer makes mComp reachable from the root; without it, walks that start there would not
    // come to the loaded layers.
    mRootLayer = new RenderAVLayer(&root);
    mRootLayer->setDuration(TimeUnit(int64_t{50}, 25.0));
    root.addLayer(mRootLayer, false, LayerGroupType::Content);
    mRootLayer->setSourceKey("self", true);
}

FuzzGraphRoot::~FuzzGraphRoot() = default;

void FuzzGraphRoot::load(const std::string& json) {
    rapidjson::Document document;
    // Text that does not parse leaves mComp as it was, since nothing has touched it yet.
    if (!parseJsonDocument(document, json)) return;
    mComp->load(document, &mTemplate.config());
    mComp->setup();
    mTemplate.root().setup();
}

bool FuzzGraphRoot::renderFrame(int64_t frame) {
    RenderManager& root = mTemplate.root();
    if (!GLTestEnvironment::context() || !worthDrawing(root)) return false;
    root.setCurrentTime(TimeUnit(frame, root.frameRate()));
    root.renderFrame(GLTexture());
    return true;
}

void FuzzGraphRoot::exercise() {
    RenderManager& root = mTemplate.root();
    RenderComp& comp = *mComp;
    (void)comp.isAnimated();
    (void)comp.isDirty();
    (void)root.isAnimated();
    for (const int64_t frame : {int64_t{0}, int64_t{7}, int64_t{49}}) {
        FrameRequestMap requests;
        root.collectSourceFrames(TimeUnit(frame, 25.0), requests);
    }
    std::map<std::string, std::vector<AudioSegment>> segments;
    root.collectAudioSegments(segments, AudioSegment(0.0, 2.0, 0.0));
    std::vector<RenderLayer*> found;
    root.findLayersByUiKeyPrefixRecursive("", found);
    root.findLayersByUiKeyPrefixRecursive("d", found);
    std::vector<DynamicSourceComp*> dynamicComps;
    std::vector<RenderAVLayer*> dynamicLayers;
    root.collectDynamicSourceComps(dynamicComps, dynamicLayers);
    // A copy sharing sources, and a deep clone with sources of its own.
    const std::string copy = root.cloneComp(&comp);
    RenderComp::KeyMap keys;
    const std::string clone = root.cloneComp(&comp, keys);
    renderFrame(0);
    renderFrame(13);
    // The composition is released while both copies still exist, one of them sharing its sources;
    // the copies go afterwards, by the names cloneComp returned.
    comp.release();
    root.removeComp(copy, true);
    root.removeComp(clone, true);
}

}  // namespace kytest
