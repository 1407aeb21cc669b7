/*
 * Keeps a property's keyframes in an ordered map and answers the eased value between them, guarded
 * by one mutex. Keyframes come in through the add methods or fromJson, and both paths end in
 * insert, which swaps the new one in under the lock. valueAt finds the two keyframes around a key,
 * turns the key into a fraction of their span, lets the earlier one ease it and mixes the two
 * values; an attached spring solver takes over that work once there are two keyframes. The mutex
 * is not recursive, so code that holds it must not call another locking method.
 */
#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"

#include <rapidjson/document.h>

#include <iterator>
#include <utility>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/keyframes/PathValueInterpolator.h"
#include "Render/Edit/keyframes/SpringSolver.h"
#include "Render/Edit/values/KYShapeConversion.h"
#include "Render/Shape/Path.h"

namespace KYEdit {

using KYVideoEngine::Core::ProgressInterpolator;

namespace {

// The easing of a fixed-curve type. A number that names no curve (a newer
// or damaged project) eases linearly; the keyframe keeps the number.
std::unique_ptr<ProgressInterpolator> easingFor(int type) {
    std::unique_ptr<ProgressInterpolator> curve;
    // The sign is tested before the cast, since -1 would turn into a huge unsigned curve number.
    // The fallback below means the result is never null, and KeyframeData::ease relies on that
    // because it calls through the pointer unchecked.
    if (type >= 0) curve = KYVideoEngine::Core::createInterpolator(static_cast<unsigned>(type));
    if (!curve) curve = std::make_unique<ProgressInterpolator>();
    return curve;
}

std::unique_ptr<ProgressInterpolator> easingAlong(const KYZUSegmentPath& path) {
    // The interpolator keeps its own copy of the converted curve.
    return std::make_unique<PathValueInterpolator>(*toCorePath(path));
}

// (key - from) / (to - from) for from <= key <= to, in single precision.
// The differences are taken in unsigned arithmetic, where they are exact
// for every pair of keys.
float spanProgress(int64_t key, int64_t from, int64_t to) {
    // Example: from -100, to 200 and key 50 give 150 / 300 = 0.5. The wrap-around of unsigned
    // subtraction yields the true distance even where the signed difference would overflow. The
    // span must not be zero; callers pass two neighbouring map keys, which always differ.
    const auto done = static_cast<uint64_t>(key) - static_cast<uint64_t>(from);
    const auto span = static_cast<uint64_t>(to) - static_cast<uint64_t>(from);
    return static_cast<float>(done) / static_cast<float>(span);
}

}  // namespace

// Progress is not clamped, so an easing that overshoots carries the result past the end value:
// from 10 to 20, progress 0.25 gives 12.5 and progress 1.2 gives 22.
KYZUVariant interpolateKeyframeValue(const KYZUVariant& from, const KYZUVariant& to, float progress) {
    const float rest = 1.0f - progress;
    if (from.isNumber() && to.isNumber())
        return KYZUVariant(from.getFloat() * rest + to.getFloat() * progress);
    if (from.isVec2() && to.isVec2()) {
        const KYZUVec2 a = from.getVec2();
        const KYZUVec2 b = to.getVec2();
        return KYZUVariant(KYZUVec2{a.x * rest + b.x * progress, a.y * rest + b.y * progress});
    }
    return KYZUVariant();
}

// KeyframeData

KYKeyframeManagerImpl::KeyframeData::KeyframeData(const KYZUVariant& value, int type)
    : mValue(value), mType(type), mInterpolator(easingFor(type)) {}

// The easing is built from the argument and not from mPath, because mInterpolator is declared
// before mPath and is therefore initialised first.
KYKeyframeManagerImpl::KeyframeData::KeyframeData(const KYZUVariant& value, const KYZUSegmentPath& path)
    : mValue(value), mType(KYZUProgressInterpolatorPath), mInterpolator(easingAlong(path)), mPath(path) {}

KYKeyframeManagerImpl::KeyframeData::KeyframeData(const KeyframeData& other)
    : mValue(other.mValue), mType(other.mType), mPath(other.mPath) {
    // The cast gives null when the source's easing is of another class. A path keyframe then has
    // its easing rebuilt from the mPath copied above; other types get a fresh easing from their
    // number, so no interpolator is shared between copies.
    const auto* along = dynamic_cast<const PathValueInterpolator*>(other.mInterpolator.get());
    if (mType == KYZUProgressInterpolatorPath && along) {
        mInterpolator = std::make_unique<PathValueInterpolator>(*along);
    } else if (mType == KYZUProgressInterpolatorPath) {
        mInterpolator = easingAlong(mPath);
    } else {
        mInterpolator = easingFor(mType);
    }
}

KYKeyframeManagerImpl::KeyframeData::~KeyframeData() = default;

void KYKeyframeManagerImpl::KeyframeData::setType(int type) {
    if (type == KYZUProgressInterpolatorPath) {
        // The copy keeps the argument separate from mPath, which setPath assigns to.
        setPath(KYZUSegmentPath(mPath));
        return;
    }
    mType = type;
    mInterpolator = easingFor(type);
}

void KYKeyframeManagerImpl::KeyframeData::setPath(const KYZUSegmentPath& path) {
    mType = KYZUProgressInterpolatorPath;
    mInterpolator = easingAlong(path);
    mPath = path;
}

// KYKeyframeManagerImpl

KYKeyframeManagerImpl::KYKeyframeManagerImpl(KYRenderTrackImpl* owner) : mOwner(owner) {}

// The spring is left behind, and the new object's own lock is not needed as nobody else can reach
// it yet.
KYKeyframeManagerImpl::KYKeyframeManagerImpl(KYRenderTrackImpl* owner, const KYKeyframeManagerImpl& source)
    : mOwner(owner) {
    // The source may be edited on another thread while it is copied.
    std::lock_guard<std::mutex> lock(source.mLock);
    for (const auto& [key, keyframe] : source.mKeyframes)
        mKeyframes.emplace(key, std::make_unique<KeyframeData>(*keyframe));
}

KYKeyframeManagerImpl::KYKeyframeManagerImpl(KYRenderTrackImpl* owner, const rapidjson::Value& object)
    : mOwner(owner) {
    fromJson(object);
}

// Defined here because destroying mSpringSolver needs the complete SpringSolver type, which the
// header only declares.
KYKeyframeManagerImpl::~KYKeyframeManagerImpl() {
    clear();
}

void KYKeyframeManagerImpl::insert(int64_t key, std::unique_ptr<KeyframeData> keyframe) {
    // Declared outside the locked block so that a replaced keyframe is destroyed after the lock is
    // released.
    std::unique_ptr<KeyframeData> replaced;
    {
        std::lock_guard<std::mutex> lock(mLock);
        // For a new key this creates a null slot. It is filled before the lock is released, so
        // readers can dereference every entry without a check.
        auto& slot = mKeyframes[key];
        replaced = std::move(slot);
        slot = std::move(keyframe);
    }
}

void KYKeyframeManagerImpl::addKeyframe(int64_t key, const KYZUVariant& value, int type) {
    // The keyframe and its easing are built before insert takes the lock, which keeps the locked
    // part short.
    insert(key, std::make_unique<KeyframeData>(value, type));
}

void KYKeyframeManagerImpl::addPathKeyframe(int64_t key, const KYZUVariant& value,
                                            const KYZUSegmentPath& path) {
    insert(key, std::make_unique<KeyframeData>(value, path));
}

bool KYKeyframeManagerImpl::setKeyframeValue(int64_t key, const KYZUVariant& value) {
    std::lock_guard<std::mutex> lock(mLock);
    const auto found = mKeyframes.find(key);
    if (found == mKeyframes.end()) return false;
    found->second->setValue(value);
    return true;
}

bool KYKeyframeManagerImpl::setKeyframeType(int64_t key, int type) {
    if (type == KYZUProgressInterpolatorPath) return false;
    std::lock_guard<std::mutex> lock(mLock);
    const auto found = mKeyframes.find(key);
    if (found == mKeyframes.end()) return false;
    found->second->setType(type);
    return true;
}

bool KYKeyframeManagerImpl::setKeyframePath(int64_t key, const KYZUSegmentPath& path) {
    std::lock_guard<std::mutex> lock(mLock);
    const auto found = mKeyframes.find(key);
    if (found == mKeyframes.end()) return false;
    found->second->setPath(path);
    return true;
}

void KYKeyframeManagerImpl::removeKeyframe(int64_t key) {
    // Declared before the lock guard: locals are destroyed in reverse order, so the keyframe is
    // freed once the mutex is unlocked.
    std::unique_ptr<KeyframeData> removed;
    std::lock_guard<std::mutex> lock(mLock);
    const auto found = mKeyframes.find(key);
    if (found == mKeyframes.end()) return;
    removed = std::move(found->second);
    mKeyframes.erase(found);
}

bool KYKeyframeManagerImpl::hasKeyframe(int64_t key) const {
    std::lock_guard<std::mutex> lock(mLock);
    return mKeyframes.count(key) != 0;
}

uint64_t KYKeyframeManagerImpl::keyframeCount() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mKeyframes.size();
}

std::map<int64_t, KYZUKeyFrameData> KYKeyframeManagerImpl::keyframes() const {
    std::map<int64_t, KYZUKeyFrameData> out;
    std::lock_guard<std::mutex> lock(mLock);
    for (const auto& [key, keyframe] : mKeyframes) {
        KYZUKeyFrameData& data = out[key];
        data.type = keyframe->type();
        data.value = keyframe->value();
        // Copied for every type, so a keyframe changed away from a path type still hands out the
        // curve it kept.
        data.path = keyframe->path();
    }
    return out;
}

float KYKeyframeManagerImpl::keyframeProgress(int64_t key, KYZUVariant& from, KYZUVariant& to) const {
    std::lock_guard<std::mutex> lock(mLock);
    if (mKeyframes.empty()) return 0.0f;
    // upper_bound makes a key that lies on a keyframe the start of the following span. With keys
    // 0, 100 and 200, key 100 gives the values at 100 and 200 and raw progress 0.
    const auto next = mKeyframes.upper_bound(key);
    if (next == mKeyframes.begin()) {
        from = to = next->second->value();
        return 0.0f;
    }
    if (next == mKeyframes.end()) {
        from = to = mKeyframes.rbegin()->second->value();
        return 0.0f;
    }
    const auto prev = std::prev(next);
    from = prev->second->value();
    to = next->second->value();
    return prev->second->ease(spanProgress(key, prev->first, next->first));
}

KYZUVariant KYKeyframeManagerImpl::valueAt(int64_t key) {
    std::lock_guard<std::mutex> lock(mLock);
    if (mKeyframes.empty()) return KYZUVariant();
    // Tested before the spring, so a solver is only asked when there are at least two keyframes.
    if (mKeyframes.size() == 1) return mKeyframes.begin()->second->value();
    // Runs with the lock held; the solver has to read the keyframes through keyframesLocked, as a
    // locking method would deadlock.
    if (mSpringSolver) return mSpringSolver->valueAt(key);
    const auto& first = *mKeyframes.begin();
    if (key <= first.first) return first.second->value();
    const auto& last = *mKeyframes.rbegin();
    if (key >= last.first) return last.second->value();
    // The two range checks above guarantee that next exists and has a predecessor. Unlike
    // keyframeProgress, a key on an inner keyframe ends the earlier span here: with keys 0, 100
    // and 200, key 100 eases progress 1 of the span 0 to 100.
    const auto next = mKeyframes.lower_bound(key);
    const auto prev = std::prev(next);
    const float eased = prev->second->ease(spanProgress(key, prev->first, next->first));
    return interpolateKeyframeValue(prev->second->value(), next->second->value(), eased);
}

KYZUVariant KYKeyframeManagerImpl::clear() {
    KeyframeMap taken;
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Swapping the map out lets the keyframes be destroyed after unlocking, and leaves their
        // first value readable below. An attached spring stays attached.
        taken.swap(mKeyframes);
    }
    if (taken.empty()) return KYZUVariant();
    return taken.begin()->second->value();
}

void KYKeyframeManagerImpl::setSpringSolver(std::unique_ptr<SpringSolver> solver) {
    // Declared before the lock guard, so the former solver is destroyed after the mutex is
    // unlocked.
    std::unique_ptr<SpringSolver> old;
    std::lock_guard<std::mutex> lock(mLock);
    old = std::move(mSpringSolver);
    mSpringSolver = std::move(solver);
}

bool KYKeyframeManagerImpl::hasSpringSolver() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mSpringSolver != nullptr;
}

void KYKeyframeManagerImpl::toJson(KYJsonWriter& writer) const {
    // The drawing thread may read and the editing thread edit meanwhile.
    std::lock_guard<std::mutex> lock(mLock);
    writer.StartObject();
    writer.Key("map");
    writer.StartArray();
    for (const auto& [key, keyframe] : mKeyframes) {
        writer.StartObject();
        writer.Key("time");
        writer.Int64(key);
        writer.Key("type");
        writer.Int(keyframe->type());
        writer.Key("value");
        // The value's JSON text is stored as a string inside the document, and fromJson parses it
        // in a second step.
        const std::string value = keyframe->value().toJsonString();
        writeJsonString(writer, value);
        // A curve kept by a keyframe of another type is not written, so it does not survive saving
        // and loading.
        if (keyframe->type() == KYZUProgressInterpolatorPath) {
            writer.Key("path");
            writeSegmentPath(keyframe->path(), writer);
        }
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

void KYKeyframeManagerImpl::fromJson(const rapidjson::Value& object) {
    // Clearing comes before the checks, so an object without a usable "map" array leaves the
    // manager empty.
    clear();
    if (!object.IsObject()) return;
    const auto map = object.FindMember("map");
    if (map == object.MemberEnd() || !map->value.IsArray()) return;
    for (const auto& entry : map->value.GetArray()) {
        if (!entry.IsObject()) continue;
        // An entry whose time is missing or not an integer lands at key 0. Of several entries with
        // the same key the last one wins, because insert replaces.
        int64_t time = 0;
        const auto timeMember = entry.FindMember("time");
        if (timeMember != entry.MemberEnd() && timeMember->value.IsInt64())
            time = timeMember->value.GetInt64();
        int32_t type = KYZUProgressInterpolatorLinear;
        const auto typeMember = entry.FindMember("type");
        if (typeMember != entry.MemberEnd()) KYVideoEngine::Core::readJsonInt(typeMember->value, type);
        KYZUVariant value;
        std::string valueText;
        const auto valueMember = entry.FindMember("value");
        if (valueMember != entry.MemberEnd() &&
            KYVideoEngine::Core::readJsonString(valueMember->value, valueText))
            value.setFromJsonString(valueText);
        if (type == KYZUProgressInterpolatorPath) {
            const auto pathMember = entry.FindMember("path");
            // A path keyframe without its curve cannot ease: it is dropped.
            if (pathMember == entry.MemberEnd() || !pathMember->value.IsObject()) continue;
            addPathKeyframe(time, value, readSegmentPath(pathMember->value));
        } else {
            addKeyframe(time, value, type);
        }
    }
}

}  // namespace KYEdit
