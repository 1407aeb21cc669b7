#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Render/Graph/RenderAVLayer.h"

namespace KYVideoEngine::Core {
class AVSource;
class RenderComp;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// The render objects that one loaded package template put into the
// project's render graph: the compositions and sources are the render
// root's (registered there under the template's unique prefix); this record
// says what to take out of it again. Only the package effect that loaded it
// releases it.
struct EffectTemplateContext {
    // Every composition the load registered, in creation order.
    std::vector<std::string> compNames;
    // Every source the load registered: the template's assets, the kind's
    // own, and last the source that shows the main composition.
    std::vector<std::string> sourceKeys;
    // The texture source that receives the effect's input every frame; null
    // when the kind or the template has none. Not owned.
    KYVideoEngine::Core::AVSource* inputSource = nullptr;
    // The template's main composition; null when the template has none. Not
    // owned.
    KYVideoEngine::Core::RenderComp* mainComp = nullptr;
    // The layer that shows the main composition, collapsed; null without a
    // main composition.
    std::unique_ptr<KYVideoEngine::Core::RenderAVLayer> layer;
    std::string mainSourceKey;
    // The package's size, which the layer is fitted to the track with.
    float packageWidth = 0.0f;
    float packageHeight = 0.0f;
};

}  // namespace KYEdit
