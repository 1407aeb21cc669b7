#pragma once

#include <rapidjson/fwd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Render/Core/Affine.h"
#include "Render/Core/TimeRemapper.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"

namespace KYVideoEngine::Core {
class AEBlendPass;
class GLRenderDestination;
class Path;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYAudioTrackImpl;
class KYMediaAudio;
class KYPackage;
class KYTransitionEffectImpl;
class KYTransitionPackage;
class KYVideoSequenceDelegate;

// The visual track of user material (resource type 4 media file, 1 texture
// or 2 child composite), bound to one source of the render root's pool. It
// adds to the render track the timing of the material (constant speed or a
// speed curve, freeze frame, reverse play), a crop drawn through its own
// pass into its own target, a vector mask and the transition into the next
// track of its group.
//
// Timing: the layer's stretch is 1/speed; a time remapper is installed on
// the layer only for a speed curve or a freeze, always on the drawing
// thread (by a posted task or in prepare). Speeds of 0 and below are
// refused with a log line; so are speed curves whose timeline or material
// length is not positive.
class KYMediaTrackImpl : public virtual KYZUMediaTrack, public KYRenderTrackImpl {
public:
    // duration: timeline seconds, 0 (or below) for the material's own length.
    KYMediaTrackImpl(KYCompositeImpl* composite, const KYZUResource& resource, double duration);
    KYMediaTrackImpl(KYCompositeImpl* composite, const KYMediaTrackImpl& other);
    // A track object of the project JSON (KYMediaTrackJson.cpp); without a
    // "media" member the track has no material and is not valid.
    KYMediaTrackImpl(KYCompositeImpl* composite, const rapidjson::Value& track);
    ~KYMediaTrackImpl() override;

    // ---- KYZUTrack ----
    bool isValid() override;
    void setEnabled(bool enabled) override;
    void setLoop(bool loop) override;
    double resourceDuration() override;

    // ---- KYZURenderTrack ----
    int width() override;
    int height() override;

    // ---- KYZUMediaTrack ----
    bool isImage() override;
    const KYZUResource* resource() override;
    bool replaceResource(const KYZUResource& resource, KYZU_ERROR_CODE* error) override;
    void setCrop(int width, int height, const KYZUAffine& affine) override;
    KYZUAffine cropAffine() override;
    bool hasCrop() override;
    void setBlendMode(int mode) override;
    int blendMode() override;
    void setSpeed(double speed) override;
    void setSpeedCurve(const KYZUSegmentPath& curve, double range) override;
    bool hasSpeedCurve() override;
    double speed() override;
    KYZUSegmentPath speedCurve() override;
    double speedCurveRange() override;
    void setFreezeTime(double seconds) override;
    bool isFrozen() override;
    void cancelFreeze() override;
    double freezeTime() override;
    void setPlayBackward(bool backward) override;
    bool isPlayBackward() override;
    bool hasTransition() override;
    bool setTransition(const KYZUResource& transitionPackage, double duration,
                       KYZU_ERROR_CODE* error) override;
    void removeTransition() override;
    void setTransitionDuration(double seconds) override;
    double transitionDuration() override;
    const KYZUResource* transitionResource() override;
    void setMaskShape(const KYZUShape& shape) override;
    KYZUShape* maskShape() override;
    void setMaskInverse(bool inverse) override;
    bool hasMask() override;
    bool isMaskInverse() override;
    void removeMask() override;
    void setMaskAffine(const KYZUAffine& affine) override;
    const KYZUAffine& maskAffine() override;
    // The sound of a video or a video sequence; null for other material and
    // in a project without audio.
    KYZUAudio* audio() override;

    // ---- the layer and the render track ----
    void prepareFrame(const KYVideoEngine::Core::TimeUnit& compTime) override;
    void setMaskInverted(bool inverted) override;
    void collectSourceFrames(const KYVideoEngine::Core::TimeUnit& compTime,
                             KYVideoEngine::Core::FrameRequestMap& requests) override;
    KYVideoEngine::Core::AVSource* currentSource() override;
    // The video's source while the track shows its frames untouched: no
    // crop, mask or effect of any kind.
    KYVideoEngine::Core::AVSource* passThroughSource() override;
    KYRenderTrackImpl* clone() override;
    void refreshEffects() override;
    // The track object: the render track's members and "media".
    void toJson(KYJsonWriter& writer) override;
    void fromJson(const rapidjson::Value& track) override;
    // The sound follows the group: heard only while the clip is in one.
    void setGroupId(const std::string& groupId) override;
    void clearGroupId() override;

    // ---- what the composite uses ----
    KYTransitionEffectImpl* transitionEffect() const { return mTransition; }
    KYTransitionPackage* transitionPackage();
    KYPackage* package() const { return mPackage; }
    KYVideoEngine::Core::AVSource* mainSource() const { return mMainSource; }
    // The audio track that carries the material's sound, or null.
    KYAudioTrackImpl* audioPart() const;
    // Drops the material: the layer shows nothing, and the track reports
    // itself invalid (a composite whose track showed it is going away).
    void unbind();
    // Binds the material (the constructors, replaceResource): -201 and -202
    // leave the old binding; a source that cannot be found afterwards
    // leaves no binding and reports -1.
    bool setResource(const KYZUResource& resource, double duration, KYZU_ERROR_CODE* error);
    // Makes the transition when there is none and lets it read the object;
    // whether it holds a usable package.
    bool setTransitionFromJson(const rapidjson::Value& transition);
    // Shortens the transition to the seconds when it is longer (the group
    // arranging its clips, under its own lock, knows what can play).
    void limitTransitionTo(double seconds);

private:
    // A transition plays over the end of this clip while the next clip of
    // its group shows: it lasts at most the shorter of the two, or this
    // clip's length while no media clip follows it.
    double playableTransition(double seconds);
    void writeMediaJson(KYJsonWriter& writer);
    void writeCropJson(KYJsonWriter& writer);
    void writeMaskJson(KYJsonWriter& writer);
    void readSpeedJson(const rapidjson::Value& media);
    void readMediaMembersJson(const rapidjson::Value& media);
    void readCropJson(const rapidjson::Value& crop);
    void readMaskJson(const rapidjson::Value& mask);
    // A shown child composite that follows the project keeps its scale
    // when the project is read at another size: it is resized itself.
    void keepChildScale();
    // A media file (not a sequence) that cannot be opened: moved away, on a
    // drive that went, its permission taken. Its stored record keeps the
    // clip until it is back.
    bool awaitsFile() const;
    // Of a file away whose length was not known, the material the clip
    // spans.
    void takeAwayFileSpan();
    void dropBinding();
    // The material's sound (KYMediaTrackSound.cpp): made through the audio
    // manager when a video or a sequence is bound, kept in step with the
    // clip's times, speed, loop, group and freeze, and taken out of the mix
    // when the material goes.
    void createAudioPart(const KYZUResource& resource);
    void removeAudioPart();
    // The stored sound of a video whose file is away: silent, and in the mix
    // once the file is back.
    void createAwaitedAudioPart();
    // A copy keeps the original's switch, volume, pitch and fades.
    void copyAudioSettings(const KYMediaTrackImpl& other);
    void syncAudio();
    std::string createSource(const KYZUResource& resource);
    double naturalDuration(const KYZUResource& resource);
    void applyLoopMode();
    // The values the host sets that the layer and the source read while
    // they draw, handed down once per frame on the drawing thread.
    void applyHostValues();
    void applySpeed(double speed, bool keepStart);
    // setSpeedCurve with the rule that gives the clip's length.
    void applySpeedCurve(const KYZUSegmentPath& curve, double range,
                         KYVideoEngine::Core::TimeRemapper::CurveLength rule);
    // The remapper of the speed curve over the stored window, at the
    // composite's rate: what the layer draws with and the sound plays by.
    void buildCurveRemapper(KYVideoEngine::Core::TimeRemapper& remapper);
    // The material time the sound plays at each moment (KYMediaTrackSound.cpp):
    // the curve's remapper, made again only when what it is made of changed;
    // null without a curve.
    std::shared_ptr<const KYVideoEngine::Core::TimeRemapper> soundTimeMap();
    void updateTimeRemap();
    void postRemapperRemoval();
    struct CropSettings {
        int width = 0;
        int height = 0;
        KYVideoEngine::Core::Affine affine;
        bool changed = false;
    };
    CropSettings cropSettings();
    // The frame's crop, taken once at its start: the host may set another
    // while it draws, which the next frame takes whole.
    void updateCrop(const CropSettings& crop);
    bool cropInEffect(const CropSettings& crop);
    void releaseCrop();
    void drawCrop(const CropSettings& crop, int width, int height);
    // Hands a changed mask to the layer; true while the layer has a shape.
    bool updateMask();
    void refreshChildPlacement();
    KYCompositeImpl* childComposite();
    // A child composite resource that is this track's composite or shows it.
    bool showsOwnComposite(const KYZUResource& resource);
    KYVideoEngine::Core::RenderManager* renderRoot() const;

    KYPackage* mPackage = nullptr;
    KYMediaAudio* mAudio = nullptr;
    KYVideoSequenceDelegate* mSequenceDelegate = nullptr;
    double mSpeed = 1.0;
    double mSpeedCurveRange = 1.0;
    std::unique_ptr<KYVideoEngine::Core::Path> mSpeedCurve;
    KYVideoEngine::Core::TimeRemapper::CurveLength mCurveLength =
        KYVideoEngine::Core::TimeRemapper::CurveLength::kMeanSpeed;
    // Counts the curves set, so that the sound's map knows a new one.
    uint64_t mCurveSerial = 0;
    struct SoundMapInputs {
        uint64_t curve = 0;
        double range = 0.0;
        double duration = 0.0;
        double offset = 0.0;
        double resource = 0.0;
        double fps = 0.0;
        bool operator==(const SoundMapInputs&) const = default;
    };
    SoundMapInputs mSoundMapInputs;
    std::shared_ptr<const KYVideoEngine::Core::TimeRemapper> mSoundMap;
    bool mRemapDirty = false;
    int mSpeedMode = 1;
    double mFreezeTime = -1.0;
    bool mPlayBackward = false;
    KYTransitionEffectImpl* mTransition = nullptr;
    // The crop as the host sets it; the drawing thread takes a copy.
    std::mutex mCropMutex;
    CropSettings mCrop;
    KYVideoEngine::Core::AEBlendPass* mCropPass = nullptr;
    KYVideoEngine::Core::GLRenderDestination* mCropTarget = nullptr;
    // Guards the mask shape, transform and inversion with their dirty flags;
    // the drawing thread only try-locks it.
    std::mutex mMaskMutex;
    KYZUShape* mMaskShape = nullptr;
    KYZUAffine mMaskAffine{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    bool mMaskAffineDirty = false;
    bool mMaskShapeDirty = false;
    bool mMaskInverse = false;
    bool mMaskInverseDirty = false;
    // Drawing thread: the layer holds a mask shape.
    bool mMaskApplied = false;
    KYVideoEngine::Core::AVSource* mMainSource = nullptr;
    KYVideoEngine::Core::AVSource* mCropSource = nullptr;
    // As the layer starts: Normal.
    std::atomic<int> mBlendMode{0};
};

}  // namespace KYEdit
