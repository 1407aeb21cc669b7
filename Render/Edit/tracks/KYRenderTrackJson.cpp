// The part of a visual track's object in the project JSON that every kind
// shares: "type", then "base" with the id, flags, the stored window, the
// placement "mat" [x, y, scale x, scale y, rotation, opacity], the effect
// lists that hold effects and the four keyframe slots (null when empty).
// A project stored at another size is read back with positions and scales
// rescaled to this composite's size: positions by each axis' ratio, both
// scale components by the width ratio, as stored projects expect.
#include <rapidjson/document.h>

#include <array>
#include <map>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/effects/KYAnimationEffectManager.h"
#include "Render/Edit/effects/KYFilterEffectManager.h"
#include "Render/Edit/effects/KYGenericEffectManager.h"
#include "Render/Edit/effects/KYTrackAnimationEffectManager.h"
#include "Render/Edit/effects/KYVideoEffectManager.h"
#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

constexpr size_t kMatSize = 6;

// An effect list is written only when its manager holds an effect.
template <class Manager>
void writeEffectList(KYJsonWriter& writer, const char* key, Manager* manager) {
    if (!manager || manager->effectCount() == 0) return;
    writer.Key(key);
    manager->toJson(writer);
}

// The first six elements of "mat" when all six are numbers within the
// float range.
bool readMat(const rapidjson::Value& value, std::array<float, kMatSize>& mat) {
    // Size() may only be asked of an array, so the type test has to come first. A failure partway
    // leaves the earlier elements of mat already filled, so the result counts only when this
    // returns true.
    if (!value.IsArray() || value.Size() < kMatSize) return false;
    for (rapidjson::SizeType i = 0; i < kMatSize; ++i) {
        if (!readJsonFloat(value[i], mat[i])) return false;
    }
    return true;
}

}  // namespace

void KYRenderTrackImpl::toJson(KYJsonWriter& writer) {
    // One copy serves the flips and "mat" alike, so a setter running on the editing thread
    // meanwhile cannot mix old and new values in the written object.
    const Placement placement = placementCopy();
    writer.Key("type");
    writer.Int(mTrackType);
    writer.Key("base");
    writer.StartObject();
    writer.Key("id");
    writeJsonString(writer, mId);
    writer.Key("enable");
    writer.Bool(isEnabled());
    writer.Key("loop");
    writer.Bool(isLoop());
    writer.Key("t_sta");
    // The stored fields are written instead of the values startTime() and duration() answer, since
    // a speed change leaves the stored ones as they are.
    writeJsonNumber(writer, mStoredSourceStart);
    writer.Key("t_off");
    writeJsonNumber(writer, mStoredOffset);
    writer.Key("t_dur");
    writeJsonNumber(writer, mStoredDuration);
    writer.Key("h_flip");
    writer.Bool(placement.horizontalFlip);
    writer.Key("v_flip");
    writer.Bool(placement.verticalFlip);
    writer.Key("mat");
    writer.StartArray();
    // The order here is a contract with readPlacementJson, which picks the values by index: 0 and
    // 1 position, 2 and 3 scale, 4 rotation, 5 opacity.
    for (const float value : {placement.position.x(), placement.position.y(), placement.scale.x(),
                              placement.scale.y(), placement.rotation, placement.opacity}) {
        writeJsonNumber(writer, static_cast<double>(value));
    }
    writer.EndArray();
    // The pointers are read with get() and not through the accessors such as
    // genericEffectManager(), which would make a manager just to save. One that was never made
    // comes back null and its key is left out.
    writeEffectList(writer, "g_eff", mGenericManager.get());
    writeEffectList(writer, "f_eff", mFilterManager.get());
    writeEffectList(writer, "v_eff", mVideoEffectManager.get());
    writeEffectList(writer, "va_eff", mAnimationManager.get());
    writeEffectList(writer, "ta_eff", mTrackAnimationManager.get());
    writer.Key("keyframe");
    writer.StartArray();
    {
        // Held over the whole loop because readKeyframesJson swaps these pointers under the same
        // mutex and deletes the replaced manager afterwards.
        std::lock_guard<std::mutex> lock(mKeyframeMutex);
        for (KYKeyframeManagerImpl* manager : mKeyframes) {
            if (manager) {
                manager->toJson(writer);
            } else {
                // A slot's place in the array is its property number, so an empty one must still
                // be written. A track with keyframes on scale alone gives null, null, an object,
                // null.
                writer.Null();
            }
        }
    }
    writer.EndArray();
    writer.EndObject();
}

void KYRenderTrackImpl::fromJson(const rapidjson::Value& track) {
    if (!track.IsObject()) return;
    const auto type = track.FindMember("type");
    if (type != track.MemberEnd()) readJsonInt(type->value, mTrackType);
    const auto base = track.FindMember("base");
    if (base != track.MemberEnd() && base->value.IsObject()) readBaseJson(base->value);
}

// Fills change and returns true only when stored values need rescaling. On false, change is
// untouched and callers take the values as stored.
bool KYRenderTrackImpl::projectSizeChange(SizeChange& change) {
    if (!mComposite->followsEditManager()) return false;
    const KYEditManagerInternal::LoadContext stored = mComposite->editManagerInternal()->loadContext();
    // Without a stored size there is nothing to rescale from.
    if (stored.width <= 0 || stored.height <= 0) return false;
    const int width = mComposite->width();
    const int height = mComposite->height();
    // With equal sizes the values skip the float arithmetic altogether and keep exactly what was
    // stored.
    if (width == stored.width && height == stored.height) return false;
    change = SizeChange{static_cast<float>(stored.width), static_cast<float>(stored.height),
                        static_cast<float>(width), static_cast<float>(height)};
    return true;
}

// The value's JSON type picks the branch before the name is compared, so a known name with the
// wrong type, such as a number under "enable", matches nothing and the track keeps its current
// value. Members are applied as they come, so the later of two with the same name takes effect
// last.
void KYRenderTrackImpl::readBaseJson(const rapidjson::Value& base) {
    for (const auto& member : base.GetObject()) {
        const rapidjson::Value& name = member.name;
        const rapidjson::Value& value = member.value;
        if (jsonNameIs(name, "id") && value.IsString()) {
            // An empty id would read as "no track" wherever ids are looked up.
            if (value.GetStringLength() > 0) mId.assign(value.GetString(), value.GetStringLength());
        } else if (value.IsBool()) {
            if (jsonNameIs(name, "enable")) setEnabled(value.GetBool());
            if (jsonNameIs(name, "loop")) setLoop(value.GetBool());
            if (jsonNameIs(name, "h_flip")) setHorizontalFlip(value.GetBool());
            if (jsonNameIs(name, "v_flip")) setVerticalFlip(value.GetBool());
        } else if (double seconds = 0.0; readJsonDouble(value, seconds)) {
            if (jsonNameIs(name, "t_sta")) setSourceStart(seconds);
            if (jsonNameIs(name, "t_off")) setOffset(seconds);
            if (jsonNameIs(name, "t_dur")) setDuration(seconds);
        } else if (jsonNameIs(name, "mat")) {
            readPlacementJson(value);
        } else if (value.IsObject()) {
            // The accessor makes the manager on first use, so it is reached only once the name has
            // matched.
            if (jsonNameIs(name, "g_eff")) genericEffectManager()->fromJson(value);
            if (jsonNameIs(name, "f_eff")) filterEffectManager()->fromJson(value);
            if (jsonNameIs(name, "v_eff")) videoEffectManager()->fromJson(value);
            if (jsonNameIs(name, "va_eff")) animationEffectManager()->fromJson(value);
            if (jsonNameIs(name, "ta_eff")) trackAnimationEffectManager()->fromJson(value);
        } else if (jsonNameIs(name, "keyframe") && value.IsArray()) {
            readKeyframesJson(value);
        }
    }
}

void KYRenderTrackImpl::readPlacementJson(const rapidjson::Value& value) {
    std::array<float, kMatSize> mat{};
    // A placement of fewer than six numbers is not read at all.
    if (!readMat(value, mat)) return;
    SizeChange change{};
    if (projectSizeChange(change)) {
        // Stored at 1000 x 500 and read into 2000 x 2000, position (100, 50) becomes (200, 200),
        // while scale (1, 1) becomes (2, 2): using the width ratio for both components keeps their
        // proportion. Rotation and opacity do not depend on the size.
        takeStoredPlacement(mat[0] / change.storedWidth * change.width,
                            mat[1] / change.storedHeight * change.height,
                            mat[2] * change.width / change.storedWidth,
                            mat[3] * change.width / change.storedWidth, mat[4], mat[5]);
    } else {
        takeStoredPlacement(mat[0], mat[1], mat[2], mat[3], mat[4], mat[5]);
    }
}

void KYRenderTrackImpl::readKeyframesJson(const rapidjson::Value& slots) {
    // Slots beyond the known properties are ignored, and a shorter array leaves the remaining
    // properties alone.
    const rapidjson::SizeType count = std::min<rapidjson::SizeType>(slots.Size(), kPropertyCount);
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        if (!slots[i].IsObject()) continue;
        // Built before the lock is taken, so the mutex covers just the pointer swap and the
        // drawing thread is not held up by parsing.
        auto* made = new KYKeyframeManagerImpl(this, slots[i]);
        KYKeyframeManagerImpl* replaced = nullptr;
        {
            std::lock_guard<std::mutex> lock(mKeyframeMutex);
            replaced = mKeyframes[i];
            mKeyframes[i] = made;
        }
        // The track owns its managers. By now the slot holds the new one, so whoever takes the
        // lock next finds that; for a slot that was empty this deletes null, which does nothing.
        delete replaced;
    }
    SizeChange change{};
    if (!projectSizeChange(change)) return;
    // rescaleKeyframes takes mKeyframeMutex itself, and a std::mutex cannot be locked twice by one
    // thread, so it must be called outside the locked block above.
    rescaleKeyframes(kPropertyPosition, change);
    rescaleKeyframes(kPropertyScale, change);
}

// Any property other than position is treated as a scale, so it should be called for those two
// only. It multiplies the values in place: a second call for the same keyframes would rescale them
// again.
void KYRenderTrackImpl::rescaleKeyframes(int property, const SizeChange& change) {
    std::lock_guard<std::mutex> lock(mKeyframeMutex);
    KYKeyframeManagerImpl* manager = mKeyframes[property];
    if (!manager) return;
    for (const auto& [key, keyframe] : manager->keyframes()) {
        if (!keyframe.value.isVec2()) continue;
        const KYZUVec2 v = keyframe.value.getVec2();
        const KYZUVec2 rescaled =
            property == kPropertyPosition
                ? KYZUVec2{v.x / change.storedWidth * change.width, v.y / change.storedHeight * change.height}
                : KYZUVec2{v.x * change.width / change.storedWidth, v.y * change.width / change.storedWidth};
        // This goes straight to the manager with the key it already holds; the track's own
        // setKeyframeValue takes interface milliseconds instead. Only the value is replaced.
        manager->setKeyframeValue(key, KYZUVariant(rescaled));
    }
}

}  // namespace KYEdit
