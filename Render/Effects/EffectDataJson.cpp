/*
 * Locates an effect entry's value and turns its pieces into numbers. The constructor settles on
 * one source, the inline value or a parsed file, and leaves mValue null on failure; the static
 * readers then convert single pieces for the visitors, with readJsonFloat deciding what counts as
 * a number in both sources.
 */
#include "Render/Effects/EffectDataJson.h"

#include <algorithm>
#include <cstdint>

#include "Render/Core/AssetFileReader.h"
#include "Render/Core/JsonReader.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

EffectDataJson::EffectDataJson(const rapidjson::Value& entry, const Config* config, const char* key) {
    if (!entry.IsObject()) return;
    const auto data = entry.FindMember(key);
    if (data == entry.MemberEnd()) return;
    if (!data->value.IsString()) {
        // Points into the caller's document, which must outlive this object.
        mValue = &data->value;
        return;
    }
    if (!config) return;
    const std::string name(data->value.GetString(), data->value.GetStringLength());
    const auto file = config->readDataFile(name);
    if (!file) {
        logWarn("Effect data file %s can not be read", name.c_str());
        return;
    }
    // The scrambled form keeps bytes after the document; size() is the
    // document's own length in both forms.
    const size_t length = std::min<size_t>(static_cast<size_t>(file->size()), file->content().size());
    if (!parseJsonDocument(mFile, file->content().data(), length)) {
        logWarn("Effect data file %s is not valid JSON", name.c_str());
        return;
    }
    // Points at this object's own member; a copied pointer would still refer to the source's
    // document.
    mValue = &mFile;
    mIsFile = true;
}

bool EffectDataJson::readNumber(const rapidjson::Value& value, float& out) {
    return readJsonFloat(value, out);
}

bool EffectDataJson::readValueSet(const rapidjson::Value& value, size_t minCount, size_t maxCount,
                                  std::vector<float>& numbers) {
    numbers.clear();
    if (!value.IsArray() || value.Size() < minCount) return false;
    // With minCount 3 and maxCount 4, an array of 6 gives its first 4 numbers and an array of 2 is
    // refused.
    const size_t count = std::min<size_t>(value.Size(), maxCount);
    numbers.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!readJsonFloat(value[static_cast<rapidjson::SizeType>(i)], numbers[i])) {
            numbers.clear();
            return false;
        }
    }
    return true;
}

bool EffectDataJson::readFrameTrack(const rapidjson::Value& value, FrameTrack& track) {
    track.clear();
    return readTypedFrameTrack(value, track, readJsonFloat);
}

}  // namespace KYVideoEngine::Core
