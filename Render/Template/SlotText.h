#pragma once

#include <rapidjson/fwd.h>

#include <string>

#include "Render/Core/Vec2.h"
#include "Render/Template/ReplaceConfigApplier.h"

namespace KYVideoEngine::Core {

class AVSource;
class RenderAVLayer;
struct TextReplaceAttr;

// Hands the record's text, font, colours, stroke, size and fitting to a text
// source's pending changes; with a position, places the layer (or else every
// user of the source) there, less the text box origin. Any other source is
// left as it is.
void applyTextStyle(AVSource* textSource, const TextReplaceAttr& record, RenderAVLayer* layer);

// The origin of a text source's text box (unscaled): where a placed layer's
// text sits relative to the layer. (0, 0) for any other source.
Vec2 textBoxOrigin(AVSource* textSource);

// Writes the record into the "ui" text properties of a text slot's asset
// JSON, asks the callback where the image goes and draws it there unless the
// callback says it is ready. The image path; "" when the slot has no "ui",
// no edit size or one past 4096, or nothing could be drawn.
std::string renderTextImage(rapidjson::Document& assetJson, const TextReplaceAttr& record,
                            const TextImageCallback& callback);

}  // namespace KYVideoEngine::Core
