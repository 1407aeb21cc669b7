// The text half of slot replacement: a live text source restyled through its
// pending changes, and replacement text drawn into an image file with the
// slot's text properties.
#include "Render/Template/SlotText.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "Render/Core/JsonReader.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/LayerPlacement.h"
#include "Render/Template/TextReplaceAttr.h"
#include "Render/log/corelog.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextChangeSet.h"
#include "Render/text/TextImageFile.h"
#include "Render/text/TextSourceProvider.h"

namespace KYVideoEngine::Core {

namespace {

// Text images are textures: an edit size past this cannot be shown.
constexpr int32_t kMaxEditSide = 4096;

// A family the registry does not know gives the default font.
std::string fontOfFamily(const std::string& family) {
    std::string font = RenderSettings::findFont(family, std::string(), family);
    if (font.empty()) font = RenderSettings::defaultFont();
    return font;
}

void applyFont(TextChangeSet& changes, const TextReplaceAttr& record) {
    if (!record.mFontFile.empty()) {
        changes.setFont(record.mFontFile);
    } else if (!record.mFontFamily.empty()) {
        changes.setFont(fontOfFamily(record.mFontFamily));
    }
}

// Element index of an array member as an integer; false when the member is
// missing, no array, too short or the element no 32-bit integer.
bool readArrayInt(const rapidjson::Value& object, const char* name, rapidjson::SizeType index, int32_t& out) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsArray() || member->value.Size() <= index)
        return false;
    return readJsonInt(member->value[index], out);
}

void setInt(rapidjson::Value& ui, const char* pointer, int32_t value,
            rapidjson::Document::AllocatorType& alloc) {
    rapidjson::Pointer(pointer).Set(ui, value, alloc);
}

// The edit size of a slot's text properties. Without "editSize" the asset's
// "size" becomes the canvas, and the area's size when the area gives none.
void readEditSize(rapidjson::Document& assetJson, rapidjson::Value& ui, int32_t& width, int32_t& height) {
    auto& alloc = assetJson.GetAllocator();
    width = 0;
    height = 0;
    if (ui.HasMember("editSize")) {
        if (!readArrayInt(ui, "editSize", 0, width) || !readArrayInt(ui, "editSize", 1, height))
            width = height = 0;
        return;
    }
    if (ui.HasMember("area") && ui["area"].IsArray() && ui["area"].Size() > 3) {
        if (!readArrayInt(ui, "area", 2, width) || !readArrayInt(ui, "area", 3, height)) width = height = 0;
    }
    int32_t sizeWidth = 0;
    int32_t sizeHeight = 0;
    if (!readArrayInt(assetJson, "size", 0, sizeWidth) || !readArrayInt(assetJson, "size", 1, sizeHeight))
        return;
    setInt(ui, "/canvas/0", sizeWidth, alloc);
    setInt(ui, "/canvas/1", sizeHeight, alloc);
    if (width != 0 && height != 0) return;
    setInt(ui, "/area/2", sizeWidth, alloc);
    setInt(ui, "/area/3", sizeHeight, alloc);
    width = sizeWidth;
    height = sizeHeight;
}

// "#RRGGBB" of the colour, alpha left out.
std::string colorText(const Color& color) {
    const uint32_t rgb = TextBuilder::packArgb(1.0f, color.r(), color.g(), color.b()) & 0x00FFFFFFu;
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
    return text;
}

void setString(rapidjson::Value& ui, const char* pointer, const std::string& value,
               rapidjson::Document::AllocatorType& alloc) {
    rapidjson::Value text(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), alloc);
    rapidjson::Pointer(pointer).Set(ui, text, alloc);
}

// The record's given values into the slot's text properties.
void writeRecord(rapidjson::Value& ui, const TextReplaceAttr& record,
                 rapidjson::Document::AllocatorType& alloc) {
    if (!record.mFontFamily.empty()) setString(ui, "/font_family", record.mFontFamily, alloc);
    if (!record.mFontFile.empty()) setString(ui, "/font_file", record.mFontFile, alloc);
    if (record.hasSize()) setInt(ui, "/size", record.mSize, alloc);
    if (record.mHasAdapt) rapidjson::Pointer("/adapt").Set(ui, record.mAdapt, alloc);
    if (record.mHasText) setString(ui, "/default", record.mText, alloc);
    if (record.hasFill()) setString(ui, "/fill", colorText(record.mFill), alloc);
    if (record.hasStroke()) setString(ui, "/stroke", colorText(record.mStroke), alloc);
    if (record.mHasStrokeWidth)
        rapidjson::Pointer("/width").Set(ui, static_cast<double>(record.mStrokeWidth), alloc);
    if (record.mHasStrokeOverFill)
        rapidjson::Pointer("/strokeOverFill").Set(ui, record.mStrokeOverFill, alloc);
}

}  // namespace

Vec2 textBoxOrigin(AVSource* textSource) {
    TextSourceProvider* provider = textSource ? textSource->textProvider() : nullptr;
    const TextBuilder* builder = provider ? provider->textBuilder() : nullptr;
    if (!builder) return Vec2(0.0f, 0.0f);
    return Vec2(static_cast<float>(builder->boxX()), static_cast<float>(builder->boxY()));
}

void applyTextStyle(AVSource* textSource, const TextReplaceAttr& record, RenderAVLayer* layer) {
    TextChangeSet* changes = textSource ? textSource->textData() : nullptr;
    if (!changes) return;
    if (record.mHasText) changes->setText(record.mText);
    applyFont(*changes, record);
    if (record.hasFill()) changes->setFillColor(record.mFill);
    if (record.hasStroke()) changes->setStrokeColor(record.mStroke);
    if (record.mHasStrokeWidth) changes->setStrokeWidth(record.mStrokeWidth);
    if (record.mHasStrokeOverFill) changes->setStrokeOverFill(record.mStrokeOverFill);
    if (record.hasSize()) changes->setFontSize(record.mSize);
    if (record.mHasAdapt) changes->setAdapt(record.mAdapt ? 1 : 0);
    if (!record.mHasPosition) return;

    // The layer shows the text box's origin at its own origin.
    const Vec2 point = record.mPosition - textBoxOrigin(textSource);
    if (layer) {
        placeLayerAt(layer, point);
        return;
    }
    for (RenderLayer* user : textSource->users()) placeLayerAt(user, point);
}

std::string renderTextImage(rapidjson::Document& assetJson, const TextReplaceAttr& record,
                            const TextImageCallback& callback) {
    if (!assetJson.IsObject() || !assetJson.HasMember("ui") || !assetJson["ui"].IsObject()) return {};
    rapidjson::Value& ui = assetJson["ui"];
    int32_t width = 0;
    int32_t height = 0;
    readEditSize(assetJson, ui, width, height);
    // A negative side is no size either.
    if (width <= 0 || height <= 0 || width > kMaxEditSide || height > kMaxEditSide) return {};
    writeRecord(ui, record, assetJson.GetAllocator());

    // Without a callback nobody says where the image goes.
    if (!callback) return {};
    const TextImageTarget target = callback(assetJson);
    if (target.mReady) return target.mPath;
    if (target.mPath.empty()) return {};
    const std::unique_ptr<TextImage> image =
        TextBuilder::renderImage(assetJson["ui"], record.mFontFile, nullptr, 0);
    if (!image || !image->valid()) return {};
    if (!saveTextImage(*image, target.mPath)) logWarn("save image to '%s' failed!", target.mPath.c_str());
    return target.mPath;
}

}  // namespace KYVideoEngine::Core
