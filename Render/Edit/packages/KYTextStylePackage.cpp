/*
 * Reads a text style's colours, stroke width and stroke order from the folder's configuration,
 * each laid over its default, so a missing or mistyped colour does not hold up the members after
 * it.
 */
#include "Render/Edit/packages/KYTextStylePackage.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include "Render/Core/JsonReader.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

const rapidjson::Value* at(const rapidjson::Value& root, const char* pointer) {
    return rapidjson::Pointer(pointer).Get(root);
}

}  // namespace

KYTextStylePackage::KYTextStylePackage(const std::string& folder)
    : KYConfigBasedPackage(KYZUResourceTypeTextStyle, folder) {
    // Leaving early keeps every default: white fill, white stroke, width 0 and order 1.
    if (!KYConfigBasedPackage::isValid()) return;
    std::string text;
    rapidjson::Document document;
    if (!readConfigText(folder, text) || !parseJsonDocument(document, text) || !document.IsObject()) return;
    if (const auto* fill = at(document, "/style/fill"); fill && fill->IsString()) {
        mFillColor = Color(std::string(fill->GetString(), fill->GetStringLength()));
    }
    if (const auto* stroke = at(document, "/style/stroke"); stroke && stroke->IsString()) {
        mStrokeColor = Color(std::string(stroke->GetString(), stroke->GetStringLength()));
    }
    if (const auto* width = at(document, "/style/width"); width) readJsonFloat(*width, mStrokeWidth);
    if (const auto* over = at(document, "/style/strokeOverFill"); over && over->IsBool()) {
        // An explicit false gives 1, the same as leaving the member out; a value that is no
        // boolean changes nothing.
        mStrokeOrder = over->GetBool() ? 0 : 1;
    }
}

bool KYTextStylePackage::isValid() const {
    return isOfItsKind();
}

}  // namespace KYEdit
