// The composite object of the project JSON and the reading of its tracks
// and groups. Tracks are read before groups, so every id a group lists is
// in the track map already. What a file holds is bounded before it is used:
// sizes that are not positive give a composition that draws nothing,
// sizes past the driver's largest texture are cut to it, negative frame
// counts and rates are taken as 0, and an id that a track or group of the
// composite holds already is not taken twice.
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUTrack.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/KYTrackGroupImpl.h"
#include "Render/Edit/tracks/KYAudioManagerImpl.h"
#include "Render/Edit/tracks/KYAudioTrackImpl.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Edit/tracks/KYStickerTrackImpl.h"
#include "Render/Edit/tracks/KYTextTrackImpl.h"
#include "Render/GL/GLLimits.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// The six scalar members of a composite object, defaults where a member is
// missing or of another type.
struct StoredComposite {
    std::string name;
    bool hasFollow = false;
    bool follow = false;
    int32_t width = 0;
    int32_t height = 0;
    int64_t frames = 0;
    double fps = 0.0;
};

void readScalar(StoredComposite& stored, const rapidjson::Value& name, const rapidjson::Value& value) {
    if (jsonNameIs(name, "name")) {
        readJsonString(value, stored.name);
    } else if (jsonNameIs(name, "follow") && value.IsBool()) {
        stored.hasFollow = true;
        stored.follow = value.GetBool();
    } else if (jsonNameIs(name, "width")) {
        readJsonInt(value, stored.width);
    } else if (jsonNameIs(name, "height")) {
        readJsonInt(value, stored.height);
    } else if (jsonNameIs(name, "dur_f")) {
        readJsonInt64(value, stored.frames);
    } else if (jsonNameIs(name, "fps")) {
        // The rate is written back as a whole number of frames a second: one
        // that rounds to none (or past the int range) would come back as
        // another rate, so it is not taken.
        double fps = 0.0;
        if (readJsonDouble(value, fps) && fps >= 0.5 && fps <= std::numeric_limits<int32_t>::max())
            stored.fps = fps;
    }
}

// A stored side as a composition side: 0 for one that is not positive,
// the driver's largest texture side for one past it.
int32_t boundedSide(int32_t side, const char* which) {
    if (side <= 0) return 0;
    const int limit = glMaxTextureSize(openGLSuite());
    if (side <= limit) return side;
    logWarn("KYCompositeImpl: stored %s %d is past the largest texture, %d taken", which, side, limit);
    return limit;
}

StoredComposite readStoredComposite(const rapidjson::Value& object) {
    StoredComposite stored;
    for (const auto& member : object.GetObject()) readScalar(stored, member.name, member.value);
    if (stored.name.empty()) stored.name = generateUniqueId();
    stored.width = boundedSide(stored.width, "width");
    stored.height = boundedSide(stored.height, "height");
    stored.frames = std::max<int64_t>(stored.frames, 0);
    if (!(stored.fps > 0.0)) stored.fps = 0.0;
    return stored;
}

}  // namespace

KYCompositeImpl::KYCompositeImpl(KYEditManagerInternal* owner, const rapidjson::Value& composite)
    : mOwner(owner) {
    readOwnJson(composite);
}

// ---- writing ----

void KYCompositeImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    writer.Key("name");
    writeJsonString(writer, uuid());
    writer.Key("follow");
    writer.Bool(mFollow);
    writer.Key("width");
    writer.Int(width());
    writer.Key("height");
    writer.Int(height());
    writer.Key("dur_f");
    writer.Int64(frames());
    writer.Key("fps");
    writer.Double(static_cast<double>(fps()));
    writer.Key("tracks");
    writer.StartArray();
    for (const auto& entry : mTracks) writeTrackJson(entry.second, writer);
    writer.EndArray();
    writer.Key("groups");
    writer.StartArray();
    for (KYZUTrackGroup* group : groups()) {
        if (auto* stored = dynamic_cast<KYTrackGroupImpl*>(group)) stored->toJson(writer);
    }
    writer.EndArray();
    writer.EndObject();
}

void KYCompositeImpl::writeTrackJson(KYZUTrack* track, KYJsonWriter& writer) {
    if (auto* visual = dynamic_cast<KYRenderTrackImpl*>(track)) {
        visual->toJson(writer);
    } else if (auto* audio = dynamic_cast<KYAudioTrackImpl*>(track)) {
        audio->toJson(writer);
    }
}

// ---- reading ----

void KYCompositeImpl::fromJson(const rapidjson::Value& composite) {
    if (readOwnJson(composite)) readContentJson(composite);
}

bool KYCompositeImpl::readOwnJson(const rapidjson::Value& composite) {
    if (!composite.IsObject()) return false;
    const StoredComposite stored = readStoredComposite(composite);
    if (this != mOwner) {
        if (mRenderComp) release();
        if (stored.hasFollow) mFollow = stored.follow;
        if (mFollow) {
            makeCompositeComp(mOwner->width(), mOwner->height(), stored.frames, stored.name,
                              static_cast<double>(mOwner->fps()));
        } else {
            makeCompositeComp(stored.width, stored.height, stored.frames, stored.name, stored.fps);
        }
    } else if (!mRenderComp) {
        // The root keeps the project's own name, size and rate.
        logError("KYEditManger renderer not created");
        return false;
    }
    setDurationInFrame(stored.frames);
    return true;
}

void KYCompositeImpl::readContentJson(const rapidjson::Value& composite) {
    if (!composite.IsObject()) return;
    readTracksJson(composite);
    readGroupsJson(composite);
}

void KYCompositeImpl::readTracksJson(const rapidjson::Value& composite) {
    const auto tracks = composite.FindMember("tracks");
    if (tracks == composite.MemberEnd() || !tracks->value.IsArray()) return;
    for (const auto& element : tracks->value.GetArray()) trackFromJson(element, nullptr);
}

void KYCompositeImpl::readGroupsJson(const rapidjson::Value& composite) {
    const auto groups = composite.FindMember("groups");
    if (groups == composite.MemberEnd() || !groups->value.IsArray()) return;
    int index = 0;
    for (const auto& element : groups->value.GetArray()) {
        auto* group = dynamic_cast<KYTrackGroupImpl*>(addGroupAtIndex(index++));
        if (group) group->fromJson(element);
    }
}

KYZUTrack* KYCompositeImpl::trackFromJson(const rapidjson::Value& track, KYZU_ERROR_CODE* error) {
    setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
    if (!track.IsObject()) return nullptr;
    const auto type = track.FindMember("type");
    if (type == track.MemberEnd() || !type->value.IsInt()) return nullptr;
    if (type->value.GetInt() == KYZUTrackTypeAudio) return audioTrackFromJson(track, error);
    KYZUTrack* made = makeTrackFromJson(type->value.GetInt(), track);
    if (!made) return nullptr;
    if (!made->isValid() || this->track(made->uuid())) {
        if (made->isValid())
            logWarn("KYCompositeImpl: a second track with id %s is dropped", made->uuid().c_str());
        // Its layer may hold render sources already: it goes on the drawing thread.
        mOwner->postTask([made] { delete made; });
        return nullptr;
    }
    registerTrack(made);
    setErrorCode(error, KYZU_ERROR_NONE);
    return made;
}

KYZUTrack* KYCompositeImpl::audioTrackFromJson(const rapidjson::Value& track, KYZU_ERROR_CODE* error) {
    KYAudioManagerImpl* audio = mOwner->audioManagerImpl(true);
    // Without a mix (audio off) an audio track is not made.
    KYAudioTrackImpl* made = audio ? audio->createAudioTrackFromJson(this, track, nullptr) : nullptr;
    if (!made) return nullptr;
    if (!made->isValid()) {
        // It holds no GL objects: it leaves the mix and goes at once.
        audio->removeTrack(made->uuid());
        delete made;
        return nullptr;
    }
    registerTrack(made);
    setErrorCode(error, KYZU_ERROR_NONE);
    return made;
}

KYZUTrack* KYCompositeImpl::makeTrackFromJson(int type, const rapidjson::Value& track) {
    switch (type) {
        case KYZUTrackTypeMedia:
            return new KYMediaTrackImpl(this, track);
        case KYZUTrackTypeSticker:
            return new KYStickerTrackImpl(this, track);
        case KYZUTrackTypeText:
            return new KYTextTrackImpl(this, track);
        default:
            return nullptr;
    }
}

}  // namespace KYEdit
