// The project JSON of an edit manager: the options, every child composite,
// the root composite and the format version. The engine writes it and reads
// it back to change the project's size; a project can also be built from
// such a text. The options key "cahce_s" is spelt so in stored projects,
// and only the stored width, height and frame rate are read back. The
// version tells the tracks by which rules the document was written. A
// project read again for a new size keeps the files of its clips that
// cannot be read then.
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <utility>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYAudioTrackImpl.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

int32_t storedInt(const rapidjson::Value& project, const char* pointer) {
    int32_t value = 0;
    if (const rapidjson::Value* found = rapidjson::Pointer(pointer).Get(project)) readJsonInt(*found, value);
    return value;
}

}  // namespace

KYEditManagerInternal::KYEditManagerInternal(const KYZUOptions& options, const std::string& json, bool flip,
                                             unsigned targetTexture, int targetFramebuffer)
    : KYCompositeImpl(this),
      mFlip(flip),
      mTargetTexture(targetTexture),
      mTargetFramebuffer(targetFramebuffer),
      mOptions(options) {
    rapidjson::Document document;
    if (!parseJsonDocument(document, json) || !document.IsObject()) {
        logWarn("KYZUEditManager:parse json failed!");
        init();
        return;
    }
    fromJson(document);
}

// ---- writing ----

void KYEditManagerInternal::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    writer.Key("options");
    writeOptionsJson(writer);
    writer.Key("composite");
    writer.StartArray();
    for (const auto& entry : mComposites) entry.second->toJson(writer);
    writer.EndArray();
    writer.Key("base");
    KYCompositeImpl::toJson(writer);
    writer.Key("version");
    writer.Int(kProjectVersion);
    writer.EndObject();
}

void KYEditManagerInternal::writeOptionsJson(KYJsonWriter& writer) {
    const std::string font = mOptions.defaultFont();
    writer.StartObject();
    writer.Key("width");
    writer.Int(mOptions.width(false));
    writer.Key("height");
    writer.Int(mOptions.height(false));
    writer.Key("fps");
    writer.Int(mOptions.fps());
    writer.Key("audio");
    writer.Bool(mOptions.audioManagerEnabled());
    writer.Key("font");
    writeJsonString(writer, font);
    writer.Key("scale");
    writer.Int(static_cast<int>(mOptions.previewScale()));
    writer.Key("cache");
    writer.Bool(mOptions.sourceManagerEnabled());
    writer.Key("cahce_s");
    writer.Int(mOptions.sourceManagerCacheSize());
    writer.EndObject();
}

std::string KYEditManagerInternal::projectJson() {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    toJson(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// ---- reading ----

void KYEditManagerInternal::fromJson(const rapidjson::Value& project) {
    release();
    readOptionsJson(project);
    init();
    // Every child exists before any track is read, so a track finds the
    // child it shows whichever order the children are stored in.
    std::vector<std::pair<KYCompositeImpl*, const rapidjson::Value*>> children;
    const rapidjson::Value* stored = rapidjson::Pointer("/composite").Get(project);
    if (stored && stored->IsArray()) {
        for (const auto& element : stored->GetArray()) {
            if (KYCompositeImpl* made = storedComposite(element, nullptr))
                children.emplace_back(made, &element);
        }
    }
    for (const auto& [child, element] : children) child->readContentJson(*element);
    const rapidjson::Value* root = rapidjson::Pointer("/base").Get(project);
    if (root && root->IsObject()) KYCompositeImpl::fromJson(*root);
    mLoadContext.version = kProjectVersion;
}

void KYEditManagerInternal::readOptionsJson(const rapidjson::Value& project) {
    const int32_t width = storedInt(project, "/options/width");
    const int32_t height = storedInt(project, "/options/height");
    const int32_t fps = storedInt(project, "/options/fps");
    // A size the host set wins: a resize sets the new one before reading.
    if (mOptions.width(false) == 0 || mOptions.height(false) == 0) mOptions.setSize(width, height);
    if (mOptions.fps() == 0) mOptions.setFps(fps);
    // A version that is missing, or not an integer, is the first one.
    int32_t version = kUnversionedProject;
    if (const rapidjson::Value* found = rapidjson::Pointer("/version").Get(project))
        readJsonInt(*found, version);
    mLoadContext = LoadContext{width, height, version};
}

KYCompositeImpl* KYEditManagerInternal::compositeFromJson(const rapidjson::Value& composite,
                                                          KYZU_ERROR_CODE* error) {
    KYCompositeImpl* made = storedComposite(composite, error);
    if (made) made->readContentJson(composite);
    return made;
}

KYCompositeImpl* KYEditManagerInternal::storedComposite(const rapidjson::Value& composite,
                                                        KYZU_ERROR_CODE* error) {
    // As with tracks and groups: an element that is no object, or an id that
    // is empty or taken, would come back as another child or shadow one.
    if (!composite.IsObject()) {
        logWarn("KYEditManagerInternal: a stored composite that is not an object is skipped");
        setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    auto* made = new KYCompositeImpl(this, composite);
    const std::string id = made->uuid();
    if (id.empty() || mComposites.count(id) != 0 || id == uuid()) {
        logWarn("KYEditManagerInternal: a second composite with id \"%s\", or one without an id, is dropped",
                id.c_str());
        postTask([made] { delete made; });
        setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    return addComposite(made);
}

bool KYEditManagerInternal::resetEditSize(int width, int height, bool force) {
    if (!force && width == mOptions.width(false) && height == mOptions.height(false)) return false;
    rapidjson::Document document;
    if (!parseJsonDocument(document, projectJson()) || !document.IsObject()) return false;
    mOptions.setSize(width, height);
    // A file away at this moment (moved, on a drive that went) is no reason
    // to lose its clip: the tracks read back keep what was read of it.
    keepFileResources();
    fromJson(document);
    mKeptFileResources.clear();
    return true;
}

const KYZUResource* KYEditManagerInternal::keptFileResource(int type, const std::string& path) const {
    const auto kept = mKeptFileResources.find({type, path});
    return kept == mKeptFileResources.end() ? nullptr : &kept->second;
}

void KYEditManagerInternal::keepFileResources() {
    mKeptFileResources.clear();
    keepFileResourcesOf(*this);
    for (const auto& child : mComposites) {
        if (child.second) keepFileResourcesOf(*child.second);
    }
}

void KYEditManagerInternal::keepFileResourcesOf(KYZUComposite& composite) {
    for (const auto& entry : composite.tracks()) {
        auto* media = dynamic_cast<KYMediaTrackImpl*>(entry.second);
        const KYZUResource* shown = media ? media->resource() : nullptr;
        if (!shown || !shown->isValid()) continue;
        const KYZUFileType kind = shown->fileType();
        if (kind != KYZUFileTypeVideo && kind != KYZUFileTypeImage && kind != KYZUFileTypeGif) continue;
        mKeptFileResources.emplace(
            std::make_pair(static_cast<int>(shown->resourceType()), shown->resourcePath()), *shown);
        // And the sound of a video, read from its file as an audio file.
        if (KYAudioTrackImpl* sound = media->audioPart()) {
            const KYZUResource& heard = sound->resource();
            if (heard.isValid() && heard.fileType() == KYZUFileTypeAudio)
                mKeptFileResources.emplace(
                    std::make_pair(static_cast<int>(KYZUResourceTypeAudioFile), heard.resourcePath()), heard);
        }
    }
}

}  // namespace KYEdit
