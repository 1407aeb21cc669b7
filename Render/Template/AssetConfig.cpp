/*
 * Fills the struct in one pass over the entry's members, matching each name in turn and passing
 * over names it does not know. The JSON text is taken from the entry itself at the end, so it also
 * holds members that have no field here.
 */
#include "Render/Template/AssetConfig.h"

#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {
AssetConfig::AssetConfig(const rapidjson::Value& entry) {
    if (!entry.IsObject()) return;
    for (const auto& member : entry.GetObject()) {
        const rapidjson::Value& value = member.value;
        if (jsonNameIs(member.name, "size")) {
            if (!value.IsArray()) continue;
            const auto size = value.GetArray();
            // The two numbers are checked apart: [640] sets the width alone, and in [640, 480.5]
            // the height keeps its 0 because 480.5 is no integer.
            if (size.Size() > 0 && size[0].IsInt()) mWidth = size[0].GetInt();
            if (size.Size() > 1 && size[1].IsInt()) mHeight = size[1].GetInt();
        } else if (jsonNameIs(member.name, "num")) {
            readJsonInt(value, mNum);
        } else if (jsonNameIs(member.name, "fps")) {
            readJsonFrameRate(value, mFps);
        } else if (jsonNameIs(member.name, "key")) {
            readJsonString(value, mKey);
        } else if (jsonNameIs(member.name, "name")) {
            readJsonString(value, mName);
        } else if (jsonNameIs(member.name, "text_anim")) {
            readJsonString(value, mTextAnim);
        } else if (jsonNameIs(member.name, "ui_key")) {
            readJsonString(value, mUiKey);
        } else if (jsonNameIs(member.name, "ui_extra")) {
            readJsonString(value, mUiExtra);
        } else if (jsonNameIs(member.name, "ui")) {
            // What counts is that the object is there; its contents stay reachable through mJson.
            if (value.IsObject()) mHasUi = true;
        } else if (jsonNameIs(member.name, "type")) {
            readJsonInt(value, mType);
        } else if (jsonNameIs(member.name, "preset")) {
            if (!value.IsArray()) continue;
            // A repeated "preset" array replaces the earlier list instead of adding to it.
            mPreset.clear();
            for (const auto& item : value.GetArray()) {
                if (item.IsString()) mPreset.emplace_back(item.GetString(), item.GetStringLength());
            }
        }
    }
    mJson = compactJson(entry);
}

}  // namespace KYVideoEngine::Core
