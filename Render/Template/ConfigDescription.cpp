// The description reader of Config: parsing, name prefixing, the root keys,
// the main composition and the upgrade of old templates with text.
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/Version.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/CameraConfig.h"
#include "Render/Template/Config.h"
#include "Render/Template/StickerConfig.h"
#include "Render/Template/TemplateNamePrefixer.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Elements 0 and 1 of a "size" array, each taken when it is an integer.
void readSize(const rapidjson::Value& value, int32_t& width, int32_t& height) {
    // A shorter array sets what it has: [720] changes the width and leaves the height as it was.
    if (!value.IsArray()) return;
    if (value.Size() > 0) readJsonInt(value[0], width);
    if (value.Size() > 1) readJsonInt(value[1], height);
}

}  // namespace

// Text that does not hold a JSON object clears mValid and leaves mTemplateJson alone. A missing or
// non-integer "type" is not an error: the root members stay unread apart from "mod_type", and the
// compact text is still written.
void Config::readDescription(const char* text, size_t length) {
    rapidjson::Document document;
    if (!parseJsonDocument(document, text, length) || !document.IsObject()) {
        logError("Template config.json parse error");
        mValid = false;
        return;
    }
    const auto modType = document.FindMember("mod_type");
    if (modType != document.MemberEnd()) readJsonInt(modType->value, mModType);
    const auto type = document.FindMember("type");
    if (type != document.MemberEnd() && type->value.IsInt()) {
        mType = type->value.GetInt();
        // Asked once, after mType is set and before the loop, so that the prefixer and the root
        // members go by the same answer wherever "type" stands in the text.
        const bool dynamic = isDynamic();
        // An id of "17" gives the prefix "17&". The prefixer has to run ahead of the loop, because
        // the assets and the main comp name are read from the document it has worked on.
        mNamePrefix = nextSequenceId() + "&";
        TemplateNamePrefixer(document, mNamePrefix).apply(dynamic);
        for (const auto& member : document.GetObject()) readRootMember(member.name, member.value, dynamic);
        // Waits for the loop to end: "comps" may precede "main" in the text, and the search needs
        // mMainCompName.
        if (!dynamic) readMainComp(document);
    }
    // Needs the version and the assets read above, and must precede the compact text so that a
    // changed "type" is written into it.
    upgrade(document);
    mTemplateJson = compactJson(document, length + length / 8);
}

// A dynamic template has its size and background at the root. A plain one takes them from its main
// comp, so those root keys are ignored there, just as "main", "sticker" and "camera" are in a
// dynamic one.
void Config::readRootMember(const rapidjson::Value& name, const rapidjson::Value& value, bool dynamic) {
    if (jsonNameIs(name, "mod_type")) {
        readJsonInt(value, mModType);
    } else if (jsonNameIs(name, "type")) {
        readJsonInt(value, mType);
    } else if (jsonNameIs(name, "assets")) {
        if (!value.IsArray()) return;
        // Document order matters here: assignUserMediaToSlots() hands out the media in the order
        // of this list.
        for (const auto& entry : value.GetArray()) mAssets.push_back(std::make_unique<AssetConfig>(entry));
    } else if (jsonNameIs(name, "description")) {
        readJsonString(value, mDescription);
    } else if (jsonNameIs(name, "fps")) {
        readJsonFrameRate(value, mFps);
    } else if (jsonNameIs(name, "version")) {
        readJsonString(value, mVersion);
    } else if (jsonNameIs(name, "ui_version")) {
        readJsonString(value, mUiVersion);
    } else if (jsonNameIs(name, "settings")) {
        if (!value.IsObject()) return;
        for (const auto& setting : value.GetObject()) {
            if (jsonNameIs(setting.name, "attr")) readJsonInt(setting.value, mAttr);
        }
    } else if (dynamic) {
        if (jsonNameIs(name, "size")) {
            readSize(value, mWidth, mHeight);
        } else if (jsonNameIs(name, "bg")) {
            if (value.IsString())
                mBackgroundColor = Color(std::string(value.GetString(), value.GetStringLength()));
        } else if (jsonNameIs(name, "expand")) {
            readJsonInt(value, mExpand);
        }
    } else if (jsonNameIs(name, "main")) {
        readJsonString(value, mMainCompName);
    } else if (jsonNameIs(name, "sticker")) {
        // mStickerConfig must exist before the description is read, while the camera object is
        // made on demand below and a repeated "camera" key replaces the earlier one.
        mStickerConfig->read(value);
    } else if (jsonNameIs(name, "camera")) {
        if (!value.IsObject()) return;
        mCameraConfig = std::make_unique<CameraConfig>();
        mCameraConfig->read(value, mNamePrefix);
    }
}

void Config::readMainComp(const rapidjson::Value& root) {
    const auto comps = root.FindMember("comps");
    if (comps == root.MemberEnd() || !comps->value.IsArray()) return;
    for (const auto& comp : comps->value.GetArray()) {
        if (!comp.IsObject()) continue;
        const auto name = comp.FindMember("name");
        if (name == comp.MemberEnd() || !jsonStringEquals(name->value, mMainCompName)) continue;
        for (const auto& member : comp.GetObject()) {
            if (jsonNameIs(member.name, "size")) {
                readSize(member.value, mWidth, mHeight);
            } else if (jsonNameIs(member.name, "bg")) {
                if (member.value.IsString())
                    mBackgroundColor =
                        Color(std::string(member.value.GetString(), member.value.GetStringLength()));
            } else if (jsonNameIs(member.name, "duration")) {
                // A frame count: a negative one means nothing.
                if (member.value.IsUint64()) mDurationFrames = member.value.GetUint64();
            }
        }
        return;
    }
}

// Templates made before 2.0 lay their text out the old way; the render root
// hands the marker on to the text sources it creates for them.
void Config::upgrade(rapidjson::Document& document) {
    // The flag test keeps a template that is already marked from being marked again when its
    // written text is read back.
    if (compareVersion(mVersion, "2.0.0", false) >= 0 || (mType & kTypeUpgraded) != 0) return;
    for (const auto& asset : mAssets) {
        if (asset->mType != AssetConfig::kText) continue;
        mType |= kTypeUpgraded;
        // Keeps the document in step with mType, since the compact text is made from the document.
        rapidjson::Pointer("/type").Set(document, mType);
        return;
    }
}

}  // namespace KYVideoEngine::Core
