#pragma once

#include <memory>
#include <string>
#include <vector>

namespace KYVideoEngine::Core {
class AVSource;
class RenderAVLayer;
class RenderComp;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYTransitionPackage;

// The render objects that one loaded transition template owns in the
// project's render graph: what must be removed from it again. The
// compositions and sources belong to the render manager's registry and pool;
// the layer that shows the main composition, and the composition source it
// binds, are made at the first frame the transition is drawn.
struct TransitionTemplateContext {
    // The package the objects were made from: its configuration outlives
    // them, whatever package the effect holds by then.
    std::shared_ptr<KYTransitionPackage> package;
    // In the order of the template's "comps".
    std::vector<std::string> compNames;
    // The template's asset sources; the two texture inputs carry asset keys.
    std::vector<std::string> sourceKeys;
    // The inputs of the outgoing and of the incoming clip; null when the
    // template names no such asset.
    KYVideoEngine::Core::AVSource* firstSource = nullptr;
    KYVideoEngine::Core::AVSource* secondSource = nullptr;
    KYVideoEngine::Core::RenderComp* mainComp = nullptr;
    // Owned; null until the first frame.
    KYVideoEngine::Core::RenderAVLayer* layer = nullptr;
    std::string mainSourceKey;
    // The composition and its size the layer was last placed for.
    KYVideoEngine::Core::RenderComp* placedIn = nullptr;
    int placedWidth = -1;
    int placedHeight = -1;
};

}  // namespace KYEdit
