/*
 * Keeps the timing, levels and switches of one sound on the editing side and yields them as a
 * settings record in project time. Start, offset and duration live twice: as doubles on the track,
 * the last two in material seconds, and as floats in composite seconds in the record. The time
 * setters convert through the speed, update both and raise a dirty flag; takeUpdate later maps the
 * record through the placement and lowers the flag. Methods ending in Locked expect the caller to
 * hold the mutex, which is not recursive. A track whose file is away waits until fileReturned
 * finds it usable.
 */
#include "Render/Edit/tracks/KYAudioTrackImpl.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Render/Audio/AudioTrackSettings.h"
#include "Render/Core/FileUtils.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Edit/packages/KYAudioFilePackage.h"
#include "Render/Edit/packages/KYMediaFilePackage.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Media/VideoSequenceData.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using KYVideoEngine::Audio::AudioSequenceData;
using KYVideoEngine::Audio::AudioTrackSettings;
using namespace KYVideoEngine::Core;

namespace {

constexpr double kTolerance = 1e-6;

// The setters' test: the values as floats within 1e-6 of each other.
bool sameAsFloat(double a, double b) {
    // The record stores floats, so both sides are rounded first. Near 1000 a float is up to about
    // 3e-5 off, and setting 1000.1 twice would otherwise count as a change the second time.
    return std::fabs(static_cast<double>(toFloatClamped(a)) - static_cast<double>(toFloatClamped(b))) <=
           kTolerance;
}

// The files of a media sequence resource as an audio sequence: every item
// with its seconds, in order; rate and channels are found from the first
// file when the engine opens it.
AudioSequenceData audioSequenceOf(const KYZUResource& resource) {
    AudioSequenceData sequence;
    KYMediaFilePackage package(resource.resourcePath(), resource.videoSequenceDelegate());
    const VideoSequenceData* video = package.parseSequence();
    // A resource that does not parse gives an empty sequence, not an error.
    if (!video) return sequence;
    for (const VideoData& item : video->mItems) {
        AudioSequenceData::AudioData audio;
        audio.mDuration = item.mDuration;
        audio.mPath = item.mPath;
        sequence.mItems.push_back(audio);
    }
    return sequence;
}

}  // namespace

KYAudioTrackImpl::KYAudioTrackImpl(KYCompositeImpl* composite, const KYZUResource& resource, double duration)
    : mComposite(composite), mSettings(new AudioTrackSettings) {
    if (composite) mPlacement = composite->placement();
    mSettings->mId = generateUniqueId();
    initFromResource(resource);
    mSettings->mEnabled = false;
    // Runs after initFromResource and goes through the setter, so that mDur and the out point are
    // set together. A duration within 1e-6 of 0 takes the resource's length.
    setDuration(std::fabs(duration) <= kTolerance ? resource.duration() : duration);
}

KYAudioTrackImpl::KYAudioTrackImpl(KYCompositeImpl* composite, const KYAudioTrackImpl& other)
    : mComposite(composite), mSettings(new AudioTrackSettings) {
    // The mutex is not mutable, so locking a const source needs the cast. Only the source is
    // locked, as no other thread can know the new track yet.
    auto& source = const_cast<KYAudioTrackImpl&>(other);
    std::lock_guard<std::mutex> lock(source.mMutex);
    if (composite) mPlacement = composite->placement();
    *mSettings = *other.mSettings;
    mSettings->mId = generateUniqueId();
    // The group id and mParentEnabled are not copied, so the copy belongs to no group and its
    // record must start silent, even when the source is heard. mEnabled below still carries the
    // user's switch over.
    mSettings->mEnabled = false;
    mResource = other.mResource;
    mStart = other.mStart;
    mOffset = other.mOffset;
    mDur = other.mDur;
    mEnabled = other.mEnabled;
    mKeptAwayFile = other.mKeptAwayFile;
    mAwaitingFile = other.mAwaitingFile;
    mAwaitedFailure = other.mAwaitedFailure;
}

KYAudioTrackImpl::KYAudioTrackImpl(KYCompositeImpl* composite)
    : mComposite(composite), mSettings(new AudioTrackSettings) {
    if (composite) mPlacement = composite->placement();
    mSettings->mId = generateUniqueId();
    mSettings->mEnabled = false;
}

// Defined here because the header only forward-declares AudioTrackSettings, and the unique_ptr
// needs the complete type to delete it.
KYAudioTrackImpl::~KYAudioTrackImpl() = default;

void KYAudioTrackImpl::initFromResource(const KYZUResource& resource) {
    mResource = resource;
    mSettings->mPath = resource.resourcePath();
    mSettings->mDuration = toFloatClamped(resource.duration());
    mSettings->mSampleRate = resource.sampleRate();
    mSettings->mChannels = resource.channels();
    // Cleared first so that a track read again over a plain file does not keep the items of an
    // earlier sequence.
    mSettings->mSequence = AudioSequenceData();
    if (resource.fileType() == KYZUFileTypeSequence) mSettings->mSequence = audioSequenceOf(resource);
}

void KYAudioTrackImpl::awaitFileLocked(const std::string& path) {
    logWarn("KYAudioTrackImpl: audio file '%s' is not there; its track is kept, silent until it is back",
            path.c_str());
    mResource = KYAudioFilePackage::awayFile(path);
    mSettings->mPath = path;
    mKeptAwayFile = true;
    mAwaitingFile = true;
    // Notes the state of the path now, which fileReturned later compares against to see whether
    // the file changed.
    mAwaitedFailure.note(path);
}

void KYAudioTrackImpl::awaitFile(const std::string& path, double materialSeconds) {
    std::lock_guard<std::mutex> lock(mMutex);
    awaitFileLocked(path);
    mSettings->mDuration = toFloatClamped(materialSeconds);
    mDirty = true;
}

bool KYAudioTrackImpl::isAwaitingFile() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mAwaitingFile;
}

bool KYAudioTrackImpl::fileReturned() {
    std::lock_guard<std::mutex> lock(mMutex);
    const std::string& path = mSettings->mPath;
    // Called before each push, so the cheap tests come first: the file is opened only when the
    // track is waiting and its path has changed since the last note.
    if (!mAwaitingFile || !mAwaitedFailure.fileChanged(path)) return false;
    const KYAudioFilePackage file(path);
    if (!file.isValid()) {
        // Noted again so that the same unusable file is not reopened at every push, only after its
        // next change.
        mAwaitedFailure.note(path);
        return false;
    }
    // The resource stays the record the track was read with: the editing
    // thread reads it without the lock.
    mSettings->mDuration = toFloatClamped(file.data().mDuration);
    mSettings->mSampleRate = file.sampleRate();
    mSettings->mChannels = file.channels();
    // Ends the waiting, so later calls answer false at once. mKeptAwayFile stays set, because
    // isValid still relies on it.
    mAwaitingFile = false;
    mDirty = true;
    logInfo("KYAudioTrackImpl: the audio file '%s' is back; its track sounds again", path.c_str());
    return true;
}

KYAudioTrackImpl* KYAudioTrackImpl::clone() {
    // The copying constructor locks this track's mutex, so clone must not be called with it held.
    return new KYAudioTrackImpl(mComposite, *this);
}

// ---- KYZUTrack ----

bool KYAudioTrackImpl::isValid() {
    std::lock_guard<std::mutex> lock(mMutex);
    // The resource is not replaced when the file comes back, so the flag keeps a track read
    // without its file valid both before and after the return.
    return mResource.isValid() || mKeptAwayFile;
}

bool KYAudioTrackImpl::isEnabled() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEnabled;
}

void KYAudioTrackImpl::updateHeardLocked() {
    const bool heard = mEnabled && mParentEnabled;
    // Only a change of the combined result makes the track dirty. Switching a track on while no
    // group holds it stores the switch but leaves nothing to push.
    if (heard == mSettings->mEnabled) return;
    mSettings->mEnabled = heard;
    mDirty = true;
}

void KYAudioTrackImpl::setEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(mMutex);
    mEnabled = enabled;
    updateHeardLocked();
}

void KYAudioTrackImpl::setParentEnabled(bool parentEnabled) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParentEnabled = parentEnabled;
    updateHeardLocked();
}

bool KYAudioTrackImpl::isParentEnabled() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mParentEnabled;
}

bool KYAudioTrackImpl::isLoop() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings->mLoop;
}

void KYAudioTrackImpl::setLoop(bool loop) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mSettings->mLoop == loop) return;
    mSettings->mLoop = loop;
    mDirty = true;
}

// The track's start is kept as the visible start less the material offset,
// so a speed change that keeps the visible start finds it again, at any
// speed, and the stored "start" reads back to the same window.

void KYAudioTrackImpl::setStartTime(double seconds) {
    std::lock_guard<std::mutex> lock(mMutex);
    AudioTrackSettings& s = *mSettings;
    if (sameAsFloat(seconds, s.mInPoint)) return;
    const double speed = s.mSpeed;
    // With offset 4, dur 8 and speed 2, a start of 10 gives mStart 6, a record start of 10 - 4 / 2
    // = 8 and an out point of 10 + 8 / 2 = 14.
    mStart = seconds - mOffset;
    s.mInPoint = toFloatClamped(seconds);
    s.mStart = toFloatClamped(seconds - mOffset / speed);
    s.mOutPoint = toFloatClamped(seconds + mDur / speed);
    mDirty = true;
}

void KYAudioTrackImpl::setSourceStartLocked(double seconds) {
    AudioTrackSettings& s = *mSettings;
    if (sameAsFloat(seconds, s.mStart)) return;
    const double speed = s.mSpeed;
    // The offset is material time, so it shrinks by the speed on the timeline. With offset 4, dur
    // 8 and speed 2, a source start of 6 puts the in point at 8, mStart at 4 and the out point at
    // 6 + 12 / 2 = 12.
    const double inPoint = seconds + mOffset / speed;
    mStart = inPoint - mOffset;
    s.mInPoint = toFloatClamped(inPoint);
    s.mStart = toFloatClamped(seconds);
    s.mOutPoint = toFloatClamped(seconds + (mOffset + mDur) / speed);
    mDirty = true;
}

void KYAudioTrackImpl::setSourceStart(double seconds) {
    std::lock_guard<std::mutex> lock(mMutex);
    setSourceStartLocked(seconds);
}

void KYAudioTrackImpl::setOffsetLocked(double seconds) {
    AudioTrackSettings& s = *mSettings;
    if (sameAsFloat(seconds, double(s.mInPoint) - double(s.mStart))) return;
    const double speed = s.mSpeed;
    // The argument is in timeline seconds and the field in material seconds. At speed 2 an offset
    // of 3 is stored as 6; with the record's start at 6 the in point becomes 9 and mStart 3. The
    // material stays where it is and the visible window moves over it, keeping its length.
    mOffset = seconds * speed;
    const double inPoint = double(s.mStart) + seconds;
    mStart = inPoint - mOffset;
    s.mInPoint = toFloatClamped(inPoint);
    s.mOutPoint = toFloatClamped(inPoint + mDur / speed);
    mDirty = true;
}

void KYAudioTrackImpl::setOffset(double seconds) {
    std::lock_guard<std::mutex> lock(mMutex);
    setOffsetLocked(seconds);
}

void KYAudioTrackImpl::setDurationLocked(double seconds) {
    AudioTrackSettings& s = *mSettings;
    if (sameAsFloat(seconds, double(s.mOutPoint) - double(s.mInPoint))) return;
    // 3 timeline seconds at speed 2 use 6 seconds of material. The in point stays and only the out
    // point moves.
    mDur = seconds * double(s.mSpeed);
    s.mOutPoint = toFloatClamped(double(s.mInPoint) + seconds);
    mDirty = true;
}

void KYAudioTrackImpl::setDuration(double seconds) {
    std::lock_guard<std::mutex> lock(mMutex);
    setDurationLocked(seconds);
}

double KYAudioTrackImpl::sourceStart() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings->mStart;
}

double KYAudioTrackImpl::startTime() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings->mInPoint;
}

double KYAudioTrackImpl::offset() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Derived from the record, so it is in timeline seconds: a stored offset of 4 at speed 2 reads
    // as 2, the same unit setOffset takes.
    return double(mSettings->mInPoint) - double(mSettings->mStart);
}

double KYAudioTrackImpl::duration() {
    std::lock_guard<std::mutex> lock(mMutex);
    return double(mSettings->mOutPoint) - double(mSettings->mInPoint);
}

double KYAudioTrackImpl::resourceDuration() {
    std::lock_guard<std::mutex> lock(mMutex);
    // The length the whole material takes on the timeline: 12 seconds at speed 2 last 6.
    return double(mSettings->mDuration) / double(mSettings->mSpeed);
}

bool KYAudioTrackImpl::containsTime(double seconds) {
    std::lock_guard<std::mutex> lock(mMutex);
    const double start = mSettings->mInPoint;
    const double end = mSettings->mOutPoint;
    // Both bounds are shifted down by the tolerance and the end is excluded, so of two tracks that
    // meet at 14 only the later one contains 14, even when rounding puts the time slightly below
    // it.
    return seconds >= start - kTolerance && seconds < end - kTolerance;
}

KYZUTrackType KYAudioTrackImpl::type() {
    return KYZUTrackTypeAudio;
}

std::string KYAudioTrackImpl::uuid() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings->mId;
}

std::string KYAudioTrackImpl::groupId() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mGroupId;
}

KYZUComposite* KYAudioTrackImpl::composite() {
    return mComposite;
}

// ---- KYZUAudioTrack ----

namespace {

// Stores the value, clamped to float range, only when it differs, and tells the setter whether to
// mark the track dirty. It takes no lock; the callers hold it.
template <typename Value>
bool storeChanged(Value& stored, double value) {
    if (sameAsFloat(value, static_cast<double>(stored))) return false;
    stored = static_cast<Value>(toFloatClamped(value));
    return true;
}

}  // namespace

void KYAudioTrackImpl::setFadeIn(double seconds) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (storeChanged(mSettings->mFadeIn, seconds)) mDirty = true;
}

void KYAudioTrackImpl::setFadeOut(double seconds) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (storeChanged(mSettings->mFadeOut, seconds)) mDirty = true;
}

void KYAudioTrackImpl::setVolume(float volume) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (storeChanged(mSettings->mVolume, volume)) mDirty = true;
}

void KYAudioTrackImpl::setPitch(float pitch) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (storeChanged(mSettings->mPitch, pitch)) mDirty = true;
}

void KYAudioTrackImpl::applySpeedLocked(float speed, bool rebuild) {
    AudioTrackSettings& s = *mSettings;
    // Written as a negated comparison so that NaN is refused too. The window arithmetic divides by
    // the speed, so zero and infinity must not reach the record.
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        logWarn("KYAudioTrackImpl: speed %g refused", static_cast<double>(speed));
        return;
    }
    if (sameAsFloat(speed, s.mSpeed)) return;
    s.mSpeed = speed;
    if (rebuild) {
        // mStart + mOffset is the visible start at any speed. With mStart 6, offset 4 and dur 8,
        // speed 1 shows 10 to 18; speed 2 shows 10 to 14 and moves the record's start from 6 to 8.
        const double inPoint = mStart + mOffset;
        s.mInPoint = toFloatClamped(inPoint);
        s.mStart = toFloatClamped(inPoint - mOffset / speed);
        s.mOutPoint = toFloatClamped(inPoint + mDur / speed);
    }
    mDirty = true;
}

void KYAudioTrackImpl::setSpeed(float speed) {
    std::lock_guard<std::mutex> lock(mMutex);
    applySpeedLocked(speed, true);
}

void KYAudioTrackImpl::setSpeed(float speed, bool rebuild) {
    std::lock_guard<std::mutex> lock(mMutex);
    applySpeedLocked(speed, rebuild);
}

void KYAudioTrackImpl::setTimeMap(std::shared_ptr<const TimeRemapper> map) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Compares the pointers, not the contents: a new map with equal values still counts as a
    // change, and a null for a null does not.
    if (mSettings->mTimeMap == map) return;
    mSettings->mTimeMap = std::move(map);
    mDirty = true;
}

double KYAudioTrackImpl::fadeIn() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings->mFadeIn;
}

double KYAudioTrackImpl::fadeOut() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings->mFadeOut;
}

float KYAudioTrackImpl::volume() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings->mVolume;
}

float KYAudioTrackImpl::pitch() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings->mPitch;
}

float KYAudioTrackImpl::speed() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings->mSpeed;
}

const KYZUResource& KYAudioTrackImpl::resource() {
    // Set at construction and by the JSON reader only, both on the editing
    // thread before the track is shared.
    return mResource;
}

// ---- the group ----

void KYAudioTrackImpl::setGroupId(const std::string& groupId) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mGroupId = groupId;
    }
    // Called after the block has released the mutex, because setParentEnabled locks it again and
    // would deadlock inside.
    setParentEnabled(true);
}

void KYAudioTrackImpl::clearGroupId() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mGroupId.clear();
    }
    setParentEnabled(false);
}

// ---- the audio manager's side ----

AudioTrackSettings KYAudioTrackImpl::audioTrackData() {
    std::lock_guard<std::mutex> lock(mMutex);
    return *mSettings;
}

void KYAudioTrackImpl::setAudioTrackData(const AudioTrackSettings& settings) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Works on a copy so that the three kept fields are put back before the record is replaced.
    // The track's own mStart, mOffset, mDur and switches are not recomputed from the new record.
    AudioTrackSettings replaced = settings;
    replaced.mId = mSettings->mId;
    replaced.mPath = mSettings->mPath;
    replaced.mDuration = mSettings->mDuration;
    *mSettings = replaced;
    mDirty = true;
}

void KYAudioTrackImpl::setId(const std::string& id) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Leaves the dirty flag alone, so a change of id by itself causes no push.
    mSettings->mId = id;
}

void KYAudioTrackImpl::setDirty(bool dirty) {
    std::lock_guard<std::mutex> lock(mMutex);
    mDirty = dirty;
}

bool KYAudioTrackImpl::isDirty() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mDirty;
}

void KYAudioTrackImpl::setPlacement(const KYCompositePlacement& placement) {
    std::lock_guard<std::mutex> lock(mMutex);
    mPlacement = placement;
    mDirty = true;
}

bool KYAudioTrackImpl::takeUpdate(AudioTrackSettings& mapped) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mDirty) return false;
    // Cleared under the same lock as the copy is taken, so a change made right after sets it again
    // and goes out with the next push.
    mDirty = false;
    mapped = *mSettings;
    const KYCompositePlacement& p = mPlacement;
    // Also keeps the divisions below from a zero speed. The answer is still true, so that the
    // silenced record reaches the mix.
    if (!(p.speed > 0.0f)) {
        // A composite that does not move on is not heard.
        mapped.mEnabled = false;
        return true;
    }
    const double f = p.speed;
    // With origin 5 and placement speed 2, a record start of 8, in point of 10, out point of 14
    // and speed 2 map to 9, 10, 12 and speed 4. Begin and end cut only the in and out points: a
    // begin of 10.5 enters the material later, and what is heard stays in step.
    mapped.mStart = toFloatClamped(double(mSettings->mStart) / f + p.origin);
    mapped.mInPoint = toFloatClamped(std::max(p.begin, double(mSettings->mInPoint) / f + p.origin));
    mapped.mOutPoint = toFloatClamped(std::min(p.end, double(mSettings->mOutPoint) / f + p.origin));
    mapped.mSpeed = toFloatClamped(double(mSettings->mSpeed) * f);
    // The composite's time runs f times as fast as the project's.
    mapped.mTimeMapScale = toFloatClamped(double(mSettings->mTimeMapScale) * f);
    // An out point at or before the in point leaves nothing to hear; the
    // engine would take an out point of 0 as open-ended.
    const bool window = mapped.mOutPoint > mapped.mInPoint;
    mapped.mEnabled = mSettings->mEnabled && p.enabled && window;
    return true;
}

// ---- AudioTrackJson ----

void KYAudioTrackImpl::toJson(KYJsonWriter& writer) {
    std::lock_guard<std::mutex> lock(mMutex);
    const AudioTrackSettings& s = *mSettings;
    // Taken from the resource, not the record's path: for a media sequence this is what fromJson
    // tests for sequence text and builds the resource from again.
    const std::string pack = mResource.resourcePath();
    writer.StartObject();
    writer.Key("type");
    writer.Int(KYZUTrackTypeAudio);
    writer.Key("pack");
    writeJsonString(writer, pack);
    writer.Key("id");
    writeJsonString(writer, s.mId);
    writer.Key("enable");
    // Writes the user's own switch, not the record's flag, which is also off when no group holds
    // the track.
    writer.Bool(mEnabled);
    writer.Key("start");
    // start, offset and dur come from the track's doubles, which do not depend on the speed. The
    // record's start would: 8 instead of 6 for offset 4 at speed 2.
    writeJsonNumber(writer, mStart);
    writer.Key("offset");
    writeJsonNumber(writer, mOffset);
    writer.Key("dur");
    writeJsonNumber(writer, mDur);
    writer.Key("vol");
    writeJsonNumber(writer, s.mVolume);
    writer.Key("fade_in");
    writeJsonNumber(writer, s.mFadeIn);
    writer.Key("fade_out");
    writeJsonNumber(writer, s.mFadeOut);
    writer.Key("speed");
    writeJsonNumber(writer, s.mSpeed);
    writer.Key("pitch");
    writeJsonNumber(writer, s.mPitch);
    writer.Key("loop");
    writer.Bool(s.mLoop);
    writer.EndObject();
}

void KYAudioTrackImpl::fromJson(const rapidjson::Value& object) {
    if (!object.IsObject()) return;
    std::lock_guard<std::mutex> lock(mMutex);
    AudioTrackSettings& s = *mSettings;
    std::string pack;
    if (const auto found = object.FindMember("pack");
        found != object.MemberEnd() && readJsonString(found->value, pack)) {
        // A track over a media sequence stores the sequence text itself.
        const KYZUResourceType type =
            KYMediaFilePackage::isSequenceText(pack) ? KYZUResourceTypeMediaFile : KYZUResourceTypeAudioFile;
        initFromResource(KYZUResource(type, pack));
        // Away is not gone: a file that comes back at its path sounds again.
        // One that is there and is no sound is not kept.
        if (type == KYZUResourceTypeAudioFile && !mResource.isValid() && isMissingPath(pack))
            awaitFileLocked(pack);
    }
    // Held back until every member is read, since the time setters scale by the record's speed and
    // the members may come in any order. Stays 1 when the text has no speed.
    float speed = 1.0f;
    for (const auto& member : object.GetObject()) {
        const rapidjson::Value& value = member.value;
        const rapidjson::Value& name = member.name;
        float number = 0.0f;
        if (jsonNameIs(name, "id")) {
            readJsonString(value, s.mId);
        } else if (jsonNameIs(name, "enable") || jsonNameIs(name, "c_enable")) {
            readJsonBool(value, mEnabled);
        } else if (jsonNameIs(name, "loop")) {
            readJsonBool(value, s.mLoop);
        } else if (!readJsonFloat(value, number)) {
            // Values that are not numbers are skipped and leave the field as it was. The branches
            // below can rely on number.
            continue;
        } else if (jsonNameIs(name, "start")) {
            setSourceStartLocked(number);
        } else if (jsonNameIs(name, "offset")) {
            setOffsetLocked(number);
        } else if (jsonNameIs(name, "dur")) {
            setDurationLocked(number);
        } else if (jsonNameIs(name, "vol")) {
            s.mVolume = number;
        } else if (jsonNameIs(name, "fade_in")) {
            s.mFadeIn = number;
        } else if (jsonNameIs(name, "fade_out")) {
            s.mFadeOut = number;
        } else if (jsonNameIs(name, "pitch")) {
            s.mPitch = number;
        } else if (jsonNameIs(name, "speed")) {
            speed = number;
        }
    }
    // From a record at speed 1, start 6, offset 4 and dur 8 first give a window of 10 to 18; a
    // stored speed of 2 then makes it 10 to 14. A refused speed leaves the window as read.
    applySpeedLocked(speed, true);
    // Of a file away, the material the track spans is all that is known of
    // its length.
    if (mAwaitingFile) s.mDuration = toFloatClamped(mOffset + mDur);
    mDirty = true;
    // Heard again once a group takes it.
    mParentEnabled = false;
    // Set directly to match the cleared mParentEnabled; the track is already dirty, so
    // updateHeardLocked has nothing to add.
    s.mEnabled = false;
}

}  // namespace KYEdit
