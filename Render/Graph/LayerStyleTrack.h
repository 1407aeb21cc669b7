#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <vector>

#include "Render/Graph/JsonAssetFile.h"
#include "Render/Graph/LayerStyleRecords.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

class Config;

// A layer style's per-frame parameters: the records of its "data", each read
// by the style's own reader, and the record of the frame being drawn (a
// default one until a frame picks another).
template <typename Data>
class LayerStyleTrack {
public:
    // Whether a "data" record has the style's form; fills out when it has.
    using Reader = bool (*)(const rapidjson::Value& record, Data& out);

    // Appends the records of the style's "data" (none without one); a record
    // the reader refuses is skipped with the warning.
    void load(const rapidjson::Value& value, Config* config, Reader read, const char* refusedWarning) {
        const rapidjson::Value* data = jsonMember(value, "data");
        if (!data) return;
        forEachLayerStyleRecord(*data, config, [&](const rapidjson::Value& record) {
            Data parsed;
            if (read(record, parsed)) {
                mRecords.push_back(parsed);
            } else {
                logWarn("%s", refusedWarning);
            }
        });
    }

    // Makes the frame's record the current one; false (the current one kept)
    // without records.
    bool pick(int64_t frame) {
        if (mRecords.empty()) return false;
        mCurrent = mRecords[layerStyleRecordIndex(frame, mRecords.size())];
        return true;
    }

    const std::vector<Data>& records() const { return mRecords; }
    const Data& current() const { return mCurrent; }
    Data& current() { return mCurrent; }
    bool isAnimated() const { return mRecords.size() > 1; }

private:
    std::vector<Data> mRecords;
    Data mCurrent;
};

}  // namespace KYVideoEngine::Core
