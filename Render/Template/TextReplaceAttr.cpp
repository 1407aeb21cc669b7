/*
 * Fills the text and style values from one JSON object in a single pass over its members. A member
 * is picked by name and type together, and one that matches no branch is skipped. A colour carries
 * its own validity instead of a has-flag.
 */
#include "Render/Template/TextReplaceAttr.h"

#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {
namespace {

// The explicit length keeps text with a null byte inside whole; read as a C string it would end
// there.
std::string stringOf(const rapidjson::Value& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

}  // namespace

TextReplaceAttr::TextReplaceAttr(const rapidjson::Value& attr) {
    if (!attr.IsObject()) return;
    for (const auto& member : attr.GetObject()) {
        const auto& name = member.name;
        const auto& value = member.value;
        if (jsonNameIs(name, "text") && value.IsString()) {
            mText = stringOf(value);
            mHasText = true;
        } else if (jsonNameIs(name, "adapt") && value.IsBool()) {
            mAdapt = value.GetBool();
            mHasAdapt = true;
        } else if (jsonNameIs(name, "fill") && value.IsString()) {
            mFill = Color(stringOf(value));
        } else if (jsonNameIs(name, "stroke") && value.IsString()) {
            mStroke = Color(stringOf(value));
        } else if (jsonNameIs(name, "stroke_width")) {
            // No type test in the condition: readJsonFloat's result decides, so a given width of 0
            // still raises the flag.
            if (readJsonFloat(value, mStrokeWidth)) mHasStrokeWidth = true;
        } else if (jsonNameIs(name, "size") && value.IsNumber()) {
            // A size of 12.9 is kept as 12; 0.5 becomes 0, which hasSize() treats as not given.
            mSize = truncateToInt32(value.GetDouble());
        } else if (jsonNameIs(name, "stroke_over_fill") && value.IsBool()) {
            mStrokeOverFill = value.GetBool();
            mHasStrokeOverFill = true;
        } else if (jsonNameIs(name, "font_family") && value.IsString()) {
            mFontFamily = stringOf(value);
        } else if (jsonNameIs(name, "font_file") && value.IsString()) {
            mFontFile = stringOf(value);
        } else if ((jsonNameIs(name, "position") || jsonNameIs(name, "position_ali")) && value.IsArray()) {
            readJsonPosition(value, mPosition, mHasPosition);
        }
    }
}

}  // namespace KYVideoEngine::Core
