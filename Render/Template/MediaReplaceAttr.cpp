/*
 * Fills the record in one pass over a JSON object, matching members by name and storing a value
 * only when its type fits, so absent or rejected members leave the defaults standing. Since
 * members are taken in order, the last usable one wins when a name is repeated or when both
 * position names occur.
 */
#include "Render/Template/MediaReplaceAttr.h"

#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {
namespace {

void readSeconds(const rapidjson::Value& value, double& out) {
    // Reading goes through a float local because the target is a double; the target is written
    // only on success.
    float seconds = 0.0f;
    if (readJsonFloat(value, seconds)) out = seconds;
}

// Six numbers in the order a, c, tx, b, d, ty; anything else is no matrix.
bool readTransform(const rapidjson::Value& value, Affine& out) {
    if (!value.IsArray() || value.Size() != 6) return false;
    // The numbers are gathered locally first, so a bad fourth element cannot leave the matrix half
    // replaced.
    float m[6];
    for (rapidjson::SizeType i = 0; i < 6; ++i) {
        if (!readJsonFloat(value[i], m[i])) return false;
    }
    // The JSON lists the matrix by rows, while Affine takes it by columns with the translation
    // last: [1, 0, 50, 0, 1, 20] becomes Affine(1, 0, 0, 1, 50, 20).
    out = Affine(m[0], m[3], m[1], m[4], m[2], m[5]);
    return true;
}

}  // namespace

MediaReplaceAttr::MediaReplaceAttr(const rapidjson::Value& attr) {
    if (!attr.IsObject()) return;
    for (const auto& member : attr.GetObject()) {
        const auto& name = member.name;
        const auto& value = member.value;
        if ((jsonNameIs(name, "position") || jsonNameIs(name, "position_ali")) && value.IsArray()) {
            readJsonPosition(value, mPosition, mHasPosition);
        } else if (jsonNameIs(name, "size") && value.IsArray()) {
            readJsonSize(value, mWidth, mHeight, mHasSize);
        } else if (jsonNameIs(name, "adapt_type") && value.IsInt()) {
            // No range check is made here: createFitComp treats values it does not know as cover.
            mAdaptType = value.GetInt();
        } else if (jsonNameIs(name, "transform")) {
            readTransform(value, mTransform);
        } else if (jsonNameIs(name, "loop") && value.IsInt()) {
            mAssetInfo.mLoop = value.GetInt();
        } else if (jsonNameIs(name, "volume")) {
            readJsonFloat(value, mAssetInfo.mVolume);
        } else if (jsonNameIs(name, "clip_start")) {
            readSeconds(value, mAssetInfo.mClipStart);
        } else if (jsonNameIs(name, "clip_end")) {
            readSeconds(value, mAssetInfo.mClipEnd);
        }
    }
}

}  // namespace KYVideoEngine::Core
