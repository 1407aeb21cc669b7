// The source configuration of the template replacer: media and text for the
// sources or layers that carry a ui key.
#include <rapidjson/document.h>

#include <algorithm>
#include <set>

#include "Render/Core/FileUtils.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec3.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/LayerPlacement.h"
#include "Render/Template/SlotText.h"
#include "Render/Template/SourceMediaAttr.h"
#include "Render/Template/SourceTextAttr.h"
#include "Render/Template/TemplateReplacer.h"
#include "Render/log/corelog.h"
#include "Render/text/TextChangeSet.h"

namespace KYVideoEngine::Core {

namespace {

// The "ui_key_mode" that looks for the ui key in the sources' asset JSON. Any other value, and the
// default 0, looks for layers that carry the key.
constexpr int32_t kMatchBySource = 1;

bool hasAssetUiKey(const AVSource* source, const std::string& uiKey) {
    rapidjson::Document document;
    // Parsed anew for each source asked about; asset JSON that can't be parsed or is no object
    // counts as no match.
    if (!parseJsonDocument(document, source->assetJson()) || !document.IsObject()) return false;
    return AssetConfig(document).mUiKey == uiKey;
}

struct KeyedElement {
    std::string uiKey;
    int32_t mode = 0;
};

KeyedElement readKeyedElement(const rapidjson::Value& element) {
    KeyedElement keyed;
    if (element.HasMember("ui_key")) readJsonString(element["ui_key"], keyed.uiKey);
    if (element.HasMember("ui_key_mode")) readJsonInt(element["ui_key_mode"], keyed.mode);
    return keyed;
}

}  // namespace

void TemplateReplacer::applySourceConfig(const std::string& json) {
    if (!mRoot) return;
    rapidjson::Document document;
    if (!parseJsonDocument(document, json) || !document.IsArray()) return;
    for (const rapidjson::Value& element : document.GetArray()) {
        // Elements are judged one by one: one without a readable type is skipped and the rest
        // still apply.
        int32_t sourceType = -1;
        if (!element.IsObject() || !element.HasMember("source_type") ||
            !readJsonInt(element["source_type"], sourceType)) {
            continue;
        }
        // Types 0 and 1 take the same path; the difference between them plays no part here.
        if (sourceType == 0 || sourceType == 1) {
            replaceMedia(element);
        } else if (sourceType == 2) {
            replaceText(element);
        }
    }
}

void TemplateReplacer::replaceMedia(const rapidjson::Value& element) {
    const std::string path = jsonStringMember(element, "main_file");
    const KeyedElement keyed = readKeyedElement(element);
    const SourceMediaAttr attr = element.HasMember("attr") && element["attr"].IsObject()
                                     ? SourceMediaAttr(element["attr"])
                                     : SourceMediaAttr();
    // Checked before any source is added, so a missing key or an unreadable file leaves the
    // template as it was.
    if (keyed.uiKey.empty() || !isReadableFile(path.c_str())) return;
    if (keyed.mode == kMatchBySource) {
        // Only the adapt type is passed on: in this mode the old source sets the size, and a size
        // or position in "attr" has no effect.
        replaceMediaBySource(path, keyed.uiKey, attr.mAdaptType);
    } else {
        replaceMediaByLayer(path, keyed.uiKey, attr);
    }
}

void TemplateReplacer::replaceMediaBySource(const std::string& path, const std::string& uiKey,
                                            int32_t adaptType) {
    // Keys are gathered first because the loop below adds and removes sources, which must not
    // happen while the pool is being walked.
    std::vector<std::string> oldKeys;
    for (const auto& [key, source] : mRoot->sources()) {
        if (hasAssetUiKey(source, uiKey)) oldKeys.push_back(key);
    }
    for (const std::string& oldKey : oldKeys) {
        AVSource* old = mRoot->findSource(oldKey);
        const std::string mediaKey = mRoot->addFileSource(path, generateUniqueId(), 0.0, std::string());
        AVSource* media = mRoot->findSource(mediaKey);
        // If the file gives no valid media, the new source is taken out again and the layers keep
        // showing the old one.
        if (!old || !media || !media->isValid()) {
            mRoot->removeSource(mediaKey, true);
            continue;
        }
        // The new media takes the old source's size as its box.
        const std::string key =
            boxedMediaKey(media, old->width(false), old->height(false), adaptType, old->assetJson());
        if (key.empty()) continue;
        for (RenderLayer* user : old->users()) {
            if (auto* layer = dynamic_cast<RenderAVLayer*>(user)) layer->setSourceKey(key, true);
        }
        // Only after the users have been switched, since they would otherwise point at a source
        // that is gone.
        removeReplacedSource(oldKey);
    }
}

void TemplateReplacer::replaceMediaByLayer(const std::string& path, const std::string& uiKey,
                                           const SourceMediaAttr& attr) {
    std::vector<RenderLayer*> layers;
    mRoot->findLayersByUiKey(uiKey, layers);
    if (layers.empty()) return;
    // One media source is shared by all the layers found, and it is added only when there is at
    // least one.
    AVSource* media = mRoot->findSource(mRoot->addFileSource(path, generateUniqueId(), 0.0, std::string()));
    // Every layer is switched before any old source goes: layers may share
    // one, and a source goes only once nothing shows it any more.
    std::set<std::string> oldKeys;
    for (RenderLayer* found : layers) {
        auto* layer = dynamic_cast<RenderAVLayer*>(found);
        if (!layer || !media || !media->isValid()) continue;
        // Without a size in the attributes, the new media has to fill the box the layer has now,
        // so it is read before the switch.
        const int w = attr.mHasSize ? attr.mWidth : layer->width(false);
        const int h = attr.mHasSize ? attr.mHeight : layer->height(false);
        AVSource* old = layer->source();
        const std::string key =
            boxedMediaKey(media, w, h, attr.mAdaptType, old ? old->assetJson() : std::string());
        if (key.empty()) continue;
        // A set, so a source shared by several of the layers is considered for removal once.
        if (old) oldKeys.insert(old->key());
        layer->setSourceKey(key, true);
        if (attr.mHasPosition) placeLayerAt(layer, attr.mPosition);
    }
    for (const std::string& oldKey : oldKeys) {
        AVSource* old = mRoot->findSource(oldKey);
        // A layer outside the match may still show the old source, which then stays in the pool.
        if (old && old->hasNoUsers()) removeReplacedSource(oldKey);
    }
}

std::string TemplateReplacer::boxedMediaKey(AVSource* media, int w, int h, int32_t adaptType,
                                            const std::string& assetJson) {
    // Media that already has the size of the box needs no composition around it, and its own key
    // is returned.
    if (media->width(false) == w && media->height(false) == h) return media->key();
    RenderComp* comp = createAdaptComp(w, h, media, adaptType);
    if (!comp) return {};
    // Handing on the asset JSON lets hasAssetUiKey find the new source by the same ui key later.
    return mRoot->addCompSource(comp, generateUniqueId(), assetJson);
}

void TemplateReplacer::removeReplacedSource(const std::string& key) {
    AVSource* source = mRoot->findSource(key);
    if (!source) return;
    // The composition is reached through the source, so it is removed first, while the source is
    // still there to name it.
    if (source->sourceType() == AVSource::kTypeComp && source->comp()) {
        mRoot->removeComp(source->comp()->name(), true);
    }
    mRoot->removeSource(key, true);
}

RenderComp* TemplateReplacer::createAdaptComp(int w, int h, AVSource* media, int32_t adaptType) {
    const int srcW = media->width(false);
    const int srcH = media->height(false);
    // The media's sizes are divisors below, and a box without area has nothing to show.
    if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) {
        logWarn("Can't fit media %dx%d into a box of %dx%d!", srcW, srcH, w, h);
        return nullptr;
    }
    // The media's real length isn't used. An image gets 1 frame at a rate of 1e-10, which taken as
    // frames over rate is 10,000,000,000 seconds; other media gets 1,000,000,000 frames at the
    // default rate.
    const TimeUnit duration = media->mediaType() == AVSource::kMediaImage
                                  ? TimeUnit(int64_t{1}, 1e-10)
                                  : TimeUnit(int64_t{1000000000}, TimeUnit::kDefaultRate);
    RenderComp* comp = mRoot->findComp(mRoot->createComp(w, h, static_cast<uint64_t>(duration.frame()),
                                                         duration.rate(), generateUniqueId()));
    if (!comp) return nullptr;
    auto* layer = new RenderAVLayer(comp);
    layer->setSourceKey(media->key(), true);
    const float sx = static_cast<float>(w) / static_cast<float>(srcW);
    const float sy = static_cast<float>(h) / static_cast<float>(srcH);
    // By default the larger factor fills the box and lets the media overhang. For 1920x1080 media
    // in a 1080x1080 box sx is 0.5625 and sy is 1: filling scales by 1 and leaves 1920x1080,
    // fitting scales by 0.5625 to 1080x607.5, and stretching uses both factors to give exactly
    // 1080x1080.
    Vec3 scale(std::max(sx, sy), std::max(sx, sy), 1.0f);
    if (adaptType == SourceMediaAttr::kAdaptFit) {
        scale = Vec3(std::min(sx, sy), std::min(sx, sy), 1.0f);
    } else if (adaptType == SourceMediaAttr::kAdaptStretch) {
        scale = Vec3(sx, sy, 1.0f);
    }
    // The centre of the media is laid on the centre of the box, so overhang or empty margins are
    // equal on opposite sides.
    layer->setTransformAt(Vec3(static_cast<float>(srcW) * 0.5f, static_cast<float>(srcH) * 0.5f, 0.0f),
                          Vec3(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0.0f),
                          Vec3(0.0f, 0.0f, 0.0f), scale, 0);
    // The same duration as the composition's, so the layer covers all of it.
    layer->setDuration(duration);
    comp->addLayer(layer, false, LayerGroupType::Content);
    comp->setup();
    return comp;
}

void TemplateReplacer::replaceText(const rapidjson::Value& element) {
    const KeyedElement keyed = readKeyedElement(element);
    const SourceTextAttr attr = element.HasMember("power_text") && element["power_text"].IsObject()
                                    ? SourceTextAttr(element["power_text"])
                                    : SourceTextAttr();
    if (keyed.uiKey.empty()) return;
    // Layers whose text source was changed; they are collected in both modes so that the
    // positioning below is written once.
    std::vector<RenderLayer*> moved;
    if (keyed.mode == kMatchBySource) {
        for (const auto& [key, source] : mRoot->sources()) {
            if (source->sourceType() != AVSource::kTypeText || !hasAssetUiKey(source, keyed.uiKey)) continue;
            applySourceText(source, attr);
            // A source match moves every user of the source, whereas a layer match below moves
            // only the layers that carry the key.
            for (RenderLayer* user : source->users()) moved.push_back(user);
        }
    } else {
        std::vector<RenderLayer*> layers;
        mRoot->findLayersByUiKey(keyed.uiKey, layers);
        for (RenderLayer* found : layers) {
            auto* layer = dynamic_cast<RenderAVLayer*>(found);
            AVSource* source = layer ? layer->source() : nullptr;
            // Layers that show something other than text are left alone, even when their key
            // matches.
            if (!source || source->sourceType() != AVSource::kTypeText) continue;
            applySourceText(source, attr);
            moved.push_back(layer);
        }
    }
    if (!attr.mHasPosition) return;
    for (RenderLayer* layer : moved) {
        auto* avLayer = dynamic_cast<RenderAVLayer*>(layer);
        AVSource* source = avLayer ? avLayer->source() : nullptr;
        // The position is meant for the text box, not for the layer's own origin. For a position
        // of (100, 50) and a box origin of (10, 20) the layer is placed at (90, 30).
        placeLayerAt(layer, attr.mPosition - textBoxOrigin(source));
    }
}

void TemplateReplacer::applySourceText(AVSource* source, const SourceTextAttr& attr) {
    // The set isn't cleared here, unlike in applyPowerTextMembers: properties the attributes leave
    // out keep their pending changes.
    TextChangeSet* changes = source->textData();
    if (!changes) return;
    // Decided by a flag and not by the text, so an empty string can still replace the old text.
    if (attr.mHasText) changes->setText(attr.mText);
    if (!attr.mFontFamily.empty()) {
        std::string font = RenderSettings::findFont(attr.mFontFamily, std::string(), attr.mFontFamily);
        // When the family can't be found, the default font takes its place; without a family the
        // font isn't touched at all.
        if (font.empty()) font = RenderSettings::defaultFont();
        changes->setFont(font);
    }
    if (!attr.mFill.isInvalid()) changes->setFillColor(attr.mFill);
    // A negative size means none was given, while 0 is passed on.
    if (attr.mSize >= 0) changes->setFontSize(attr.mSize);
    // The provider's builder takes the fitting with the other pending changes.
    if (attr.mHasAdapt) changes->setAdapt(attr.mAdapt ? 1 : 0);
}

}  // namespace KYVideoEngine::Core
