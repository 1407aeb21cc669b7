// The base effect of the edit interface as the tracks see it before the
// effect subsystem builds it. It keeps its timing as given, anchored as if
// the track's visible part began at material time 0 with length 0. The
// managers are in EditEffectManagerStandIns.cpp.
#include <rapidjson/document.h>

#include <string>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeFunctions.h"
#include "Render/Edit/KYBaseEffectImpl.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

// ---- base effect ----

KYBaseEffectImpl::KYBaseEffectImpl(KYRenderTrackImpl* track, KYZUEffectType type)
    : mTrack(track), mType(type), mUuid("effect_" + generateUniqueId()) {}

// Copies the timing, type and speed but draws a new id, so that the copy and its source can be
// told apart by uuid. The track comes from the caller and may differ from the source's.
KYBaseEffectImpl::KYBaseEffectImpl(KYRenderTrackImpl* track, const KYBaseEffectImpl& source)
    : KYZUBaseEffect(),
      mTrack(track),
      mType(source.mType),
      mSpeed(source.mSpeed),
      mUuid("effect_" + generateUniqueId()),
      mStart(source.mStart),
      mDuration(source.mDuration),
      mFollowType(source.mFollowType),
      mExtendType(source.mExtendType) {}

KYBaseEffectImpl::~KYBaseEffectImpl() = default;

// Depends on package(), which returns null for the three kinds in EditEffectKindStandIns.cpp, so
// those report themselves as not valid.
bool KYBaseEffectImpl::isValid() {
    return package() != nullptr;
}
KYZUEffectType KYBaseEffectImpl::effectType() {
    return mType;
}
// Follow type 3 hides the stored start without erasing it: after setFollowType(0) the old value is
// visible again.
double KYBaseEffectImpl::startTime() {
    return mFollowType == 3 ? 0.0 : mStart;
}
double KYBaseEffectImpl::duration() {
    return mFollowType == 3 ? 0.0 : mDuration;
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
    mStart = seconds;
    refresh();
}
void KYBaseEffectImpl::setDuration(double seconds) {
    mDuration = seconds;
    // effectiveDuration() reads mDuration, so the new value has to be stored first. With follow
    // type 1, 2.5 stays 2.5; with follow type 3 it is stored as 0, and a later change of the
    // follow type does not bring 2.5 back.
    mDuration = effectiveDuration();
    // Comes last, so that a kind with its own refresh() sees the final duration.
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
void KYBaseEffectImpl::fitSpeedToDuration(double /*seconds*/) {}
float KYBaseEffectImpl::speed() {
    return mSpeed;
}
double KYBaseEffectImpl::resourceDuration() {
    return 0.0;
}
void KYBaseEffectImpl::refresh() {}

double KYBaseEffectImpl::effectiveStart() {
    switch (mFollowType) {
        case 0:
        case 1:
            return mStart;
        case 2:
            // Type 2 counts back from the end, which is time 0 here. A start of 1 and a duration
            // of 2 give -3, so the effect covers -3 to -1.
            return -mStart - mDuration;
        default:
            return 0.0;
    }
}

double KYBaseEffectImpl::effectiveDuration() {
    // Follow types outside 0 to 2 have no length, which matches the start of 0 that
    // effectiveStart() gives them.
    return mFollowType >= 0 && mFollowType <= 2 ? mDuration : 0.0;
}

// The start belongs to the range and the end does not, so effects placed end to end do not
// overlap. With follow type 0, start 1 and duration 2, time 1 is inside and time 3 is outside.
bool KYBaseEffectImpl::containsTime(const double& t) {
    const double start = effectiveStart();
    return timeGreaterOrEqual(t, start) && timeLess(t, start + effectiveDuration());
}

// Writes the fields directly, without the setters, so neither refresh() nor the adjustment in
// setDuration() runs. Members that are absent or fail their type check leave the current value as
// it is, and unknown names are skipped.
void KYBaseEffectImpl::fromJson(const rapidjson::Value& effectObject) {
    if (!effectObject.IsObject()) return;
    const auto base = effectObject.FindMember("base");
    if (base == effectObject.MemberEnd() || !base->value.IsObject()) return;
    for (const auto& member : base->value.GetObject()) {
        const rapidjson::Value& value = member.value;
        if (jsonNameIs(member.name, "uuid")) {
            readJsonString(value, mUuid);
        } else if (jsonNameIs(member.name, "type") && value.IsInt()) {
            mType = static_cast<KYZUEffectType>(value.GetInt());
        } else if (jsonNameIs(member.name, "start") && value.IsNumber()) {
            mStart = value.GetDouble();
        } else if (jsonNameIs(member.name, "dur") && value.IsNumber()) {
            mDuration = value.GetDouble();
        } else if (jsonNameIs(member.name, "fo_type")) {
            readJsonInt(value, mFollowType);
        } else if (jsonNameIs(member.name, "ext_type")) {
            readJsonInt(value, mExtendType);
        } else if (jsonNameIs(member.name, "speed")) {
            readJsonFloat(value, mSpeed);
        }
    }
}

// Adds a "base" member to an object that the caller has already opened and must close. The names
// have to match those in fromJson(), and the stored start and duration are written, not the zeros
// reported for follow type 3.
void KYBaseEffectImpl::toJson(KYJsonWriter& writer) {
    writer.Key("base");
    writer.StartObject();
    writer.Key("uuid");
    writer.String(mUuid.c_str(), static_cast<rapidjson::SizeType>(mUuid.size()));
    writer.Key("type");
    writer.Int(mType);
    writer.Key("start");
    writer.Double(mStart);
    writer.Key("dur");
    writer.Double(mDuration);
    writer.Key("fo_type");
    writer.Int(mFollowType);
    writer.Key("ext_type");
    writer.Int(mExtendType);
    writer.Key("speed");
    writer.Double(static_cast<double>(mSpeed));
    writer.EndObject();
}

}  // namespace KYEdit
