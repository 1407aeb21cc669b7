#pragma once

#include <rapidjson/fwd.h>

#include <functional>
#include <string>
#include <vector>

#include "Render/Template/TextImageTarget.h"

namespace KYVideoEngine::Core {

class Config;
class RenderComp;
class RenderContext;

// The host's text-image callback: given a text slot's asset JSON, where to
// find (or draw) its image.
using TextImageCallback = std::function<TextImageTarget(const rapidjson::Value& assetJson)>;

// Applies a replace configuration to the graph that holds comp: the user's
// media into the slots, replacement text into images and text sources.
// keys are the source keys that exist already.
void applyDynamicReplaceConfig(RenderComp* comp, std::vector<std::string> keys, const std::string& json,
                               Config* config, TextImageCallback callback);
// The same for a dynamic template played by its render context.
void applyRenderContextReplaceConfig(RenderContext* context, const std::string& json,
                                     TextImageCallback callback);

}  // namespace KYVideoEngine::Core
