/*
 * Reads two integer pairs from the configuration: the frame size into the shared record, the asset
 * size into the package's own members.
 */
#include "Render/Edit/packages/KYTrackAnimationPackage.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include "Render/Core/JsonReader.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// Elements 0 and 1 of the array at the pointer, both 32-bit integers.
bool readPair(const rapidjson::Value& root, const char* pointer, int& first, int& second) {
    const rapidjson::Value* value = rapidjson::Pointer(pointer).Get(root);
    if (!value || !value->IsArray() || value->Size() < 2) return false;
    const rapidjson::Value& array = *value;
    // Both elements are checked before either is written, so [640, 360.5] changes neither output.
    // Elements past the second are ignored.
    if (!array[0].IsInt() || !array[1].IsInt()) return false;
    first = array[0].GetInt();
    second = array[1].GetInt();
    return true;
}

}  // namespace

KYTrackAnimationPackage::KYTrackAnimationPackage(const std::string& folder)
    : KYConfigBasedPackage(KYZUResourceTypeTrackAnimation, folder) {
    if (!KYConfigBasedPackage::isValid()) return;
    std::string text;
    rapidjson::Document document;
    if (!readConfigText(folder, text) || !parseJsonDocument(document, text)) return;
    // The result is not looked at: a bad pair keeps the values already there and does not stop the
    // other pair from being read.
    readPair(document, "/size", data().mWidth, data().mHeight);
    readPair(document, "/trackanim/asset_size", mAssetWidth, mAssetHeight);
}

bool KYTrackAnimationPackage::isValid() const {
    return isOfItsKind();
}

}  // namespace KYEdit
