#pragma once

#include <string>

#include "tests/support/GraphTestTemplate.h"

namespace KYVideoEngine::Core {
class RenderAVLayer;
class RenderComp;
class RenderManager;
}  // namespace KYVideoEngine::Core

namespace kytest {

// Whether the harness draws a frame of the root: not when its compositions
// hold more than a few hundred layers in all. Loading and walking such a
// graph costs little, but the software rasteriser compiles a program for
// every layer it draws, a few milliseconds each: linear work, not a hang,
// that would only slow the harness down.
bool worthDrawing(KYVideoEngine::Core::RenderManager& root);

// A small render root for hostile composition JSON: sources "solid" (a
// colour), "inner" (a composition with a solid layer), "self" (the
// composition under test, so that its layers can show it) and "other" (a
// composition that shows "self", collapsed and not), and a root layer
// showing "self". Layers of loaded JSON may name any of them, and data files
// written under "datas/".
class FuzzGraphRoot {
public:
    // Compositions from a file may be up to 16384 on a side: drawn at the
    // default preview scale of 5 % they stay cheap on the software rasteriser.
    explicit FuzzGraphRoot(int previewScale = 5);
    ~FuzzGraphRoot();
    FuzzGraphRoot(const FuzzGraphRoot&) = delete;
    FuzzGraphRoot& operator=(const FuzzGraphRoot&) = delete;

    GraphTestTemplate& tpl() { return mTemplate; }
    KYVideoEngine::Core::RenderComp& comp() { return *mComp; }
    KYVideoEngine::Core::RenderAVLayer& rootLayer() { return *mRootLayer; }

    // Loads the text into the composition under test (nothing when it does
    // not parse) and sets the root up again.
    void load(const std::string& json);
    // Every walk of the graph over what was loaded: animation, dirtiness,
    // frame requests, audio, ui keys, dynamic sources, copies and deep
    // clones, a rendered frame (when a GL context is current), release.
    void exercise();
    // Renders the root's frame when a GL context is current and the graph
    // is worth drawing; false when not.
    bool renderFrame(int64_t frame);

private:
    GraphTestTemplate mTemplate;
    KYVideoEngine::Core::RenderComp* mComp = nullptr;
    KYVideoEngine::Core::RenderAVLayer* mRootLayer = nullptr;
};

}  // namespace kytest
