// The "media" member of a media track's object in the project JSON: sound,
// reverse, freeze, speed or speed curve, the material's resource, the
// transition, the crop and the mask. The crop's affine is stored in the
// engine's own storage order (a, c, tx, b, d, ty), the mask's in the
// interface's order (a, b, c, d, tx, ty): stored projects carry both. A
// speed curve's clip lasts what the rule of the document's version gives.
#include <rapidjson/document.h>

#include <array>

#include "Render/Core/Affine.h"
#include "Render/Core/FileUtils.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeRemapper.h"
#include "Render/Edit/KYZUAudio.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/effects/KYTransitionEffectImpl.h"
#include "Render/Edit/packages/KYMediaFilePackage.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Edit/values/KYShapeConversion.h"
#include "Render/Edit/values/KYValueConversions.h"
#include "Render/GL/GLLimits.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Shape/Path.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

constexpr size_t kAffineSize = 6;

// Up to six numbers of the array over the values already in out.
void readSixNumbers(const rapidjson::Value& array, std::array<float, kAffineSize>& out) {
    const rapidjson::SizeType count = std::min<rapidjson::SizeType>(array.Size(), kAffineSize);
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        readJsonFloat(array[i], out[i]);
    }
}

// A stored crop side: none for one that is not positive, the driver's
// largest texture side for one past it (the crop is drawn at that size).
int32_t boundedCropSide(int32_t side) {
    if (side <= 0) return 0;
    const int limit = glMaxTextureSize(openGLSuite());
    if (side <= limit) return side;
    logWarn("KYMediaTrackImpl: stored crop side %d is past the largest texture, %d taken", side, limit);
    return limit;
}

void writeAudioJson(KYZUAudio& sound, KYJsonWriter& writer) {
    writer.Key("audio");
    writer.StartObject();
    writer.Key("enable");
    writer.Bool(sound.isEnabled());
    writer.Key("vol");
    writeJsonNumber(writer, static_cast<double>(sound.volume()));
    writer.Key("fade_in");
    writeJsonNumber(writer, sound.fadeIn());
    writer.Key("fade_out");
    writeJsonNumber(writer, sound.fadeOut());
    writer.Key("pitch");
    writeJsonNumber(writer, static_cast<double>(sound.pitch()));
    writer.EndObject();
}

void readAudioJson(KYZUAudio& sound, const rapidjson::Value& stored) {
    for (const auto& member : stored.GetObject()) {
        const rapidjson::Value& name = member.name;
        const rapidjson::Value& value = member.value;
        float single = 0.0f;
        double number = 0.0;
        if (jsonNameIs(name, "enable") && value.IsBool()) {
            sound.setEnabled(value.GetBool());
        } else if (jsonNameIs(name, "vol") && readJsonFloat(value, single)) {
            sound.setVolume(single);
        } else if (jsonNameIs(name, "fade_in") && readJsonDouble(value, number)) {
            sound.setFadeIn(number);
        } else if (jsonNameIs(name, "fade_out") && readJsonDouble(value, number)) {
            sound.setFadeOut(number);
        } else if (jsonNameIs(name, "pitch") && readJsonFloat(value, single)) {
            sound.setPitch(single);
        }
    }
}

void writeNumbers(KYJsonWriter& writer, const float* values, size_t count) {
    writer.StartArray();
    for (size_t i = 0; i < count; ++i) writeJsonNumber(writer, static_cast<double>(values[i]));
    writer.EndArray();
}

}  // namespace

KYMediaTrackImpl::KYMediaTrackImpl(KYCompositeImpl* composite, const rapidjson::Value& track)
    : KYRenderTrackImpl(composite, KYZUTrackTypeMedia) {
    fromJson(track);
}

// ---- writing ----

void KYMediaTrackImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    KYRenderTrackImpl::toJson(writer);
    writer.Key("media");
    writeMediaJson(writer);
    writer.EndObject();
}

void KYMediaTrackImpl::writeMediaJson(KYJsonWriter& writer) {
    writer.StartObject();
    if (KYZUAudio* sound = audio()) writeAudioJson(*sound, writer);
    writer.Key("play_b");
    writer.Bool(mPlayBackward);
    if (isFrozen()) {
        writer.Key("freeze");
        writeJsonNumber(writer, freezeTime());
    }
    writer.Key("speed");
    writeJsonNumber(writer, mSpeed);
    if (mSpeedCurve) {
        writer.Key("speed_r");
        writeJsonNumber(writer, mSpeedCurveRange);
        writer.Key("speed_c");
        writeSegmentPath(speedCurve(), writer);
        // A curve read from a document of the first version keeps its rule.
        if (mCurveLength == TimeRemapper::CurveLength::kMaterialFrames) {
            writer.Key("speed_v");
            writer.Int(KYEditManagerInternal::kUnversionedProject);
        }
    }
    if (mPackage) {
        writer.Key("pack");
        KYPackage::toJson(mPackage, writer);
    }
    if (hasTransition()) {
        writer.Key("tran");
        mTransition->toJson(writer);
    }
    // The stored settings, whether or not a frame has drawn the crop yet.
    if (hasCrop()) writeCropJson(writer);
    writeMaskJson(writer);
    writer.EndObject();
}

void KYMediaTrackImpl::writeCropJson(KYJsonWriter& writer) {
    const CropSettings crop = cropSettings();
    writer.Key("crop");
    writer.StartObject();
    writer.Key("width");
    writer.Int(crop.width);
    writer.Key("height");
    writer.Int(crop.height);
    writer.Key("affine");
    writeNumbers(writer, crop.affine.data(), kAffineSize);
    writer.EndObject();
}

void KYMediaTrackImpl::writeMaskJson(KYJsonWriter& writer) {
    std::lock_guard<std::mutex> lock(mMaskMutex);
    // The reader's rule: a mask without an outline is not stored.
    if (!mMaskShape || !hasContour(*mMaskShape)) return;
    const KYZUAffine& m = mMaskAffine;
    const float affine[kAffineSize] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    writer.Key("mask");
    writer.StartObject();
    writer.Key("affine");
    writeNumbers(writer, affine, kAffineSize);
    writer.Key("inverse");
    writer.Bool(mMaskInverse);
    writer.Key("shape");
    writeSegmentShape(*mMaskShape, writer);
    writer.EndObject();
}

// ---- reading ----

void KYMediaTrackImpl::fromJson(const rapidjson::Value& track) {
    if (!track.IsObject()) return;
    const auto media = track.FindMember("media");
    if (media == track.MemberEnd() || !media->value.IsObject()) return;
    const rapidjson::Value& members = media->value;
    const auto pack = members.FindMember("pack");
    if (pack != members.MemberEnd() && pack->value.IsObject()) {
        setResource(KYPackage::resourceFromJson(pack->value, editManagerInternal()), duration(), nullptr);
    }
    KYRenderTrackImpl::fromJson(track);
    keepChildScale();
    readSpeedJson(members);
    takeAwayFileSpan();
    const auto sound = members.FindMember("audio");
    const bool heard = sound != members.MemberEnd() && sound->value.IsObject();
    if (heard && !audio()) createAwaitedAudioPart();
    if (audio() && heard) readAudioJson(*audio(), sound->value);
    readMediaMembersJson(members);
}

bool KYMediaTrackImpl::awaitsFile() const {
    const auto* media = dynamic_cast<const KYMediaFilePackage*>(mPackage);
    return media && media->data().mFileType != KYZUFileTypeSequence && !isReadableFile(media->path().c_str());
}

void KYMediaTrackImpl::takeAwayFileSpan() {
    // Of a file that is away, the material the clip spans is all that is
    // known of its length.
    if (mPackage && mPackage->data().mDuration <= 0.0 && awaitsFile())
        mPackage->data().mDuration = storedOffset() + storedDuration();
}

void KYMediaTrackImpl::keepChildScale() {
    KYCompositeImpl* child = childComposite();
    SizeChange change{};
    if (!child || !child->follows() || !projectSizeChange(change)) return;
    const float k = change.storedWidth / change.width;
    const KYZUVec2 current = scale();
    takeStoredScale(current.x * k, current.y * k);
}

void KYMediaTrackImpl::readSpeedJson(const rapidjson::Value& media) {
    const auto curve = media.FindMember("speed_c");
    if (curve != media.MemberEnd() && curve->value.IsObject()) {
        const auto range = media.FindMember("speed_r");
        double stored = 1.0;
        if (range != media.MemberEnd()) readJsonDouble(range->value, stored);
        // The clip lasts what the rule of the version it was written in
        // gives: its own "speed_v" (a curve of an older document written
        // again), else the document's.
        int32_t version = editManagerInternal()->loadContext().version;
        const auto rule = media.FindMember("speed_v");
        if (rule != media.MemberEnd()) readJsonInt(rule->value, version);
        applySpeedCurve(readSegmentPath(curve->value), stored,
                        version < KYEditManagerInternal::kMeanSpeedCurvesVersion
                            ? TimeRemapper::CurveLength::kMaterialFrames
                            : TimeRemapper::CurveLength::kMeanSpeed);
        return;
    }
    const auto speed = media.FindMember("speed");
    double stored = 0.0;
    if (speed != media.MemberEnd() && readJsonDouble(speed->value, stored)) setSpeed(stored);
}

void KYMediaTrackImpl::readMediaMembersJson(const rapidjson::Value& media) {
    // After the speed: the stored freeze is a timeline time at that speed.
    for (const auto& member : media.GetObject()) {
        const rapidjson::Value& name = member.name;
        const rapidjson::Value& value = member.value;
        double seconds = 0.0;
        if (jsonNameIs(name, "play_b") && value.IsBool()) {
            setPlayBackward(value.GetBool());
        } else if (jsonNameIs(name, "freeze") && readJsonDouble(value, seconds)) {
            setFreezeTime(seconds);
        } else if (jsonNameIs(name, "tran") && value.IsObject()) {
            setTransitionFromJson(value);
        } else if (jsonNameIs(name, "crop") && value.IsObject()) {
            readCropJson(value);
        } else if (jsonNameIs(name, "mask") && value.IsObject()) {
            readMaskJson(value);
        }
    }
}

void KYMediaTrackImpl::readCropJson(const rapidjson::Value& crop) {
    int32_t width = 0;
    int32_t height = 0;
    const auto w = crop.FindMember("width");
    if (w != crop.MemberEnd()) readJsonInt(w->value, width);
    const auto h = crop.FindMember("height");
    if (h != crop.MemberEnd()) readJsonInt(h->value, height);
    // Stored slot j is slot j of the engine's affine.
    Affine affine;
    std::array<float, kAffineSize> slots{};
    std::copy(affine.data(), affine.data() + kAffineSize, slots.begin());
    const auto stored = crop.FindMember("affine");
    if (stored != crop.MemberEnd() && stored->value.IsArray()) readSixNumbers(stored->value, slots);
    std::copy(slots.begin(), slots.end(), affine.data());
    setCrop(boundedCropSide(width), boundedCropSide(height), fromEngine(affine));
}

void KYMediaTrackImpl::readMaskJson(const rapidjson::Value& mask) {
    for (const auto& member : mask.GetObject()) {
        const rapidjson::Value& value = member.value;
        if (jsonNameIs(member.name, "shape") && value.IsArray() && !value.Empty()) {
            // A mask that reads no outline would be written without one and
            // refused when read again: it is dropped here, with the rest.
            const KYZUShape shape = readSegmentShape(value);
            if (hasContour(shape)) {
                setMaskShape(shape);
            } else {
                logWarn("KYMediaTrackImpl: a stored mask reads no outline; it is dropped");
            }
        } else if (jsonNameIs(member.name, "inverse") && value.IsBool()) {
            setMaskInverse(value.GetBool());
        } else if (jsonNameIs(member.name, "affine") && value.IsArray()) {
            std::array<float, kAffineSize> m{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
            readSixNumbers(value, m);
            setMaskAffine(KYZUAffine{m[0], m[1], m[2], m[3], m[4], m[5]});
        }
    }
}

bool KYMediaTrackImpl::setTransitionFromJson(const rapidjson::Value& transition) {
    if (!mTransition) mTransition = new KYTransitionEffectImpl(this);
    mTransition->fromJson(transition);
    return mTransition->isValid();
}

}  // namespace KYEdit
