// The track objects of sticker and text tracks in the project JSON: each
// kind opens the object, lets the render track write its members, adds its
// own and closes it. Reading takes the kind's member and the render
// track's: a sticker binds its package first, so the stored window applies
// to it; a text track reads its attributes last, over the base's.
#include <rapidjson/document.h>

#include "Render/Edit/tracks/KYStickerTrackImpl.h"
#include "Render/Edit/tracks/KYTextTrackImpl.h"

namespace KYEdit {

void KYStickerTrackImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    KYRenderTrackImpl::toJson(writer);
    writeStickerJson(writer);
    writer.EndObject();
}

void KYStickerTrackImpl::fromJson(const rapidjson::Value& track) {
    readStickerJson(track);
    KYRenderTrackImpl::fromJson(track);
}

void KYTextTrackImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    KYRenderTrackImpl::toJson(writer);
    writeTextJson(writer);
    writer.EndObject();
}

void KYTextTrackImpl::fromJson(const rapidjson::Value& track) {
    KYRenderTrackImpl::fromJson(track);
    readTextJson(track);
}

}  // namespace KYEdit
