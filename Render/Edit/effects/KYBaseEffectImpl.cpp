/*
 * Holds the identity, timing and speed shared by effects of a track. Start and duration are stored
 * in material seconds; the setters convert from timeline seconds and the getters convert back.
 * Which part of the track an effect really covers is worked out on demand by effectiveStart and
 * effectiveDuration from the follow type and the track's current offset and length, and
 * containsTime tests against that range. Setters finish with refresh(), a hook that is empty here,
 * while JSON carries the stored values unconverted.
 */
#include "Render/Edit/effects/KYBaseEffectImpl.h"

#include <rapidjson/document.h>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeFunctions.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// Below this a speed or a length would divide into an infinite or NaN
// speed or length.
constexpr double kSmallestDivisor = 1e-6;

}  // namespace

KYBaseEffectImpl::KYBaseEffectImpl(KYRenderTrackImpl* track, KYZUEffectType type)
    : mTrack(track), mType(type), mUuid("effect_" + generateUniqueId()) {}

// The values are loaded one by one and a fresh uuid is generated, so lookups by uuid can tell the
// copy from its source.
KYBaseEffectImpl::KYBaseEffectImpl(KYRenderTrackImpl* track, const KYBaseEffectImpl& source)
    : KYZUBaseEffect(),
      mTrack(track),
      mType(source.mType),
      mSpeed(source.mSpeed.load()),
      mUuid("effect_" + generateUniqueId()),
      mStart(source.mStart.load()),
      mDuration(source.mDuration.load()),
      mFollowType(source.mFollowType.load()),
      mExtendType(source.mExtendType.load()) {}

KYBaseEffectImpl::~KYBaseEffectImpl() = default;

// Without a track, timeline and material seconds count as the same.
double KYBaseEffectImpl::toMaterial(double timelineSeconds) const {
    return mTrack ? mTrack->toMaterialTime(timelineSeconds) : timelineSeconds;
}

double KYBaseEffectImpl::toTimeline(double materialSeconds) const {
    return mTrack ? mTrack->toTimelineTime(materialSeconds) : materialSeconds;
}

bool KYBaseEffectImpl::isValid() {
    return package() != nullptr;
}

KYZUEffectType KYBaseEffectImpl::effectType() {
    return mType;
}

// Follow type 3 covers the whole track, so the stored start is ignored. This is the timeline view;
// in material time the same effect starts at the track's offset, as effectiveStart returns.
double KYBaseEffectImpl::startTime() {
    if (mFollowType == 3) return 0.0;
    return toTimeline(mStart);
}

double KYBaseEffectImpl::duration() {
    if (mFollowType == 3) return mTrack ? mTrack->duration() : 0.0;
    return toTimeline(mDuration);
}

int KYBaseEffectImpl::followType() {
    return mFollowType;
}

int KYBaseEffectImpl::extendType() {
    return mExtendType;
}

std::string KYBaseEffectImpl::uuid() {
    return mUuid;
}

void KYBaseEffectImpl::setStartTime(double seconds) {
    mStart = toMaterial(seconds);
    refresh();
}

void KYBaseEffectImpl::setDuration(double seconds) {
    mDuration = toMaterial(seconds);
    // For follow types 0 to 2 this changes nothing. For type 3 the value passed in gives way to
    // the track's stored duration: with a track of 8, setDuration(5) stores 8, and a later switch
    // to type 0 keeps 8. An unknown type stores 0.
    mDuration = effectiveDuration();
    refresh();
}

void KYBaseEffectImpl::setFollowType(int type) {
    mFollowType = type;
    refresh();
}

void KYBaseEffectImpl::setExtendType(int type) {
    mExtendType = type;
    refresh();
}

void KYBaseEffectImpl::setSpeed(float speed) {
    mSpeed = speed;
    refresh();
}

// Picks the speed at which the package's whole length fits the given time: a package lasting 3
// fitted into 2 material seconds runs at 1.5.
void KYBaseEffectImpl::fitSpeedToDuration(double seconds) {
    KYPackage* held = package();
    if (!held) return;
    // No length to fit into: an infinite speed would stop the template.
    const double length = toMaterial(seconds);
    // Written as a negated comparison so that NaN is turned away along with zero, negative and
    // tiny lengths.
    if (!(length > kSmallestDivisor)) return;
    setSpeed(static_cast<float>(held->resource().duration() / length));
}

float KYBaseEffectImpl::speed() {
    return mSpeed;
}

// Effect speed and track speed multiply: a package lasting 6 at effect speed 2 on a track at speed
// 1.5 lasts 6 / 3 = 2.
double KYBaseEffectImpl::resourceDuration() {
    KYPackage* held = package();
    if (!held) return 0.0;
    const double trackSpeed = mTrack ? mTrack->speed() : 1.0;
    const double speeds = static_cast<double>(mSpeed.load()) * trackSpeed;
    // A stopped template never ends; 0 says there is no length to show.
    if (!(speeds > kSmallestDivisor)) return 0.0;
    return held->resource().duration() / speeds;
}

void KYBaseEffectImpl::refresh() {}

// The result is in material seconds and follows the track, so trimming the track moves effects of
// types 1 to 3 without touching their stored start. Type 0 is fixed in the material, and type 1
// counts from the visible start.
double KYBaseEffectImpl::effectiveStart() {
    const double offset = mTrack ? mTrack->storedOffset() : 0.0;
    switch (mFollowType.load()) {
        case 0:
            return mStart;
        case 1:
            return mStart + offset;
        // The stored start is here the gap between the effect's end and the visible end. With
        // offset 2, visible length 10, start 1 and duration 3 the effect begins at 8 and ends at
        // 11, 1 before the visible end at 12.
        case 2: {
            const double visible = mTrack ? mTrack->storedDuration() : 0.0;
            return offset + visible - mStart - mDuration;
        }
        case 3:
            return offset;
        default:
            return 0.0;
    }
}

double KYBaseEffectImpl::effectiveDuration() {
    switch (mFollowType.load()) {
        case 0:
        case 1:
        case 2:
            return mDuration;
        case 3:
            return mTrack ? mTrack->storedDuration() : 0.0;
        // An unknown follow type gets length 0 along with start 0, which leaves it an empty range.
        default:
            return 0.0;
    }
}

// The start belongs to the range and the end does not, so of two effects that meet at 2 only the
// later one holds time 2.
bool KYBaseEffectImpl::containsTime(const double& t) {
    const double start = effectiveStart();
    return timeGreaterOrEqual(t, start) && timeLess(t, start + effectiveDuration());
}

// Members that are missing or of the wrong type leave the current value in place. The uuid is
// replaced by the saved one, so a loaded effect keeps its identity. Values go straight into the
// fields, without the setters' conversion or refresh().
void KYBaseEffectImpl::fromJson(const rapidjson::Value& effectObject) {
    if (!effectObject.IsObject()) return;
    const auto base = effectObject.FindMember("base");
    if (base == effectObject.MemberEnd() || !base->value.IsObject()) return;
    for (const auto& member : base->value.GetObject()) {
        const rapidjson::Value& value = member.value;
        int32_t integer = 0;
        float single = 0.0f;
        double number = 0.0;
        if (jsonNameIs(member.name, "uuid")) {
            readJsonString(value, mUuid);
        } else if (jsonNameIs(member.name, "type")) {
            if (readJsonInt(value, integer)) mType = static_cast<KYZUEffectType>(integer);
        } else if (jsonNameIs(member.name, "start")) {
            if (readJsonDouble(value, number)) mStart = number;
        } else if (jsonNameIs(member.name, "dur")) {
            if (readJsonDouble(value, number)) mDuration = number;
        } else if (jsonNameIs(member.name, "fo_type")) {
            if (readJsonInt(value, integer)) mFollowType = integer;
        } else if (jsonNameIs(member.name, "ext_type")) {
            if (readJsonInt(value, integer)) mExtendType = integer;
        } else if (jsonNameIs(member.name, "speed")) {
            if (readJsonFloat(value, single)) mSpeed = single;
        }
    }
}

// The caller must have an object open, since only the "base" member is written. Start and duration
// are the stored material values, not what startTime() and duration() return, so reading them back
// does not depend on the track.
void KYBaseEffectImpl::toJson(KYJsonWriter& writer) {
    writer.Key("base");
    writer.StartObject();
    writer.Key("uuid");
    writeJsonString(writer, mUuid);
    writer.Key("type");
    writer.Int(mType);
    writer.Key("start");
    writeJsonNumber(writer, mStart);
    writer.Key("dur");
    writeJsonNumber(writer, mDuration);
    writer.Key("fo_type");
    writer.Int(mFollowType);
    writer.Key("ext_type");
    writer.Int(mExtendType);
    writer.Key("speed");
    writeJsonNumber(writer, static_cast<double>(mSpeed.load()));
    writer.EndObject();
}

}  // namespace KYEdit
