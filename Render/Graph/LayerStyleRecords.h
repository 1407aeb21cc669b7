#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace KYVideoEngine::Core {

class Color;
class Config;

// The per-frame parameter records of a layer style's "data": an array is one
// record for every frame; a string names a data file of the template (plain
// or scrambled) holding an array whose array elements are the records of
// frames 0, 1, ... (other elements are skipped). Calls each for every record
// in order; a file that can't be read or parsed, or holds no array, gives
// none.
void forEachLayerStyleRecord(const rapidjson::Value& data, Config* config,
                             const std::function<void(const rapidjson::Value& record)>& each);

// The record of a frame among count records: the frame's own, the last one
// past the end, the first one before frame 0. count must not be 0.
size_t layerStyleRecordIndex(int64_t frame, size_t count);

// Elements 0 (the blend mode) and 1 to 4 (the colour) of a record whose
// element types were checked. An unknown blend mode gives Normal, with a
// warning naming the style.
void readLayerStyleBlendAndColor(const rapidjson::Value& record, const char* styleName, int32_t& blendMode,
                                 Color& color);

}  // namespace KYVideoEngine::Core
