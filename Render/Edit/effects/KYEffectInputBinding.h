#pragma once

#include <rapidjson/fwd.h>

#include <string>

namespace KYVideoEngine::Core {
class AVSource;
class Config;
class RenderManager;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

struct EffectTemplateContext;

// The prefixed key of the template asset that shows the effect's input:
// the string at pointer in the parsed config.json after the template's
// name prefix; empty when the pointer holds no string.
std::string effectInputAssetKey(const rapidjson::Value& document, const char* pointer,
                                const KYVideoEngine::Core::Config& config);

// The source of the context under key, or null when the load made none.
KYVideoEngine::Core::AVSource* effectInputAsset(EffectTemplateContext& context,
                                                KYVideoEngine::Core::RenderManager& root,
                                                const std::string& key);

// Puts a texture source of width x height in the asset's place (its key and
// its layers); the context's input source becomes it.
void bindTextureInput(EffectTemplateContext& context, KYVideoEngine::Core::RenderManager& root,
                      KYVideoEngine::Core::AVSource* asset, int width, int height);

}  // namespace KYEdit
