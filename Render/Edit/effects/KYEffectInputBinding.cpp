/*
 * Swaps the template asset that stands for an effect's input for a texture source. The steps run
 * in order: build the asset's key from the parsed config, find the source under it, then bind the
 * texture in its place. A failed step yields an empty key or null, which the next one accepts and
 * does nothing with.
 */
#include "Render/Edit/effects/KYEffectInputBinding.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include "Render/Core/Identifiers.h"
#include "Render/Edit/effects/EffectTemplateContext.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// The pixel format of an RGBA texture source.
constexpr int kRgba = 2;

}  // namespace

std::string effectInputAssetKey(const rapidjson::Value& document, const char* pointer, const Config& config) {
    const rapidjson::Value* named = rapidjson::Pointer(pointer).Get(document);
    if (!named || !named->IsString()) return {};
    return config.namePrefix() + std::string(named->GetString(), named->GetStringLength());
}

AVSource* effectInputAsset(EffectTemplateContext& context, RenderManager& root, const std::string& key) {
    if (key.empty()) return nullptr;
    // Only keys the context lists are looked up, so a source that root holds for something else is
    // not returned.
    for (const std::string& made : context.sourceKeys) {
        if (made == key) return root.findSource(key);
    }
    return nullptr;
}

void bindTextureInput(EffectTemplateContext& context, RenderManager& root, AVSource* asset, int width,
                      int height) {
    if (!asset) return;
    // The texture enters root under a generated id because the asset still holds its own key until
    // replaceSource hands it over.
    const std::string key = root.addTextureSource(GLTexture(), kRgba, width, height, generateUniqueId());
    AVSource* input = key.empty() ? nullptr : root.findSource(key);
    if (!input) return;
    // The texture source takes the asset's key and layers; the asset goes.
    root.replaceSource(asset, input);
    context.inputSource = input;
}

}  // namespace KYEdit
