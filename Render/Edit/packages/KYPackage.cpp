/*
 * Turns resources into the package objects behind them, and resources into JSON and back. create
 * chooses a class by resource type, lets its constructor probe, and then stores the verdict in the
 * embedded resource. Packages and resources are written through one shared record writer. Reading
 * tries the stored members, then the record the owner keeps, then a media file that cannot be
 * opened, and ends at a texture resource.
 */
#include "Render/Edit/packages/KYPackage.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "Render/Core/FileUtils.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/StringUtils.h"
#include "Render/Edit/packages/KYAnimationPackage.h"
#include "Render/Edit/packages/KYAudioFilePackage.h"
#include "Render/Edit/packages/KYCompositePackage.h"
#include "Render/Edit/packages/KYFilterPackage.h"
#include "Render/Edit/packages/KYMediaFilePackage.h"
#include "Render/Edit/packages/KYStickerPackage.h"
#include "Render/Edit/packages/KYTextAnimationPackage.h"
#include "Render/Edit/packages/KYTextBubblePackage.h"
#include "Render/Edit/packages/KYTextStylePackage.h"
#include "Render/Edit/packages/KYTexturePackage.h"
#include "Render/Edit/packages/KYTrackAnimationPackage.h"
#include "Render/Edit/packages/KYTransitionPackage.h"
#include "Render/Edit/packages/KYVideoEffectPackage.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// The package kind of a folder-based resource type (5 to 13).
KYPackage* makePackageKind(int type, const std::string& folder) {
    switch (type) {
        case KYZUResourceTypeSticker:
            return new KYStickerPackage(folder);
        case KYZUResourceTypeTextStyle:
            return new KYTextStylePackage(folder);
        case KYZUResourceTypeTextBubble:
            return new KYTextBubblePackage(folder);
        case KYZUResourceTypeTextAnimation:
            return new KYTextAnimationPackage(folder);
        case KYZUResourceTypeFilter:
            return new KYFilterPackage(folder);
        case KYZUResourceTypeTransition:
            return new KYTransitionPackage(folder);
        case KYZUResourceTypeAnimation:
            return new KYAnimationPackage(folder);
        case KYZUResourceTypeVideoEffect:
            return new KYVideoEffectPackage(folder);
        case KYZUResourceTypeTrackAnimation:
            return new KYTrackAnimationPackage(folder);
        default:
            // Null travels on through probed to whoever called create.
            return nullptr;
    }
}

// The type picks the identifying members, and rebuiltResource reads the same keys back, so a key
// changed here has to change there. Duration, file type, description and audio values are not
// written; probing finds them again.
void writeRecord(const KYZUResourceData& record, KYJsonWriter& writer) {
    writer.StartObject();
    writer.Key("type");
    writer.Int(record.mResourceType);
    writer.Key("w");
    writer.Int(record.mWidth);
    writer.Key("h");
    writer.Int(record.mHeight);
    if (record.mResourceType == KYZUResourceTypeComposite) {
        writer.Key("comp");
        writer.String(record.mCompositeId.c_str(),
                      static_cast<rapidjson::SizeType>(record.mCompositeId.size()));
    } else if (record.mResourceType == KYZUResourceTypeTexture) {
        writer.Key("tex");
        writer.Uint(record.mTextureId);
        writer.Key("flip");
        writer.Bool(record.mFlip);
    } else {
        writer.Key("path");
        writeJsonString(writer, record.mPath);
    }
    writer.Key("ext");
    writer.StartObject();
    for (const auto& [name, value] : record.mFields) {
        writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        // The value goes in as a string that holds JSON text, not as a nested object; the reader
        // skips a field that is no string.
        const std::string text = value.toJsonString();
        writeJsonString(writer, text);
    }
    writer.EndObject();
    writer.EndObject();
}

// Null when nothing is there. The argument is a JSON Pointer, so even a plain key needs its
// leading slash. The result points into the object and lives no longer than it.
const rapidjson::Value* member(const rapidjson::Value& object, const char* pointer) {
    return rapidjson::Pointer(pointer).Get(object);
}

int32_t intAt(const rapidjson::Value& object, const char* pointer) {
    int32_t value = 0;
    // An absent member stays 0, which as a type lies outside the 1 to 13 that have packages.
    if (const auto* found = member(object, pointer)) readJsonInt(*found, value);
    return value;
}

// The resource that the members name, before the fallback; invalid when
// they name none that is there.
KYZUResource rebuiltResource(const rapidjson::Value& object, int32_t type, int32_t width, int32_t height,
                             KYEditManagerInternal* owner) {
    if (type == KYZUResourceTypeComposite) {
        const auto* id = member(object, "/comp");
        if (!id || !id->IsString() || !owner) return KYZUResource();
        KYZUComposite* composite = owner->composite(std::string(id->GetString(), id->GetStringLength()));
        // The id has to resolve at this moment: a composite that the owner cannot find yet ends in
        // the caller's fallback.
        return composite ? KYZUResource(composite) : KYZUResource();
    }
    if (type == KYZUResourceTypeTexture) {
        uint32_t texture = 0;
        // IsUint refuses negative numbers and those past 32 bits, which leaves texture 0. A
        // texture resource is always valid, so this branch never reaches the fallbacks.
        if (const auto* tex = member(object, "/tex"); tex && tex->IsUint()) texture = tex->GetUint();
        // An object without "flip" reads as not flipped, although a fresh record starts with mFlip
        // true.
        bool flip = false;
        if (const auto* flipped = member(object, "/flip")) readJsonBool(*flipped, flip);
        return KYZUResource(texture, width, height, flip);
    }
    const auto* path = member(object, "/path");
    if (!path || !path->IsString()) return KYZUResource();
    // This constructor probes the path at once, so the stored width and height play no part here.
    return KYZUResource(static_cast<KYZUResourceType>(type),
                        std::string(path->GetString(), path->GetStringLength()));
}

// While a project is read again, a file that its track showed and that
// cannot be read now keeps what was read of it; invalid otherwise.
KYZUResource keptResource(const rapidjson::Value& object, int32_t type, KYEditManagerInternal* owner) {
    const auto* path = member(object, "/path");
    if (!owner || !path || !path->IsString()) return KYZUResource();
    const std::string file(path->GetString(), path->GetStringLength());
    const KYZUResource* kept = owner->keptFileResource(type, file);
    if (!kept) return KYZUResource();
    logWarn("Resource file %s cannot be read now; its track keeps it and shows it once it can", file.c_str());
    // A deep copy, so the fields set on it later leave the owner's record alone.
    return *kept;
}

// The kind of a media file that cannot be looked into, told by its name:
// a GIF, a still of a picture suffix, else a video.
KYZUFileType mediaKindByName(const std::string& path) {
    // Lower case first, so "Photo.JPG" counts as a still; a name without a suffix falls through to
    // video.
    const std::string suffix = stringToLower(std::filesystem::path(path).extension().string());
    if (suffix == ".gif") return KYZUFileTypeGif;
    for (const char* still : {".png", ".jpg", ".jpeg", ".bmp", ".webp", ".tif", ".tiff", ".tga"}) {
        if (suffix == still) return KYZUFileTypeImage;
    }
    return KYZUFileTypeVideo;
}

// A media file read once keeps that record when it cannot be read again
// (moved away, its permission taken): its track shows nothing and an
// export refuses it until the file is back.
bool keepsRecord(const KYPackage& package, const KYZUResource& resource) {
    // A good probe always wins over the old record. After a failed one, the file type in the
    // resource's record tells whether there is media to keep.
    if (package.isValid()) return false;
    switch (resource.fileType()) {
        case KYZUFileTypeVideo:
        case KYZUFileTypeImage:
        case KYZUFileTypeGif:
            return true;
        default:
            return false;
    }
}

}  // namespace

KYPackage::KYPackage(int resourceType) {
    data().mResourceType = resourceType;
}

KYPackage::~KYPackage() = default;

// A subclass that does not override this stays invalid.
bool KYPackage::isValid() const {
    return false;
}

KYZUResource& KYPackage::resource() {
    return mResource;
}

// A package that is not null can still be invalid, so callers have two things to check.
KYPackage* KYPackage::create(const KYZUResource& resource, KYEditManagerInternal* owner) {
    return probed(made(resource, owner));
}

// Runs once construction is over: a virtual isValid called from the base constructor would reach
// KYPackage's own and answer false.
KYPackage* KYPackage::probed(KYPackage* package) {
    // A package's validity is settled by its probe; its resource says so once,
    // and every later reader only reads.
    if (package) package->mResource.mValid = package->isValid();
    return package;
}

KYPackage* KYPackage::made(const KYZUResource& resource, KYEditManagerInternal* owner) {
    // A media file that awayMediaFile recorded passes this test, since it is marked valid, and
    // reaches keepingRecord below.
    if (!resource.isValid()) return nullptr;
    const int type = resource.resourceType();
    switch (type) {
        case KYZUResourceTypeTexture:
            return new KYTexturePackage(resource.textureId(), resource.width(), resource.height(),
                                        resource.flip());
        case KYZUResourceTypeComposite: {
            // Without an owner, or with an id it does not know, the package is still made, over a
            // null composite.
            KYZUComposite* composite = owner ? owner->composite(resource.compositeId()) : nullptr;
            return new KYCompositePackage(dynamic_cast<KYCompositeImpl*>(composite));
        }
        case KYZUResourceTypeAudioFile:
            return new KYAudioFilePackage(resource.resourcePath());
        case KYZUResourceTypeMediaFile:
            // A sequence with a delegate is rebuilt from that delegate and never falls back to the
            // old record.
            if (KYZUVideoSequenceDelegate* delegate = resource.videoSequenceDelegate()) {
                return new KYMediaFilePackage(resource.resourcePath(), delegate);
            }
            return keepingRecord(new KYMediaFilePackage(resource.resourcePath()), resource);
        default:
            return makePackageKind(type, resource.resourcePath());
    }
}

KYPackage* KYPackage::keepingRecord(KYPackage* package, const KYZUResource& resource) {
    // The package must not be null. Its whole record is replaced, and the extra fields are dropped
    // after that, as create promises none. probed asks isValid again afterwards, with the new
    // record in place.
    if (keepsRecord(*package, resource)) {
        package->data() = *resource.mData;
        package->data().mFields.clear();
    }
    return package;
}

KYZUResource KYPackage::awayMediaFile(const rapidjson::Value& object, int32_t type, int32_t width,
                                      int32_t height) {
    const auto* path = member(object, "/path");
    if (type != KYZUResourceTypeMediaFile || !path || !path->IsString()) return KYZUResource();
    const std::string file(path->GetString(), path->GetStringLength());
    // Sequence text shares the "path" member but names no single file, so asking whether it can be
    // read would tell nothing. A readable file has already failed its probe and is not kept.
    if (file.empty() || KYMediaFilePackage::isSequenceText(file) || isReadableFile(file.c_str()))
        return KYZUResource();
    KYZUResource away;
    KYZUResourceData& record = *away.mData;
    record.mResourceType = type;
    record.mPath = file;
    record.mWidth = width;
    record.mHeight = height;
    record.mFileType = mediaKindByName(file);
    // No probe ran, so the name decides: "a/Photo.JPG" becomes an image of 3.0 s, "a/clip.mov" a
    // video of 0.0 s.
    record.mDuration = record.mFileType == KYZUFileTypeImage ? 3.0 : 0.0;
    record.mDescription = fileBaseName(file, true);
    // Set by hand, as no package settles it; left false, resourceFromJson would go on to the
    // texture.
    away.mValid = true;
    logWarn("Media file %s cannot be opened; its track keeps it and shows it once it can", file.c_str());
    return away;
}

KYPackage* KYPackage::probe(int resourceType, const std::string& path) {
    switch (resourceType) {
        case KYZUResourceTypeComposite:
            return nullptr;
        case KYZUResourceTypeAudioFile:
            return probed(new KYAudioFilePackage(path));
        case KYZUResourceTypeMediaFile:
            return probed(new KYMediaFilePackage(path));
        default:
            // Folder types get the plain configuration package, so probing a path loads no
            // animator group or text style; create makes the specific class. Numbers without a
            // package kind land here too, and the resource constructor refuses them.
            return probed(new KYConfigBasedPackage(resourceType, path));
    }
}

void KYPackage::toJson(const KYPackage* package, KYJsonWriter& writer) {
    if (package) {
        writeRecord(package->data(), writer);
    } else {
        writeRecord(KYZUResourceData(), writer);
    }
}

void KYPackage::toJson(const KYZUResource& resource, KYJsonWriter& writer) {
    // Writes the record as it stands without probing, so a file that is away keeps its stored path
    // and size.
    writeRecord(*resource.mData, writer);
}

KYZUResource KYPackage::resourceFromJson(const rapidjson::Value& object, KYEditManagerInternal* owner) {
    if (!object.IsObject()) {
        logWarn("Resource unavailable: type:%d, will replace with texture 0", 0);
        return KYZUResource(0u, 0, 0, false);
    }
    const int32_t type = intAt(object, "/type");
    const int32_t width = intAt(object, "/w");
    const int32_t height = intAt(object, "/h");
    KYZUResource resource = rebuiltResource(object, type, width, height, owner);
    // The kept record comes before the away one because it holds values that were really read,
    // where awayMediaFile goes by the name.
    if (!resource.isValid()) resource = keptResource(object, type, owner);
    if (!resource.isValid()) resource = awayMediaFile(object, type, width, height);
    if (!resource.isValid()) {
        // Named as stored: a relative path is looked for from the working
        // folder of the process.
        const auto* path = member(object, "/path");
        const std::string stored = path && path->IsString() ? path->GetString() : "";
        logWarn("Resource unavailable: type:%d, will replace with texture 0 ('%s')", type, stored.c_str());
        // A lost file stored as 640 by 360 becomes a valid texture resource of 640 by 360. Written
        // again, it is a texture object and its old path is gone.
        resource = KYZUResource(0u, width, height, false);
    }
    // Applies to whichever resource was chosen above, so the extra fields survive the fallback as
    // well.
    if (const auto* ext = member(object, "/ext"); ext && ext->IsObject()) {
        for (const auto& field : ext->GetObject()) {
            if (!field.value.IsString()) continue;
            KYZUVariant value;
            value.setFromJsonString(std::string(field.value.GetString(), field.value.GetStringLength()));
            // setField overwrites: a stored field replaces one of the same name in a kept record,
            // and the last of two equal names wins.
            resource.setField(std::string(field.name.GetString(), field.name.GetStringLength()), value);
        }
    }
    return resource;
}

}  // namespace KYEdit
