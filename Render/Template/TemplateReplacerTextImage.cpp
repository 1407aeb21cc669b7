// The text-image records of the template replacer: the record's text drawn
// with the slot's text properties into a PNG file of the template's assets
// folder, which the record's layers then show.
#include <rapidjson/document.h>

#include "Render/Core/Color.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/Config.h"
#include "Render/Template/TemplateReplacer.h"
#include "Render/log/corelog.h"
#include "Render/text/TextBuilder.h"

namespace KYVideoEngine::Core {

namespace {

// Elements index and index + 1 of an array member as integers; false when
// the member is missing, no array or too short, or an element no integer.
bool readIntPair(const rapidjson::Value& object, const char* name, size_t index, int32_t& first,
                 int32_t& second) {
    if (!object.HasMember(name) || !object[name].IsArray()) return false;
    const rapidjson::Value& array = object[name];
    if (array.Size() < index + 2) return false;
    return readJsonInt(array[static_cast<rapidjson::SizeType>(index)], first) &&
           readJsonInt(array[static_cast<rapidjson::SizeType>(index + 1)], second);
}

void setTextBox(TextBuilder& builder, const rapidjson::Value& asset, const rapidjson::Value& ui) {
    int32_t w = 0;
    int32_t h = 0;
    readIntPair(asset, "size", 0, w, h);
    int32_t width = 0;
    int32_t height = 0;
    if (readIntPair(ui, "editSize", 0, width, height)) {
        builder.setBox(0, 0, width, height);
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    if (readIntPair(ui, "area", 0, x, y) && readIntPair(ui, "area", 2, width, height)) {
        builder.setBox(x, y, width != 0 ? width : w, height != 0 ? height : h);
    }
}

uint32_t packedColor(const std::string& text, bool& valid) {
    const Color color(text);
    valid = !color.isInvalid();
    return valid ? TextBuilder::packArgb(color.a(), color.r(), color.g(), color.b()) : 0;
}

// The entry's text, colours and font; true when it named a font file.
bool applyEntryText(TextBuilder& builder, const rapidjson::Value& entry) {
    bool fontGiven = false;
    for (const auto& member : entry.GetObject()) {
        std::string text;
        if (!readJsonString(member.value, text)) continue;
        bool valid = false;
        if (jsonNameIs(member.name, "text")) {
            builder.setText(text);
        } else if (jsonNameIs(member.name, "fill")) {
            const uint32_t argb = packedColor(text, valid);
            if (valid) builder.setFillColor(argb);
        } else if (jsonNameIs(member.name, "stroke")) {
            const uint32_t argb = packedColor(text, valid);
            if (valid) builder.setStrokeColor(argb);
        } else if (jsonNameIs(member.name, "font_file")) {
            builder.setFont(text, std::string(), std::string());
            fontGiven = true;
        }
    }
    return fontGiven;
}

// The registered font of the builder's file name, else of its family,
// style and name, else the default font.
std::string registeredFont(const TextBuilder& builder) {
    std::string font = RenderSettings::fontFileByName(builder.fontFile());
    if (font.empty())
        font = RenderSettings::findFont(builder.fontFamily(), builder.fontStyle(), builder.fontName());
    if (font.empty()) font = RenderSettings::defaultFont();
    return font;
}

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

std::string TemplateReplacer::textImagePath(RenderLayer* layer) const {
    Config* config = mRoot->config();
    RenderComp* comp = layer->parentComp();
    if (!config || !comp) return {};
    // Both parts come from the template: the file must stay a plain name
    // directly inside its assets folder.
    const std::string name = comp->name() + "_" + layer->uuid() + "temp.png";
    if (!isPlainFileName(name)) {
        logWarn("Text image name '%s' leaves the assets folder, no image is made!", name.c_str());
        return {};
    }
    return config->assetFilePath(name);
}

void TemplateReplacer::applyTextImageRecord(const ReplaceableData& record, const rapidjson::Value& entry) {
    RenderAVLayer* first = record.mLayers.front();
    AVSource* shown = first ? first->source() : nullptr;
    if (!shown) return;
    rapidjson::Document asset;
    if (!parseJsonDocument(asset, shown->assetJson()) || !asset.IsObject() || !asset.HasMember("ui") ||
        !asset["ui"].IsObject()) {
        return;
    }
    const rapidjson::Value& ui = asset["ui"];
    TextBuilder builder(1);
    setTextBox(builder, asset, ui);
    builder.loadProperties(ui);
    builder.setBoxText(1);
    if (!applyEntryText(builder, entry))
        builder.setFont(registeredFont(builder), std::string(), std::string());

    const std::string path = textImagePath(first);
    if (path.empty() || !builder.saveImage(path, nullptr, 1)) return;
    pointLayersAt(record,
                  mRoot->addFileSource(path, generateUniqueId(), shown->frameRate(), shown->assetJson()));
}

}  // namespace KYVideoEngine::Core
