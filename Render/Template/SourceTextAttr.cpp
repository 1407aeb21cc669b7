#include "Render/Template/SourceTextAttr.h"

#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {

SourceTextAttr::SourceTextAttr(const rapidjson::Value& powerText) {
    if (!powerText.IsObject()) return;
    for (const auto& member : powerText.GetObject()) {
        const auto& name = member.name;
        const auto& value = member.value;
        std::string text;
        if (jsonNameIs(name, "text") && readJsonString(value, mText)) {
            mHasText = true;
        } else if (jsonNameIs(name, "adapt") && readJsonBool(value, mAdapt)) {
            mHasAdapt = true;
        } else if (jsonNameIs(name, "fill") && readJsonString(value, text)) {
            mFill = Color(text);
        } else if (jsonNameIs(name, "size") && value.IsNumber()) {
            mSize = truncateToInt32(value.GetDouble());
        } else if (jsonNameIs(name, "font_family")) {
            readJsonString(value, mFontFamily);
        } else if (jsonNameIs(name, "position_ali")) {
            readJsonPosition(value, mPosition, mHasPosition);
        }
    }
}

}  // namespace KYVideoEngine::Core
