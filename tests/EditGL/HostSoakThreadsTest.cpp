// A host that works as an editor does. While the drawing thread draws a
// project of every kind of track and effect, and an audio thread pulls its
// sound, a host thread runs seeded rounds: it reads every exported value
// (hit tests included), sets values without a lock, makes structural edits
// and time changes under the draw lock, seeks, writes the project JSON and,
// once, has the edit size changed. A second run only reads and sets values.
// ThreadSanitizer and AddressSanitizer watch both runs; every round must see
// a new frame, and the JSON written at the end must read into a new edit
// manager that holds the same project.
//
// KY_HOST_SOAK_ROUNDS sets the rounds of each run: a short run by default,
// 200 for the long soak.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/KYZUAudio.h"
#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/KYZUStickerTrack.h"
#include "Render/Edit/KYZUTextAnimationEffect.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUTrackAnimationEffect.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/AnimationPackages.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/MotionPackages.h"
#include "tests/support/PlayerTemplates.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextPackageFolders.h"

using namespace KYEdit;

namespace {

// Runs three threads over one project. The test's own thread draws, as the GL context is current
// there; Host runs its rounds on a second thread and AudioPuller pulls sound on a third. The host
// and the drawing thread meet at three points: the manager's draw lock, held for one edit at a
// time, FrameClock, on which the host waits at the end of a round, and SizeRequest, which passes
// the edit-size change to the drawing thread. soak sets all this up, joins the threads and then
// compares the project with one read back from its JSON.
constexpr int kShortRounds = 4;
// Hit tests of each track and of the project per round, at random points.
constexpr int kHitProbes = 8;
// Also the range of the random positions and hit-test points. The size change halves the edit but
// not these numbers, so afterwards a point such as 500, 300 lies outside the 320 x 180 edit.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFps = 25;
// At kFps this makes 6.0 * 25 = 150 frames, the range that seek picks from.
constexpr double kSeconds = 6.0;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A frame under ThreadSanitizer with every effect on takes well under this.
constexpr auto kFrameWait = std::chrono::seconds(120);

// Text that is no number reads as 0, so an unset variable, "abc", "0" and "-3" all give the short
// run. The result is at least 1, which run needs to reach its one size change: with a single
// round, that is round 0.
int soakRounds() {
    const char* text = std::getenv("KY_HOST_SOAK_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : kShortRounds;
}

// The packages of the project, written for the test.
struct SoakPackages {
    // The resources point at folders under dir and effects, so this object has to outlive the
    // managers that load them. soak declares it before the project, and so it is destroyed after
    // it.
    SoakPackages() {
        kytest::TransitionPackage cross;
        cross.width = kWidth;
        cross.height = kHeight;
        transition = KYZUResource(KYZUResourceTypeTransition, kytest::writePackage(dir, "cross", cross));
        const std::string fill = R"({"type": 4, "key": "fill", "name": "#FF20C040", "size": [64, 36]})";
        const std::string stickerConfig = kytest::oneCompTemplate(
            1, 64, 36, 50, R"({"type": 1, "uuid": "fill", "source": "fill", "range": [0, 0, 50]})", fill,
            R"(, "mod_type": 66)");
        sticker = KYZUResource(KYZUResourceTypeSticker, kytest::packageFolder(dir, "sticker", stickerConfig));
        filter = KYZUResource(KYZUResourceTypeFilter, effects.filter());
        kytest::MotionPackage motion;
        motion.overlayColour = "#FF0000FF";
        animation = KYZUResource(KYZUResourceTypeAnimation,
                                 kytest::motionPackage(dir, "anim", kytest::kAnimationModType, motion));
        videoEffect = KYZUResource(KYZUResourceTypeVideoEffect,
                                   kytest::motionPackage(dir, "veff", kytest::kVideoEffectModType, motion));
        kytest::TrackAnimationPackage swing;
        swing.samples = kytest::linearSamples(50, 1.0f, 0.5f, 0.0f, 30.0f);
        trackAnimation =
            KYZUResource(KYZUResourceTypeTrackAnimation, kytest::writePackage(dir, "swing", swing));
        textAnimation =
            KYZUResource(KYZUResourceTypeTextAnimation, kytest::textAnimationPackage(dir, "rise"));
        bubble = KYZUResource(KYZUResourceTypeTextBubble, kytest::textBubblePackage(dir, "cloud"));
    }

    kytest::TempDir dir;
    kytest::EffectPackages effects;
    KYZUResource transition, sticker, filter, animation, videoEffect, trackAnimation, textAnimation, bubble;
};

KYZUResource media(const std::string& name) {
    return KYZUResource(KYZUResourceTypeMediaFile, kytest::fixture(name));
}

KYZUResource soundFile(const std::string& name) {
    return KYZUResource(KYZUResourceTypeAudioFile, kytest::fixture(name));
}

// The tracks the host works on, by id: a pointer is looked up afresh for
// every use, as an editor's rows do, since an edit-size change rebuilds
// every track.
struct Roles {
    std::string clipA, clipB, still, sticker, text, sound;
    // Tracks the rounds make and delete again.
    std::vector<std::string> extras;
};

// What a project's JSON keeps of it, by track id, and the groups' tracks.
// A new fact is one more member, filled in factsOf.
struct TrackFacts {
    int type = -1;
    // This and place stay at -1 for a track in no group, so a track that loses its group on the
    // way through the JSON shows up as a difference.
    int group = -1;
    int place = -1;
    // "kind:id" of every effect, kind by kind in list order.
    std::vector<std::string> effects;
    bool transition = false;
    // Compares member by member, so a new fact takes part without a change here. PrintTo has to be
    // extended by hand to show it.
    bool operator==(const TrackFacts&) const = default;
};

// Keyed by id, so two managers that list the same tracks in another order still compare equal;
// order within a group counts through place.
struct ProjectFacts {
    std::map<std::string, TrackFacts> tracks;
    size_t groups = 0;
    bool operator==(const ProjectFacts&) const = default;
};

// GoogleTest finds this function by the argument's namespace and uses it to print both sides when
// the comparison fails, so it has to stay in the same namespace as ProjectFacts.
void PrintTo(const ProjectFacts& facts, std::ostream* out) {
    *out << facts.groups << " groups;";
    for (const auto& [id, track] : facts.tracks) {
        *out << "\n  " << id << " type " << track.type << " group " << track.group << " place " << track.place
             << (track.transition ? " transition" : "");
        for (const std::string& effect : track.effects) *out << " " << effect;
    }
}

// Keeps the list's order and puts the kind before the id, so a reordered list counts as a
// difference, and so does an effect that turns up under another kind.
template <class Effect>
void listEffects(const std::vector<Effect*>& effects, const char* kind, std::vector<std::string>& out) {
    for (Effect* effect : effects) out.push_back(std::string(kind) + ":" + effect->uuid());
}

// Collects what can be told from the track alone; its group and place are filled in by the
// overload for a whole manager.
TrackFacts factsOf(KYZUTrack* track) {
    TrackFacts facts;
    facts.type = track->type();
    if (auto* visual = dynamic_cast<KYZURenderTrack*>(track)) {
        std::vector<KYZUGenericEffect*> generic;
        visual->genericEffects(generic);
        listEffects(generic, "generic", facts.effects);
        std::vector<KYZUFilterEffect*> filters;
        visual->filterEffects(filters);
        listEffects(filters, "filter", facts.effects);
        std::vector<KYZUVideoEffect*> videos;
        visual->videoEffects(videos);
        listEffects(videos, "video", facts.effects);
        std::vector<KYZUAnimationEffect*> animations;
        visual->animationEffects(animations);
        listEffects(animations, "animation", facts.effects);
        std::vector<KYZUTrackAnimationEffect*> moves;
        visual->trackAnimationEffects(moves);
        listEffects(moves, "track animation", facts.effects);
    }
    // A separate test and not an else: a text track is a visual track as well, and its effects
    // come from both blocks.
    if (auto* text = dynamic_cast<KYZUTextTrack*>(track)) {
        listEffects(text->textAnimations(), "text animation", facts.effects);
        // The bubble is noted as present or not, without an id.
        if (text->bubble()) facts.effects.push_back("bubble");
    }
    if (auto* clip = dynamic_cast<KYZUMediaTrack*>(track)) facts.transition = clip->hasTransition();
    return facts;
}

// Works in two passes: first an entry for each track the manager knows, then the group and place
// of those that a group lists.
ProjectFacts factsOf(KYZUEditManager& manager) {
    ProjectFacts facts;
    for (const auto& [id, track] : manager.tracks()) facts.tracks[id] = factsOf(track);
    const std::vector<KYZUTrackGroup*>& groups = manager.groups();
    facts.groups = groups.size();
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::vector<KYZUTrack*> listed = groups[g]->tracks();
        for (size_t i = 0; i < listed.size(); ++i) {
            // If a group listed a track the manager doesn't know, this would add an entry with
            // type -1, which then appears in the comparison and in the printout.
            TrackFacts& track = facts.tracks[listed[i]->uuid()];
            track.group = static_cast<int>(g);
            track.place = static_cast<int>(i);
        }
    }
    return facts;
}

// Counts the frames the drawing thread has finished; the host waits on it.
class FrameClock {
public:
    // The count changes under the lock under which the waiting host tests it, so no wake-up is
    // lost. The notification comes after the lock is released, so the woken thread doesn't run
    // straight into it.
    void tick() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            ++mFrames;
        }
        mTicked.notify_all();
    }
    int64_t frames() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mFrames;
    }
    // True once a frame that began after the call has been finished.
    bool waitForNewFrame() {
        std::unique_lock<std::mutex> lock(mMutex);
        // One more frame is not enough, as the one in progress may have begun before the call.
        // With 7 frames finished, number 8 may already be half drawn, so the wait is for 9, which
        // surely began later.
        const int64_t target = mFrames + 2;
        // False if kFrameWait runs out first; the host notes the round and goes on, so a stall
        // ends as a failed check.
        return mTicked.wait_for(lock, kFrameWait, [&] { return mFrames >= target; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mTicked;
    int64_t mFrames = 0;
};

// An edit-size change that the host asks for and the drawing thread makes
// between two frames, its GL context current, while the host waits.
class SizeRequest {
public:
    // Blocks without a time limit until serve has made the change, so the drawing loop has to be
    // running. The caller must not hold the draw lock, or the drawing thread might never come
    // round to serve.
    void ask(int width, int height) {
        std::unique_lock<std::mutex> lock(mMutex);
        mWidth = width;
        mHeight = height;
        mAsked = true;
        mDone.wait(lock, [&] { return !mAsked; });
    }
    // Called before every frame and returns at once when nothing has been asked.
    void serve(KYZUEditManager& manager) {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mAsked) return;
        mResult = manager.resetEditSize(mWidth, mHeight, false);
        // Clearing the flag is what releases ask. It comes after the result is stored, so the host
        // never reads the result of an unfinished change.
        mAsked = false;
        mDone.notify_all();
    }
    // Stays false until a change has been served, so a run that never asked for one must not check
    // it.
    bool result() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mResult;
    }

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    bool mAsked = false;
    bool mResult = false;
    int mWidth = 0;
    int mHeight = 0;
};

// Holds the manager's draw lock for a scope, so the edits can return early at any point and the
// lock is still given back.
class DrawLock {
public:
    explicit DrawLock(KYZUEditManager& manager) : mManager(manager) { mManager.waitDrawLock(); }
    ~DrawLock() { mManager.signalDrawLock(); }
    // A copy would signal the lock a second time for a single wait.
    DrawLock(const DrawLock&) = delete;
    DrawLock& operator=(const DrawLock&) = delete;

private:
    KYZUEditManager& mManager;
};

// Keeps the values read alive so that no read is left out.
struct ReadSink {
    double sum = 0.0;
    // NaN is the one value that differs from itself. It counts as 0 here, since one NaN would
    // otherwise swallow the whole sum.
    void take(double value) { sum += value == value ? value : 0.0; }
    void take(const KYZUVec2& v) { take(v.x + v.y); }
    void take(const KYZUColor& c) { take(c.r + c.g + c.b + c.a); }
    void take(const KYZUAffine& m) { take(m.a + m.b + m.c + m.d + m.tx + m.ty); }
    void take(const std::string& text) { take(static_cast<double>(text.size())); }
    // Looks at whether the pointer is null and never follows it.
    void take(const void* pointer) { take(pointer ? 1.0 : 0.0); }
};

// The second mode leaves out the edits under the draw lock and the size change, so the set of
// tracks, groups and effects stays as it was built.
enum class SoakMode { kEverything, kValuesOnly };

// The host's thread: one round reads everything, sets values, seeks and,
// in the full run, edits under the draw lock.
class Host {
public:
    // Keeps references to everything but the mode and the round count, so these objects have to
    // live until the host's thread has been joined.
    Host(KYZUEditManager& manager, const SoakPackages& packages, Roles& roles, FrameClock& clock,
         SizeRequest& size, SoakMode mode, int rounds)
        : mManager(manager),
          mPackages(packages),
          mRoles(roles),
          mClock(clock),
          mSize(size),
          mMode(mode),
          mRounds(rounds) {}

    void run() {
        for (int round = 0; round < mRounds; ++round) {
            // Seeding anew in each round, 3500 for round 0 and 3502 for round 2, makes a round's
            // numbers independent of how many the rounds before it used up. How the edits fall
            // between frames still differs from run to run.
            mRandom.seed(static_cast<unsigned>(3500 + round));
            readEverything();
            setValues();
            seek();
            if (mMode == SoakMode::kEverything) {
                for (int edit = 0; edit < 3; ++edit) editUnderLock();
                // Once a run, in the middle: of 4 rounds it is round 2, so there are rounds both
                // before and after every track has been rebuilt.
                if (round == mRounds / 2) changeEditSize();
            }
            // Ties the pace of the rounds to the drawing, so what a round has set is met by at
            // least one whole frame before the next round changes it.
            if (!mClock.waitForNewFrame()) mRoundsWithoutFrame.push_back(round);
        }
    }
    const std::vector<int>& roundsWithoutFrame() const { return mRoundsWithoutFrame; }
    double sum() const { return mSink.sum; }

private:
    // ---- helpers ----
    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(mRandom); }
    // Gives 0 to count - 1 and needs a count of at least 1, as the distribution's range would
    // otherwise be upside down.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(mRandom); }
    bool coin() { return pick(2) == 0; }

    // Null both when the id is unknown and when the track is of another kind, as a cast of null
    // stays null. Callers test the result once for both.
    template <class Kind>
    Kind* find(const std::string& id) {
        return dynamic_cast<Kind*>(mManager.track(id));
    }
    std::vector<KYZURenderTrack*> visualTracks() {
        std::vector<KYZURenderTrack*> tracks;
        for (const auto& [id, track] : mManager.tracks()) {
            if (auto* visual = dynamic_cast<KYZURenderTrack*>(track)) tracks.push_back(visual);
        }
        return tracks;
    }
    // Draws a random number only if there is a track to choose, which keeps pick within its range.
    KYZURenderTrack* anyVisual() {
        std::vector<KYZURenderTrack*> tracks = visualTracks();
        return tracks.empty() ? nullptr : tracks[static_cast<size_t>(pick(static_cast<int>(tracks.size())))];
    }

    // ---- reads ----
    void readEffect(KYZUBaseEffect* effect) {
        mSink.take(effect->isValid());
        mSink.take(effect->effectType());
        mSink.take(effect->startTime());
        mSink.take(effect->duration());
        mSink.take(effect->followType());
        mSink.take(effect->extendType());
        mSink.take(effect->uuid());
        mSink.take(effect->speed());
        mSink.take(effect->resourceDuration());
    }
    // Each kind of effect is read in two ways: through the list, and then looked up again by its
    // id, so that both paths run while frames are drawn.
    void readEffects(KYZURenderTrack* track) {
        std::vector<KYZUGenericEffect*> generic;
        track->genericEffects(generic);
        for (KYZUGenericEffect* effect : generic) {
            readEffect(effect);
            mSink.take(effect->genericType());
            // The names come from the map and each is then asked for by itself, which is a
            // separate read of the same value.
            for (const auto& [name, value] : effect->attributes()) {
                KYZUVariant out;
                mSink.take(effect->attribute(name, out));
            }
            mSink.take(track->genericEffect(effect->uuid()));
        }
        std::vector<KYZUFilterEffect*> filters;
        track->filterEffects(filters);
        for (KYZUFilterEffect* effect : filters) {
            readEffect(effect);
            mSink.take(effect->alpha());
            mSink.take(effect->resource());
            mSink.take(track->filterEffect(effect->uuid()));
        }
        std::vector<KYZUVideoEffect*> videos;
        track->videoEffects(videos);
        for (KYZUVideoEffect* effect : videos) {
            readEffect(effect);
            mSink.take(effect->resource());
            mSink.take(track->videoEffect(effect->uuid()));
        }
        std::vector<KYZUAnimationEffect*> animations;
        track->animationEffects(animations);
        for (KYZUAnimationEffect* effect : animations) {
            readEffect(effect);
            mSink.take(effect->resource());
            mSink.take(track->animationEffect(effect->uuid()));
        }
        std::vector<KYZUTrackAnimationEffect*> moves;
        track->trackAnimationEffects(moves);
        for (KYZUTrackAnimationEffect* effect : moves) {
            readEffect(effect);
            mSink.take(effect->resource());
            mSink.take(track->trackAnimationEffect(effect->uuid()));
        }
        mSink.take(static_cast<double>(track->genericEffectCount() + track->filterEffectCount() +
                                       track->videoEffectCount() + track->animationEffectCount() +
                                       track->trackAnimationEffectCount()));
    }
    void readTrack(KYZUTrack* track) {
        mSink.take(track->isValid());
        mSink.take(track->isEnabled());
        mSink.take(track->isLoop());
        mSink.take(track->sourceStart());
        mSink.take(track->startTime());
        mSink.take(track->offset());
        mSink.take(track->duration());
        mSink.take(track->resourceDuration());
        // The time is picked within the project's six seconds, so both answers come up for tracks
        // shorter than that.
        mSink.take(track->containsTime(uniform(0.0f, 6.0f)));
        mSink.take(track->type());
        mSink.take(track->uuid());
        mSink.take(track->groupId());
        mSink.take(track->composite());
    }
    void readVisual(KYZURenderTrack* track) {
        mSink.take(track->position());
        mSink.take(track->scale());
        mSink.take(track->rotation());
        mSink.take(track->opacity());
        mSink.take(track->affine());
        // Goes over properties 0 to 3, though setVisualValues adds keyframes to 0 and 1 only; the
        // other two are read as they are.
        for (int property = 0; property < 4; ++property) {
            mSink.take(static_cast<double>(track->keyframeCount(property)));
            for (const auto& [key, data] : track->keyframes(property)) {
                KYZUVariant from, to;
                mSink.take(track->keyframeProgress(property, key, from, to));
            }
        }
        mSink.take(track->isVerticalFlip());
        mSink.take(track->isHorizontalFlip());
        mSink.take(track->width());
        mSink.take(track->height());
        // The points spread over the whole frame, so some hit the track and others miss it.
        for (int probe = 0; probe < kHitProbes; ++probe) {
            mSink.take(track->hitTest(uniform(0.0f, kWidth), uniform(0.0f, kHeight)));
        }
        readEffects(track);
    }
    void readMedia(KYZUMediaTrack* clip) {
        mSink.take(clip->isImage());
        mSink.take(clip->resource());
        mSink.take(clip->cropAffine());
        mSink.take(clip->hasCrop());
        mSink.take(clip->blendMode());
        mSink.take(clip->hasSpeedCurve());
        mSink.take(clip->speed());
        mSink.take(static_cast<double>(clip->speedCurve().count()));
        mSink.take(clip->speedCurveRange());
        mSink.take(clip->isFrozen());
        mSink.take(clip->freezeTime());
        mSink.take(clip->isPlayBackward());
        mSink.take(clip->hasTransition());
        mSink.take(clip->transitionDuration());
        mSink.take(clip->transitionResource());
        mSink.take(clip->maskShape());
        mSink.take(clip->hasMask());
        mSink.take(clip->isMaskInverse());
        mSink.take(clip->maskAffine());
        // A clip may come without sound, and then there is nothing to read.
        if (KYZUAudio* sound = clip->audio()) {
            mSink.take(sound->isEnabled());
            mSink.take(sound->fadeIn());
            mSink.take(sound->fadeOut());
            mSink.take(sound->volume());
            mSink.take(sound->pitch());
        }
    }
    void readText(KYZUTextTrack* text) {
        mSink.take(text->content());
        mSink.take(text->fillColor());
        mSink.take(text->strokeColor());
        mSink.take(text->strokeWidth());
        mSink.take(text->fontSize());
        mSink.take(text->fontFile());
        mSink.take(text->tracking());
        mSink.take(text->strokeStyle());
        mSink.take(text->direction());
        mSink.take(text->alignment());
        mSink.take(text->textStyle());
        mSink.take(text->bubble());
        for (KYZUTextAnimationEffect* effect : text->textAnimations()) {
            readEffect(effect);
            mSink.take(effect->resource());
            mSink.take(text->textAnimation(effect->uuid()));
        }
        mSink.take(static_cast<double>(text->textAnimationCount()));
        mSink.take(text->textAttribute().content);
    }
    void readSound(KYZUAudioTrack* sound) {
        mSink.take(sound->fadeIn());
        mSink.take(sound->fadeOut());
        mSink.take(sound->volume());
        mSink.take(sound->pitch());
        mSink.take(sound->speed());
        mSink.take(sound->resource().resourcePath());
    }
    void readProject() {
        KYZUEditManager& m = mManager;
        mSink.take(m.width());
        mSink.take(m.height());
        mSink.take(m.fps());
        mSink.take(static_cast<double>(m.frames()));
        mSink.take(m.duration());
        mSink.take(m.contentMaxTime(true));
        mSink.take(m.contentMaxTime(false));
        mSink.take(m.uuid());
        mSink.take(m.isComeToEnd());
        mSink.take(static_cast<double>(m.currentFrame()));
        mSink.take(m.options().width(false));
        mSink.take(m.editManager());
        mSink.take(m.outputTexture());
        mSink.take(m.getGLContext());
        mSink.take(m.composite("no such composite"));
        for (int probe = 0; probe < kHitProbes; ++probe) {
            // One point goes through all four calls: the topmost track and the full list, each
            // with and without a track type.
            const float x = uniform(0.0f, kWidth), y = uniform(0.0f, kHeight);
            mSink.take(m.hitTest(x, y));
            mSink.take(m.hitTest(x, y, KYZUTrackTypeText));
            mSink.take(static_cast<double>(m.hitTestEx(x, y).size()));
            mSink.take(static_cast<double>(m.hitTestEx(x, y, KYZUTrackTypeMedia).size()));
        }
        for (size_t g = 0; g < m.groups().size(); ++g) {
            KYZUTrackGroup* group = m.groupAtIndex(static_cast<int>(g));
            // Groups are fetched by index while the count is read again on each pass, so an index
            // that gives no group is passed over.
            if (!group) continue;
            mSink.take(m.group(group->uuid()));
            mSink.take(group->uuid());
            mSink.take(group->contentMaxTime(true));
            for (KYZUTrack* track : group->tracks()) {
                mSink.take(group->track(track->uuid()));
                // Asked for every track, so the ends of the row are covered too, where a missing
                // neighbour counts as 0.
                mSink.take(group->nextTrack(track->uuid()));
                mSink.take(group->previousTrack(track->uuid()));
            }
        }
        if (KYZUAudioManager* audio = m.audioManager()) {
            mSink.take(audio->duration());
            mSink.take(audio->contentDuration());
            mSink.take(audio->currentTime());
            mSink.take(static_cast<double>(audio->currentPosition()));
            mSink.take(static_cast<double>(audio->remainingSamples()));
            mSink.take(audio->sampleRate());
            mSink.take(audio->channels());
            mSink.take(audio->isFinished());
            mSink.take(static_cast<double>(audio->audioTracks().size()));
        }
    }
    // Walks the track list without a lock. That works since the list is changed by this same
    // thread alone, apart from the size change, during which this thread waits in ask.
    void readEverything() {
        readProject();
        for (const auto& [id, track] : mManager.tracks()) {
            readTrack(track);
            if (auto* visual = dynamic_cast<KYZURenderTrack*>(track)) readVisual(visual);
            if (auto* clip = dynamic_cast<KYZUMediaTrack*>(track)) readMedia(clip);
            if (auto* text = dynamic_cast<KYZUTextTrack*>(track)) readText(text);
            if (auto* sticker = dynamic_cast<KYZUStickerTrack*>(track)) mSink.take(sticker->resource());
            if (auto* sound = dynamic_cast<KYZUAudioTrack*>(track)) readSound(sound);
        }
    }

    // ---- values set without a lock ----
    void setEffectValues(KYZUBaseEffect* effect) {
        // Start times end at 1 s and lengths at 3 s, so an effect that gets both ends by 4 s, and
        // effects come and go within the project's length.
        if (coin()) effect->setStartTime(uniform(0.0f, 1.0f));
        if (coin()) effect->setDuration(uniform(1.0f, 3.0f));
        if (coin()) effect->setSpeed(uniform(0.5f, 2.0f));
        if (pick(4) == 0) effect->setExtendType(pick(4));
        if (pick(4) == 0) effect->setFollowType(pick(4));
    }
    // None of these calls takes the draw lock, so a frame drawn in the meantime may see some of
    // the new values and not yet the others.
    void setVisualValues(KYZURenderTrack* track) {
        track->setOpacity(uniform(0.5f, 1.0f));
        track->setPosition(uniform(0.0f, kWidth), uniform(0.0f, kHeight));
        track->setScale(uniform(0.5f, 1.5f), uniform(0.5f, 1.5f));
        track->setRotation(uniform(-30.0f, 30.0f));
        track->setHorizontalFlip(coin());
        track->setVerticalFlip(pick(4) == 0);
        track->setLoop(coin());
        // Happens in one round of five on average, after position, scale and rotation have been
        // set separately, so both ways of placing a track meet.
        if (pick(5) == 0)
            track->setAffine(KYZUAffine{1.0f, 0.1f, -0.1f, 1.0f, uniform(0.0f, kWidth), 180.0f});
        if (pick(5) == 0) track->fitToComposite(coin(), pick(20));
        // Twenty possible keys, 0 to 1900 in steps of 100, so later rounds often add a keyframe at
        // a key that is already in use.
        const int64_t key = 100 * pick(20);
        // Property 1 takes a pair of numbers, while property 0 below takes a single float.
        track->addKeyframe(1, key, KYZUVariant(KYZUVec2{uniform(0.0f, kWidth), 180.0f}),
                           KYZUProgressInterpolatorLinear);
        track->setKeyframeValue(1, key, KYZUVariant(KYZUVec2{320.0f, uniform(0.0f, kHeight)}));
        track->addKeyframe(0, key, KYZUVariant(uniform(0.5f, 1.0f)), KYZUProgressInterpolatorLinear);
        track->setKeyframeType(0, key,
                               coin() ? KYZUProgressInterpolatorLinear : KYZUProgressInterpolatorHold);
        // Takes back the keyframe just added in a third of the cases. The rest stay, so the lists
        // that frames read from grow over the rounds.
        if (pick(3) == 0) track->removeKeyframe(1, key);
        if (pick(6) == 0) track->removeAllKeyframes(0);
        std::vector<KYZUGenericEffect*> generic;
        track->genericEffects(generic);
        for (KYZUGenericEffect* effect : generic) {
            setEffectValues(effect);
            for (const auto& [name, value] : effect->attributes()) {
                // Values of other types, such as colours and texts, are left as they are, since a
                // float would replace them with another type.
                if (value.isFloat() && coin()) effect->setFloatAttribute(name, uniform(0.0f, 1.0f));
            }
        }
        std::vector<KYZUFilterEffect*> filters;
        track->filterEffects(filters);
        for (KYZUFilterEffect* effect : filters) {
            setEffectValues(effect);
            effect->setAlpha(uniform(0.0f, 1.0f));
        }
        std::vector<KYZUVideoEffect*> videos;
        track->videoEffects(videos);
        for (KYZUVideoEffect* effect : videos) setEffectValues(effect);
        std::vector<KYZUAnimationEffect*> animations;
        track->animationEffects(animations);
        for (KYZUAnimationEffect* effect : animations) setEffectValues(effect);
        std::vector<KYZUTrackAnimationEffect*> moves;
        track->trackAnimationEffects(moves);
        for (KYZUTrackAnimationEffect* effect : moves) setEffectValues(effect);
    }
    void setMediaValues(KYZUMediaTrack* clip) {
        // Width and height are chosen apart, so the crop is 200 x 120, has one side of 0, or is 0
        // both ways.
        clip->setCrop(coin() ? 0 : 200, coin() ? 0 : 120,
                      KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, uniform(0.0f, 40.0f), 0.0f});
        clip->setBlendMode(pick(3));
        // Sets a new rectangle, removes the mask or leaves it alone, a third each, so the affine
        // and inverse set below meet clips both with and without a mask.
        switch (pick(3)) {
            case 0: {
                KYZUShape shape;
                shape.rect(0.0f, 0.0f, uniform(40.0f, 300.0f), 160.0f);
                clip->setMaskShape(shape);
                break;
            }
            case 1:
                clip->removeMask();
                break;
            default:
                break;
        }
        clip->setMaskAffine(KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, uniform(0.0f, 20.0f), 0.0f});
        clip->setMaskInverse(coin());
        // The length is set only on a clip that has a transition; the transitions themselves are
        // added and removed under the draw lock.
        if (clip->hasTransition()) clip->setTransitionDuration(uniform(0.5f, 1.0f));
        if (KYZUAudio* sound = clip->audio()) {
            sound->setVolume(uniform(0.2f, 1.0f));
            sound->setFadeIn(uniform(0.0f, 0.5f));
            sound->setFadeOut(uniform(0.0f, 0.5f));
            sound->setPitch(uniform(0.8f, 1.25f));
            sound->setEnabled(pick(5) != 0);
        }
    }
    void setTextValues(KYZUTextTrack* text) {
        // The two texts differ in length, so the layout has to change and not just the colours.
        text->setContent(coin() ? "Soak" : "Host and frames");
        text->setFillColor(KYZUColor{uniform(0.0f, 1.0f), 1.0f, 0.0f, 1.0f});
        text->setStrokeColor(KYZUColor{0.0f, 0.0f, uniform(0.0f, 1.0f), 1.0f});
        text->setStrokeWidth(uniform(0.0f, 3.0f));
        text->setFontSize(uniform(30.0f, 60.0f));
        text->setTracking(pick(50));
        text->setStrokeStyle(pick(2));
        text->setDirection(pick(2));
        text->setAlignment(pick(3));
        // Rare on purpose of the odds: one round in eight on average, and with the same font that
        // the project's options name.
        if (pick(8) == 0) text->setFontFile(kFont);
        for (KYZUTextAnimationEffect* effect : text->textAnimations()) setEffectValues(effect);
    }
    void setSoundValues(KYZUAudioTrack* sound) {
        sound->setVolume(uniform(0.2f, 1.0f));
        sound->setFadeIn(uniform(0.0f, 0.5f));
        sound->setFadeOut(uniform(0.0f, 0.5f));
        sound->setPitch(uniform(0.8f, 1.25f));
    }
    void setValues() {
        mManager.setBackgroundColor(KYZUColor{0.0f, 0.0f, uniform(0.0f, 0.3f), 1.0f});
        for (const auto& [id, track] : mManager.tracks()) {
            // One track in six is touched and half of those are switched off, so about one in
            // twelve goes dark in a round and most go on being drawn.
            if (pick(6) == 0) track->setEnabled(coin());
            // The casts are tried one after another without else, as one track can be of several
            // of these kinds and gets the values of each.
            if (auto* visual = dynamic_cast<KYZURenderTrack*>(track)) setVisualValues(visual);
            if (auto* clip = dynamic_cast<KYZUMediaTrack*>(track)) setMediaValues(clip);
            if (auto* text = dynamic_cast<KYZUTextTrack*>(track)) setTextValues(text);
            if (auto* sound = dynamic_cast<KYZUAudioTrack*>(track)) setSoundValues(sound);
        }
    }
    void seek() {
        // Picks a frame from 0 to 149. The step after it may therefore ask for the one past the
        // last.
        mManager.setCurrentFrame(pick(static_cast<int>(kSeconds * kFps)));
        if (coin()) mManager.stepForward();
        // The sound gets a time of its own, not that of the frame, and is moved while the audio
        // thread may be in the middle of a read.
        if (KYZUAudioManager* audio = mManager.audioManager()) audio->setCurrentTime(uniform(0.0f, 5.0f));
    }

    // ---- edits under the draw lock ----
    void retime() {
        KYZURenderTrack* track = anyVisual();
        if (!track) return;
        track->setDuration(uniform(1.0f, 3.0f));
        if (coin()) track->setOffset(uniform(0.0f, 0.5f));
        if (coin()) track->setStartTime(uniform(0.0f, 2.0f));
        // Arranging belongs to the same edit as the new times and runs under the same lock. A
        // track whose group isn't found is re-timed alone.
        if (KYZUTrackGroup* group = mManager.group(track->groupId())) group->arrangeTracks(true);
    }
    // Picks one of the two clips by id and changes how its time runs; the still and the sound may
    // get a change in the same edit.
    void changeTiming() {
        auto* clip = find<KYZUMediaTrack>(coin() ? mRoles.clipA : mRoles.clipB);
        if (!clip) return;
        switch (pick(6)) {
            case 0:
                clip->setSpeed(coin() ? 2.0 : 0.5);
                break;
            case 1: {
                // The curve is a straight line from 0 to 1, with a value between 0.5 and 2 at
                // either end.
                KYZUSegmentPath curve;
                curve.moveTo(0.0f, uniform(0.5f, 2.0f));
                curve.lineTo(1.0f, uniform(0.5f, 2.0f));
                clip->setSpeedCurve(curve, 1.0);
                break;
            }
            case 2:
                clip->setFreezeTime(uniform(0.0f, 1.0f));
                break;
            // Takes back what other rounds did, so a clip doesn't stay frozen or at another speed
            // for the rest of the run.
            case 3:
                clip->cancelFreeze();
                clip->setSpeed(1.0);
                break;
            case 4:
                clip->setPlayBackward(!clip->isPlayBackward());
                break;
            default:
                clip->replaceResource(media(coin() ? "export_av_clip.mp4" : "track_red_then_blue.mp4"),
                                      nullptr);
                break;
        }
        // The coin is tossed only if the still is found, since the test for null stands first.
        if (auto* still = find<KYZUMediaTrack>(mRoles.still); still && coin()) {
            still->replaceResource(media(coin() ? "export_picture.png" : "edit_still.png"), nullptr);
        }
        if (auto* sound = find<KYZUAudioTrack>(mRoles.sound)) sound->setSpeed(coin() ? 1.0f : 1.5f);
    }
    void changeTracks() {
        if (!mRoles.extras.empty() && coin()) {
            // A copy and not a reference, as the next line erases the element it comes from.
            const std::string gone = mRoles.extras.front();
            mRoles.extras.erase(mRoles.extras.begin());
            mManager.deleteTrack(gone);
            return;
        }
        KYZUTrack* made = nullptr;
        switch (pick(4)) {
            case 0:
                made = mManager.createTextTrack(2.0, nullptr);
                break;
            case 1:
                // Clones one of the tracks built at the start, with whatever effects and keyframes
                // earlier rounds have given it.
                made = mManager.cloneTrack(coin() ? mRoles.sticker : mRoles.still);
                break;
            case 2:
                made = mManager.createStickerTrack(mPackages.sticker, 2.0, nullptr);
                break;
            default:
                made = mManager.createAudioTrack(soundFile("export_tone.wav"), 1.0, nullptr);
                break;
        }
        if (!made) return;
        // Noted before the track goes into a group, so it can be deleted later even if no group is
        // found below.
        mRoles.extras.push_back(made->uuid());
        // The count stays above 0, as pick needs: the edits delete no group but an empty one they
        // have just added.
        const int groups = static_cast<int>(mManager.groups().size());
        if (KYZUTrackGroup* group = mManager.groupAtIndex(pick(groups)))
            group->addTrack(made, uniform(0.0f, 4.0f));
    }
    void changeGroups() {
        const int groups = static_cast<int>(mManager.groups().size());
        KYZUTrackGroup* group = mManager.groupAtIndex(pick(groups));
        if (!group) return;
        switch (pick(3)) {
            case 0:
                mManager.moveGroupTo(group->uuid(), pick(groups));
                break;
            case 1: {
                // One more place than there are groups, so the new one can also go after the last.
                // Half the time it is deleted again under the same lock.
                KYZUTrackGroup* empty = mManager.addGroupAtIndex(pick(groups + 1));
                if (coin()) mManager.deleteGroup(empty->uuid());
                break;
            }
            default: {
                const std::vector<KYZUTrack*> listed = group->tracks();
                // Moves the last track to the front and needs at least two, as a single one has
                // nowhere to go.
                if (listed.size() > 1) group->moveTrackTo(listed.back()->uuid(), 0);
                break;
            }
        }
    }
    void changeEffects() {
        KYZURenderTrack* track = anyVisual();
        if (!track) return;
        // Text tracks get no new effects but track animations; for the other kinds they go to the
        // removing branch, which does nothing on an empty list.
        const bool text = track->type() == KYZUTrackTypeText;
        switch (pick(5)) {
            case 0:
                // Adds up to the limit and then removes the oldest. The first clip starts with 2
                // generic effects, so it goes to 3, back to 2 and so on, and the lists never grow
                // without end.
                if (!text && track->genericEffectCount() < 3) {
                    track->addGenericEffect(pick(3), 2.0, -1, nullptr);
                } else if (auto* first = firstOf(track, &KYZURenderTrack::genericEffects)) {
                    track->removeGenericEffect(first->uuid());
                }
                break;
            case 1:
                if (!text && track->filterEffectCount() < 2) {
                    track->addFilterEffect(mPackages.filter, 2.0, 0, nullptr);
                } else if (auto* first = firstOf(track, &KYZURenderTrack::filterEffects)) {
                    track->removeFilterEffect(first->uuid());
                }
                break;
            case 2:
                if (!text && track->videoEffectCount() < 2) {
                    track->addVideoEffect(mPackages.videoEffect, 2.0, -1, nullptr);
                } else if (auto* first = firstOf(track, &KYZURenderTrack::videoEffects)) {
                    track->removeVideoEffect(first->uuid());
                }
                break;
            case 3:
                if (!text && track->animationEffectCount() < 2) {
                    track->addAnimationEffect(mPackages.animation, 1.0, -1, nullptr);
                } else if (auto* first = firstOf(track, &KYZURenderTrack::animationEffects)) {
                    track->removeAnimationEffect(first->uuid());
                }
                break;
            default:
                // No test for text here, as this kind of effect goes on every visual track.
                if (track->trackAnimationEffectCount() < 2) {
                    track->addTrackAnimationEffect(mPackages.trackAnimation, 2.0, -1, nullptr);
                } else if (auto* first = firstOf(track, &KYZURenderTrack::trackAnimationEffects)) {
                    track->removeTrackAnimationEffect(first->uuid());
                }
                break;
        }
    }
    // Takes the listing method as a member pointer, from which the effect's type follows, so a
    // single function serves all five kinds. Null when the list is empty.
    template <class Effect>
    Effect* firstOf(KYZURenderTrack* track, void (KYZURenderTrack::*list)(std::vector<Effect*>&)) {
        std::vector<Effect*> effects;
        (track->*list)(effects);
        return effects.empty() ? nullptr : effects.front();
    }
    void changePackages() {
        // The second clip gets its first transition while frames draw.
        if (auto* clip = find<KYZUMediaTrack>(mRoles.clipB); clip && !clip->hasTransition()) {
            clip->setTransition(mPackages.transition, 0.5, nullptr);
        }
        if (auto* clip = find<KYZUMediaTrack>(mRoles.clipA)) {
            // A clip without a transition gets one for certain, while one that has it loses it
            // half the time and otherwise has it replaced in place.
            if (clip->hasTransition() && coin()) {
                clip->removeTransition();
            } else {
                clip->setTransition(mPackages.transition, uniform(0.5f, 1.0f), nullptr);
            }
        }
        auto* text = find<KYZUTextTrack>(mRoles.text);
        if (!text) return;
        if (text->bubble() && coin()) {
            text->removeBubble();
        } else {
            text->setBubble(mPackages.bubble, nullptr);
        }
        const std::vector<KYZUTextAnimationEffect*> animations = text->textAnimations();
        // The text starts with one animation, so this goes back and forth: from one to two, then
        // the older is removed and one is left.
        if (animations.size() > 1) {
            text->removeTextAnimation(animations.front()->uuid());
        } else {
            text->addTextAnimation(mPackages.textAnimation, 2.0, -1, nullptr);
        }
    }
    void editUnderLock() {
        // Held for this one edit and released at the end of the function, so frames can be drawn
        // between the three edits of a round.
        DrawLock lock(mManager);
        switch (pick(7)) {
            case 0:
                retime();
                break;
            case 1:
                changeTiming();
                break;
            case 2:
                changeTracks();
                break;
            case 3:
                changeGroups();
                break;
            case 4:
                changeEffects();
                break;
            case 5:
                changePackages();
                break;
            default:
                // The JSON is written under the lock, so it describes a project that no frame is
                // working on. The new duration is between 6 and 7 seconds.
                mSink.take(mManager.internal()->projectJson());
                mManager.setDuration(kSeconds + uniform(0.0f, 1.0f));
                break;
        }
    }
    void changeEditSize() {
        // Halves the edit to 320 x 180. No DrawLock is alive here, since editUnderLock has
        // returned; ask needs that.
        mSize.ask(kWidth / 2, kHeight / 2);
        // Every track was made again from the JSON under the same id; the
        // pointers of the rows are looked up afresh.
        mSink.take(mSize.result());
    }

    KYZUEditManager& mManager;
    const SoakPackages& mPackages;
    // Refers to the project's own list. The host's thread is the only one that uses it while the
    // threads run.
    Roles& mRoles;
    FrameClock& mClock;
    SizeRequest& mSize;
    SoakMode mMode;
    int mRounds;
    // Not guarded by a lock, as just the host's thread draws numbers from it.
    std::mt19937 mRandom;
    ReadSink mSink;
    std::vector<int> mRoundsWithoutFrame;
};

// The project: two clips with a transition between them, a still, a
// sticker, a text and a sound, with generic effects, filters, a video
// effect, animations, track animations, a text animation and a bubble.
class SoakProject {
public:
    explicit SoakProject(const SoakPackages& packages) {
        mTarget = kytest::createSolidTexture(kWidth, kHeight, kytest::Rgba{9, 9, 9, 255});
        KYZUOptions options(kWidth, kHeight, kFps);
        options.setEnableSourceManager(true);
        options.setDefaultFontFile(kFont);
        mManager = std::make_unique<KYZUEditManager>(options, false, mTarget, -1);
        // The checks in build can't stand here: a fatal assertion returns from its function, which
        // a constructor doesn't allow. If one fails, the object still exists half built, and soak
        // looks for that before going on.
        build(packages);
    }
    ~SoakProject() {
        // The manager was given the texture's id to draw into, so it goes first and the texture
        // after it.
        mManager.reset();
        kytest::deleteTexture(mTarget);
    }
    KYZUEditManager& manager() { return *mManager; }
    Roles& roles() { return mRoles; }
    uint32_t target() const { return mTarget; }

private:
    void build(const SoakPackages& p) {
        KYZUEditManager& m = *mManager;
        m.setDuration(kSeconds);
        std::vector<KYZUTrackGroup*> groups;
        for (int g = 0; g < 5; ++g) groups.push_back(m.addGroupAtIndex(g));
        KYZUMediaTrack* clipA = m.createMediaTrack(media("export_av_clip.mp4"), 3.0, nullptr);
        KYZUMediaTrack* clipB = m.createMediaTrack(media("track_red_then_blue.mp4"), 2.0, nullptr);
        KYZUMediaTrack* still = m.createMediaTrack(media("export_picture.png"), kSeconds, nullptr);
        KYZUStickerTrack* sticker = m.createStickerTrack(p.sticker, kSeconds, nullptr);
        KYZUTextTrack* text = m.createTextTrack(kSeconds, nullptr);
        KYZUAudioTrack* sound = m.createAudioTrack(soundFile("export_tone.wav"), 2.0, nullptr);
        ASSERT_TRUE(clipA && clipB && still && sticker && text && sound);
        groups[0]->addTrack(clipA, 0.0);
        // The first clip is 3 s long, so the second begins where it ends and the two are
        // neighbours, with the transition of 1 s between them.
        groups[0]->addTrack(clipB, 3.0);
        // Set once both clips are in the group, so that the clip has a neighbour to change over
        // to. The second clip has no transition until changePackages gives it one.
        ASSERT_TRUE(clipA->setTransition(p.transition, 1.0, nullptr));
        groups[0]->arrangeTracks(true);
        groups[1]->addTrack(still, 0.0);
        groups[2]->addTrack(sticker, 0.0);
        groups[3]->addTrack(text, 0.0);
        groups[4]->addTrack(sound, 0.5);

        clipA->addGenericEffect(0, 3.0, -1, nullptr);
        clipA->addGenericEffect(2, 3.0, -1, nullptr);
        clipA->addVideoEffect(p.videoEffect, 3.0, -1, nullptr);
        clipB->addFilterEffect(p.filter, 2.0, -1, nullptr);
        // Animations shown over their whole tracks: a hit test meets one
        // in nearly every frame.
        clipB->addAnimationEffect(p.animation, 2.0, -1, nullptr);
        still->setScale(0.3f, 0.3f);
        still->addFilterEffect(p.filter, kSeconds, -1, nullptr);
        still->addAnimationEffect(p.animation, kSeconds, -1, nullptr);
        still->addTrackAnimationEffect(p.trackAnimation, 2.0, -1, nullptr);
        sticker->setPosition(100.0f, 80.0f);
        sticker->addTrackAnimationEffect(p.trackAnimation, 2.0, -1, nullptr);
        text->setContent("Soak");
        text->addTextAnimation(p.textAnimation, 2.0, -1, nullptr);
        text->setBubble(p.bubble, nullptr);
        // The tracks are kept by id from here on and the pointers above are dropped, as they don't
        // outlast the size change.
        mRoles = Roles{
            clipA->uuid(), clipB->uuid(), still->uuid(), sticker->uuid(), text->uuid(), sound->uuid(), {}};
        // The same block size that AudioPuller asks for in each read.
        m.audioManager()->prepare(2300);
    }

    uint32_t mTarget = 0;
    std::unique_ptr<KYZUEditManager> mManager;
    Roles mRoles;
};

// Pulls the project's sound as a player's audio thread does, a block at a
// time at about the pace it plays.
class AudioPuller {
public:
    // The thread starts during construction and uses the two atomics, so they have to be
    // initialised before it.
    explicit AudioPuller(KYZUAudioManager* audio) : mThread([this, audio] { pull(audio); }) {}
    ~AudioPuller() {
        // The flag must be set before the join, or the loop would never end. The thread notices it
        // after its current read and a pause of 10 ms.
        mDone = true;
        mThread.join();
    }
    AudioPuller(const AudioPuller&) = delete;
    AudioPuller& operator=(const AudioPuller&) = delete;
    int blocks() const { return mBlocks.load(); }

private:
    void pull(KYZUAudioManager* audio) {
        while (!mDone.load()) {
            // Starts over when the end is reached, so sound is pulled for as long as the host
            // works, however long the rounds take.
            if (audio->isFinished()) audio->setCurrentTime(0.0);
            // The blocks belong to the caller once returned, and each has to be freed here.
            for (float* block : audio->readSamples(2300)) std::free(block);
            ++mBlocks;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::atomic<bool> mDone{false};
    std::atomic<int> mBlocks{0};
    // Declared last, since members are initialised in this order: the thread must not start before
    // mDone and mBlocks exist.
    std::thread mThread;
};

// Draws frames on this (the GL) thread until the host is done, serving its
// edit-size change between two frames.
void drawWhileHostRuns(KYZUEditManager& manager, Host& host, FrameClock& clock, SizeRequest& size) {
    std::atomic<bool> hostDone{false};
    std::thread hostThread([&] {
        host.run();
        // Set after the last round, so a size change that is still being waited for keeps the loop
        // below alive until serve has answered it.
        hostDone = true;
    });
    while (!hostDone.load()) {
        // Stands between two draws, so no frame is in progress while all tracks are rebuilt.
        size.serve(manager);
        manager.draw();
        clock.tick();
    }
    // The thread refers to locals of this function and to the host, so it is joined before any of
    // them goes.
    hostThread.join();
}

class HostSoak : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    void soak(SoakMode mode) {
        // The order of these locals matters: each uses those before it, and they are destroyed the
        // other way round.
        const SoakPackages packages;
        SoakProject project(packages);
        // A failed assertion in build ends that function alone; without this check the threads
        // would start on a project with missing tracks.
        if (HasFatalFailure()) return;
        KYZUEditManager& manager = project.manager();
        manager.draw();
        FrameClock clock;
        SizeRequest size;
        Host host(manager, packages, project.roles(), clock, size, mode, soakRounds());
        {
            // Lives in a scope of its own, so the audio thread is joined before the JSON is
            // compared and before the manager goes.
            AudioPuller audio(manager.audioManager());
            drawWhileHostRuns(manager, host, clock, size);
            EXPECT_GT(audio.blocks(), 0);
        }
        // The text after the check is put together only on failure, so front is never called on an
        // empty list.
        EXPECT_TRUE(host.roundsWithoutFrame().empty())
            << host.roundsWithoutFrame().size() << " rounds saw no new frame, the first "
            << host.roundsWithoutFrame().front();
        // The other mode asks for no size change and makes no edits, so there would be no result
        // to check.
        if (mode == SoakMode::kEverything) {
            EXPECT_TRUE(size.result());
            expectJsonReadsBack(manager);
        }
    }

    // Runs after both threads have ended, so nothing changes the project between writing the JSON
    // and collecting its facts.
    void expectJsonReadsBack(KYZUEditManager& manager) {
        manager.draw();
        const std::string json = manager.internal()->projectJson();
        const uint32_t target = kytest::createSolidTexture(kWidth, kHeight, kytest::Rgba{9, 9, 9, 255});
        {
            // Draws into a texture of its own and sits in an inner scope, so it is gone before
            // that texture is deleted below.
            KYZUEditManager reread(manager.options(), json, false, target, -1);
            reread.draw();
            // Compares ids as well, so tracks and effects have to come back under the ids they
            // were written with, in the same groups, places and order.
            EXPECT_EQ(factsOf(reread), factsOf(manager));
            EXPECT_EQ(reread.width(), manager.width());
        }
        kytest::deleteTexture(target);
    }
};

}  // namespace

TEST_F(HostSoak, AHostEditsEverythingWhileFramesDrawAndSoundPlays) {
    soak(SoakMode::kEverything);
}

TEST_F(HostSoak, AHostReadsAndSetsValuesWhileFramesDrawAndSoundPlays) {
    soak(SoakMode::kValuesOnly);
}
