/*
 * Turns a style's "data" value into records, picks one by frame and decodes the blend mode and
 * colour at a record's start, keeping nothing between calls.
 */
#include "Render/Graph/LayerStyleRecords.h"

#include <rapidjson/document.h>

#include "Render/Core/Color.h"
#include "Render/GL/BlendModes.h"
#include "Render/Graph/JsonAssetFile.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

void forEachLayerStyleRecord(const rapidjson::Value& data, Config* config,
                             const std::function<void(const rapidjson::Value& record)>& each) {
    if (data.IsArray()) {
        each(data);
        return;
    }
    if (!data.IsString() || !config) return;
    // The records of a file live in this document, which ends with the call, so each must copy
    // what it wants to keep.
    rapidjson::Document document;
    if (!readJsonAssetFile(config->dataFilePath(data.GetString()), document) || !document.IsArray()) return;
    for (const auto& record : document.GetArray()) {
        if (record.IsArray()) each(record);
    }
}

size_t layerStyleRecordIndex(int64_t frame, size_t count) {
    if (frame < 0) return 0;
    const auto index = static_cast<uint64_t>(frame);
    // With 3 records, frame 1 gives index 1 and frame 7 gives 2. A count of 0 would make count - 1
    // wrap to the largest size_t.
    return index < count ? static_cast<size_t>(index) : count - 1;
}

void readLayerStyleBlendAndColor(const rapidjson::Value& record, const char* styleName, int32_t& blendMode,
                                 Color& color) {
    blendMode = record[0].GetInt();
    if (!isValidBlendMode(blendMode)) {
        logWarn("%s: blend mode %d is unknown, Normal is used", styleName, blendMode);
        blendMode = 0;
    }
    color = Color(record[1].GetFloat(), record[2].GetFloat(), record[3].GetFloat(), record[4].GetFloat());
}

}  // namespace KYVideoEngine::Core
