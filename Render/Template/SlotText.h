#pragma once

#include <rapidjson/fwd.h>

#include <string>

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

// Writes the record into the "ui" text properties of a text slot's asset
// JSON, asks the callback where the image goes and draws it there unless the
// callback says it is ready. The image path; "" when the slot has no "ui",
// no edit size or one past 4096, or nothing could be drawn.
std::string renderTextImage(rapidjson::Document& assetJson, const TextReplaceAttr& record,
                            const TextImageCallback& callback);

}  // namespace KYVideoEngine::Core
