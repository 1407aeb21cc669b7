#include "Render/Template/SourceMediaAttr.h"

#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {

SourceMediaAttr::SourceMediaAttr(const rapidjson::Value& attr) {
    if (!attr.IsObject()) return;
    for (const auto& member : attr.GetObject()) {
        if (jsonNameIs(member.name, "position_ali")) {
            readJsonPosition(member.value, mPosition, mHasPosition);
        } else if (jsonNameIs(member.name, "size")) {
            readJsonSize(member.value, mWidth, mHeight, mHasSize);
        } else if (jsonNameIs(member.name, "adapt_type")) {
            readJsonInt(member.value, mAdaptType);
        }
    }
}

}  // namespace KYVideoEngine::Core
