#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Render/text/TextBuilder.h"
#include "Render/text/TextSourceProvider.h"

namespace KYEdit {

class KYTextBubblePackage;
class ZuBubbleComp;

// The render objects of one loaded bubble template. It keeps the package it
// was loaded from alive: a replaced package goes with its last context.
struct BubbleTemplateContext {
    std::shared_ptr<KYTextBubblePackage> package;
    // Registered with the render manager, which owns it.
    ZuBubbleComp* mainComp = nullptr;
    // Every composition and asset source the load made, in template order.
    std::vector<std::string> compNames;
    std::vector<std::string> sourceKeys;
    // The provider, declared last, goes first: it lays out with the builder.
    std::unique_ptr<KYVideoEngine::Core::TextBuilder> textBuilder;
    std::unique_ptr<KYVideoEngine::Core::TextSourceProvider> textProvider;
    std::string mainSourceKey;
};

}  // namespace KYEdit
