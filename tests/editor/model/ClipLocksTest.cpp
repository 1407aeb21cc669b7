/*
 * Counts how often clip edits take the engine lock and checks that the tracks change only while it
 * is held. The fixture's record of lock and unlock calls gives the counts; it is cleared before an
 * edit and read after it. For the hold test an observer also writes down the engine's tracks as
 * text when the lock is taken and when it is released, and these texts are compared with ones made
 * just before and just after the edit. Edits in a table run from top to bottom on the same clips,
 * so a row may rely on what earlier rows left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/KYZUTextAnimationEffect.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUTrackAnimationEffect.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/AudioTrackItemModel.h"
#include "editor/model/EffectTrackItemModel.h"
#include "editor/model/FilterTrackItemModel.h"
#include "editor/model/ItemMaskModel.h"
#include "editor/model/StickerTrackItemModel.h"
#include "editor/model/TextTrackItemModel.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Keeps the arguments by value and builds a new model at each call. The table of kinds can thus be
// set up before any player exists, and each kind is made twice, once with an engine and once
// without.
template <class Model, class... Args>
std::function<std::unique_ptr<ItemModel>()> maker(Args... args) {
    return [=] { return std::make_unique<Model>(args...); };
}

// Copies through the concrete class, since an ItemModel reference alone does not tell which copy
// constructor to run. A model of another class makes the reference cast throw std::bad_cast. The
// signature has to match the copy pointer in the table of kinds.
template <class Model>
std::unique_ptr<ItemModel> copyOf(ItemModel& model) {
    return std::make_unique<Model>(dynamic_cast<Model&>(model));
}

// Writes one entry per effect, with its start and duration joined by a plus: an effect from 0
// lasting 1 s ends in "0+1". The uuid makes a replacement visible even when kind and times stay
// the same. Strength and other values are left out on purpose, because edits of values are
// expected to leave the text unchanged.
template <class Effect>
void listOf(const char* kind, const std::vector<Effect*>& effects, std::ostringstream& out) {
    for (Effect* effect : effects) {
        out << ' ' << kind << ' ' << effect->uuid() << ' ' << effect->startTime() << '+'
            << effect->duration();
    }
}

// Turns the track's getters, which fill a vector passed to them, into ones that return it, so that
// each kind of effect takes one line below. The effect type is deduced from the member pointer.
template <class Effect>
std::vector<Effect*> listed(KYEdit::KYZURenderTrack& track,
                            void (KYEdit::KYZURenderTrack::*list)(std::vector<Effect*>&)) {
    std::vector<Effect*> effects;
    (track.*list)(effects);
    return effects;
}

void effectsOf(KYEdit::KYZURenderTrack& track, std::ostringstream& out) {
    using Track = KYEdit::KYZURenderTrack;
    listOf("filter", listed(track, &Track::filterEffects), out);
    listOf("video effect", listed(track, &Track::videoEffects), out);
    listOf("animation", listed(track, &Track::animationEffects), out);
    listOf("generic", listed(track, &Track::genericEffects), out);
    listOf("track animation", listed(track, &Track::trackAnimationEffects), out);
    // Text animations are read from the text track class, so other tracks skip this step. A mask
    // is likewise looked for on media tracks only.
    if (auto* text = dynamic_cast<KYEdit::KYZUTextTrack*>(&track))
        listOf("text animation", text->textAnimations(), out);
    auto* media = dynamic_cast<KYEdit::KYZUMediaTrack*>(&track);
    if (!media || !media->hasMask()) return;
    out << " mask";
    // Only the segment count of each path is written. Turning or inverting a mask therefore leaves
    // the text as it was, while laying, removing or replacing one shows, as long as the new
    // shape's counts differ from the old one's.
    for (const KYEdit::KYZUSegmentPath* path : media->maskShape()->segments()) out << ' ' << path->count();
}

}  // namespace

class ClipLocks : public kytest::ProjectModelFixture {
protected:
    // What the engine's tracks held when a lock was asked for, and when it
    // was given back.
    struct Hold {
        std::string taken;
        // Stays empty until the unlock is seen.
        std::string released;
    };

    // From now on every engine lock is recorded (as the fixture records
    // them) together with its hold.
    void watchHolds() {
        // The observer makes the same two records as the fixture, because locks() and unlocks()
        // are still checked after it is installed.
        mPlayer->setLockObserver([this](bool locked) {
            kytest::StandInCalls::record(locked ? QStringLiteral("GLVideoPlayer::lockEditManager")
                                                : QStringLiteral("GLVideoPlayer::unlockEditManager"));
            if (locked) {
                mHolds.push_back({tracksNow(), std::string()});
            } else if (!mHolds.empty()) {
                // An unlock belongs to the latest hold. One that comes when no hold is listed, for
                // instance after the list was cleared, is passed over.
                mHolds.back().released = tracksNow();
            }
        });
    }

    // Every track's times, its effects of every kind (uuid, start and
    // duration) and its mask's outline.
    std::string tracksNow() {
        // Reads the engine without an EditManagerLock. This runs inside the lock observer and also
        // between clearing the record and counting, so a lock taken here would be counted as the
        // edit's own. Without an engine the text is empty.
        std::ostringstream out;
        KYEdit::KYZUEditManager* engine = model().editManager();
        if (!engine) return out.str();
        for (const auto& [id, track] : engine->tracks()) {
            out << id << ' ' << track->startTime() << '+' << track->duration() << ':';
            if (auto* visual = dynamic_cast<KYEdit::KYZURenderTrack*>(track)) effectsOf(*visual, out);
            out << '\n';
        }
        return out.str();
    }

    std::vector<Hold> mHolds;

    // Gives the clip a new row of its own type and joins it to that row's group. Visual and audio
    // clips share no base class with setGroupUuid here, hence the two casts; a clip that is
    // neither is left without a group.
    void placeOnRow(ItemModel& clip) {
        const std::string group = addRow(clip.type())->groupUuid();
        if (auto* visual = dynamic_cast<TrackItemModel*>(&clip)) visual->setGroupUuid(group);
        if (auto* audio = dynamic_cast<AudioTrackItemModel*>(&clip)) audio->setGroupUuid(group);
    }
};

// Each model takes the engine lock exactly once where it makes, clones or
// deletes a track, and never otherwise; the lock is taken even while the
// engine does not exist yet.
TEST_F(ClipLocks, TrackOwningClipsLockOnceToMakeCopyAndDeleteTheirTracks) {
    kytest::ClipPackages packages;
    struct Kind {
        const char* what;
        std::function<std::unique_ptr<ItemModel>()> make;
        std::unique_ptr<ItemModel> (*copy)(ItemModel&);
        int ownLocks;  // constructor and copy constructor
        bool visual;   // its destructor locks only while its track exists
    };
    // Filter and effect clips expect 0 because they own no track and no media clip is alive when
    // their turn comes. With a media clip beneath them, making one takes a lock, as the hold test
    // below shows.
    const Kind kinds[] = {
        {"media", maker<AssetTrackItemModel>(fixture("clip_video_10s.mp4"), 0), copyOf<AssetTrackItemModel>,
         1, true},
        {"audio", maker<AudioTrackItemModel>(fixture("clip_tone_10s.wav"), 0), copyOf<AudioTrackItemModel>, 1,
         false},
        {"text", maker<TextTrackItemModel>(QString(), 0, 50), copyOf<TextTrackItemModel>, 1, true},
        {"sticker", maker<StickerTrackItemModel>(packages.sticker(), 0, 50), copyOf<StickerTrackItemModel>, 1,
         true},
        {"filter", maker<FilterTrackItemModel>(packages.filter(), 0, 50), copyOf<FilterTrackItemModel>, 0,
         false},
        {"effect", maker<EffectTrackItemModel>(packages.videoEffect(), 0, 50), copyOf<EffectTrackItemModel>,
         0, false},
    };
    for (const bool engine : {true, false}) {
        // The record is not cleared between this call and the first clip made, so setting up the
        // player must not add a lock of its own.
        player(engine);
        for (const Kind& kind : kinds) {
            const std::string what = std::string(kind.what) + (engine ? " with an engine" : " without one");
            std::unique_ptr<ItemModel> clip = kind.make();
            EXPECT_EQ(locks(), kind.ownLocks) << what;
            // On a row, so that the copy's clone joins its group.
            if (engine && kind.ownLocks) placeOnRow(*clip);
            // Drops the locks of making the clip and of placing it on a row, so that the next
            // count is the copy's alone.
            kytest::StandInCalls::clear();
            std::unique_ptr<ItemModel> copy = kind.copy(*clip);
            EXPECT_EQ(locks(), kind.ownLocks) << what << ": copy";
            kytest::StandInCalls::clear();
            copy.reset();
            // Audio is the one kind that locks itself and is not visual; testing for not visual
            // alone would let filter and effect clips in. An audio clip expects one lock on
            // destruction even without an engine, a text clip expects one with an engine and none
            // without, and a filter clip expects none either way.
            const bool audio = kind.ownLocks == 1 && !kind.visual;
            EXPECT_EQ(locks(), audio || (kind.visual && engine) ? 1 : 0) << what << ": destructor";
            clip.reset();
            // The record now holds the destructors of both the copy and the clip, and each lock
            // among them must have been given back.
            EXPECT_EQ(unlocks(), locks()) << what;
            kytest::StandInCalls::clear();
        }
    }
}

TEST_F(ClipLocks, TimeSpeedAndFreezeEditsLockOnceAndValueEditsNever) {
    player(true);
    AssetTrackItemModel clip(fixture("clip_video_10s.mp4"), 0);
    clip.setSourceDurationFrames(250);
    struct Edit {
        const char* what;
        std::function<void()> edit;
        int locks;
    };
    // The rows share one clip, and each gives a value that differs from what the clip has by then.
    // Thawing, with -1, needs the freeze at 60 from the row before it.
    const Edit edits[] = {
        {"start", [&] { clip.setStartTime(2); }, 1},
        {"duration", [&] { clip.setDuration(6); }, 1},
        {"in-point", [&] { clip.setSourceOffset(1); }, 1},
        {"trim", [&] { clip.trimStartTo(3); }, 1},
        {"speed", [&] { clip.setSpeed(2); }, 1},
        {"speed curve",
         [&] {
             clip.setSpeedCurve({{QPointF(0, 1), QPointF(0.3, 1), QPointF(0.6, 2), QPointF(1, 2)}});
         },
         1},
        {"freeze", [&] { clip.setFreezeTime(60); }, 1},
        {"thaw", [&] { clip.setFreezeTime(-1); }, 1},
        {"position", [&] { clip.setPosition(QPointF(5, 5)); }, 0},
        {"scale", [&] { clip.setScale(QPointF(2, 2)); }, 0},
        {"rotation", [&] { clip.setRotation(30); }, 0},
        {"opacity", [&] { clip.setOpacity(0.5f); }, 0},
        {"colour", [&] { clip.setColorValue(0, 20); }, 0},
        {"volume", [&] { clip.setVolume(50); }, 0},
    };
    for (const Edit& e : edits) {
        kytest::StandInCalls::clear();
        e.edit();
        EXPECT_EQ(locks(), e.locks) << e.what;
        EXPECT_EQ(unlocks(), e.locks) << e.what;
    }
}

// Each edit that lays, replaces or takes off an effect, a filter, an
// animation or a mask takes the engine lock once and makes its whole change
// inside that hold, so that no frame draws half of it; the values of what
// is there take none.
TEST_F(ClipLocks, EffectAnimationAndMaskEditsMakeTheirWholeChangeInOneHold) {
    kytest::ClipPackages packages;
    // Two packages of a kind are needed to test replacing: laying the same video effect again is
    // expected to take no lock, while a different one takes exactly one.
    const QString filters[] = {packages.filter(), packages.filter()};
    const QString effects[] = {packages.videoEffect(), packages.videoEffect()};
    const QString animations[] = {packages.animation(), packages.animation()};
    player(true);
    auto& media = *dynamic_cast<AssetTrackItemModel*>(
        dropClip(*addRow(TrackContentMedia), fixture("clip_video_10s.mp4"), 0, 250)->itemModel());
    auto& sticker = *dynamic_cast<StickerTrackItemModel*>(
        dropClip(*addRow(TrackContentSticker), packages.sticker(), 0, 100)->itemModel());
    auto& text = *dynamic_cast<TextTrackItemModel*>(
        dropClip(*addRow(TrackContentText), QString(), 0, 100)->itemModel());
    // On a row of its own, where the timeline finds it when the media clip
    // moves under it.
    dropClip(*addRow(TrackContentFilter), filters[1], 0, 25);
    // A clip of no row: nothing has asked for its colour effect yet.
    AssetTrackItemModel loose(fixture("clip_video_10s.mp4"), 0);
    const QString trackAnimation = packages.trackAnimation();
    const QString textAnimation = packages.textAnimation();
    // Declared outside the table because several rows work on the same clip: one row makes it,
    // later ones move, switch or change it, and the last deletes it. The lambdas hold these
    // pointers by reference, so they must outlive the loop.
    std::unique_ptr<FilterTrackItemModel> filterClip;
    std::unique_ptr<EffectTrackItemModel> effectClip;
    struct Edit {
        const char* what;
        std::function<void()> edit;
        int locks;
    };
    // The order matters. The filter strength needs the filter laid before it, and the repeated
    // video effect takes no lock only because the row above has just laid it. Reading a colour
    // value for the first time takes the lock, as that creates the effect; setting the value
    // afterwards takes none.
    const Edit edits[] = {
        {"colour effect made", [&] { loose.colorValue(0); }, 1},
        {"colour value", [&] { loose.setColorValue(0, 20); }, 0},
        {"filter", [&] { media.setFilter(filters[0]); }, 1},
        {"filter replaced", [&] { media.setFilter(filters[1]); }, 1},
        {"filter strength", [&] { media.setFilterIntensity(30); }, 0},
        {"filter taken off", [&] { media.setFilter(QString()); }, 1},
        {"video effect", [&] { media.setVideoEffect(effects[0]); }, 1},
        {"the same video effect", [&] { media.setVideoEffect(effects[0]); }, 0},
        {"video effect replaced", [&] { media.setVideoEffect(effects[1]); }, 1},
        {"video effect taken off", [&] { media.setVideoEffect(QString()); }, 1},
        {"entrance", [&] { media.setEntranceAnimation(animations[0]); }, 1},
        {"exit", [&] { media.setExitAnimation(animations[1]); }, 1},
        {"entrance replaced", [&] { media.setEntranceAnimation(animations[1]); }, 1},
        {"exit taken off", [&] { media.setExitAnimation(QString()); }, 1},
        {"mask", [&] { media.maskModel()->setMaskType(2); }, 1},
        {"mask replaced", [&] { media.maskModel()->setMaskType(4); }, 1},
        {"mask turned", [&] { media.maskModel()->setRotation(30); }, 0},
        {"mask inverted", [&] { media.maskModel()->setInverted(true); }, 0},
        {"mask taken off", [&] { media.maskModel()->setMaskType(0); }, 1},
        {"sticker entrance", [&] { sticker.setEntranceAnimation(trackAnimation); }, 1},
        {"sticker entrance taken off", [&] { sticker.setEntranceAnimation(QString()); }, 1},
        {"text loop", [&] { text.setLoopAnimation(textAnimation); }, 1},
        {"text loop taken off", [&] { text.setLoopAnimation(QString()); }, 1},
        {"filter clip dropped",
         [&] { filterClip = std::make_unique<FilterTrackItemModel>(filters[0], 0, 25); }, 1},
        {"filter clip moved", [&] { filterClip->setStartFrame(10); }, 1},
        {"filter clip strength", [&] { filterClip->setIntensity(40); }, 0},
        {"filter clip off", [&] { filterClip->setEnabled(false); }, 1},
        {"filter clip on", [&] { filterClip->setEnabled(true); }, 1},
        {"filter clip's package", [&] { filterClip->setPath(filters[1]); }, 1},
        {"media clip moved under it", [&] { media.setStartFrame(5); }, 1},
        {"media clip lengthened under it", [&] { media.setDurationFrames(200); }, 1},
        {"filter clip deleted", [&] { filterClip.reset(); }, 1},
        {"effect clip dropped",
         [&] { effectClip = std::make_unique<EffectTrackItemModel>(effects[0], 0, 25); }, 1},
        {"effect clip speed", [&] { effectClip->setSpeed(50); }, 0},
        {"effect clip trimmed", [&] { effectClip->trimStartFrames(10); }, 1},
        {"effect clip deleted", [&] { effectClip.reset(); }, 1},
    };
    // Installed only after the clips are in place, so the locks of the setup leave no holds
    // behind.
    watchHolds();
    for (const Edit& e : edits) {
        kytest::StandInCalls::clear();
        mHolds.clear();
        // Taken before the edit, so that a change made ahead of the lock shows up as a difference
        // from the text at the start of the hold.
        const std::string before = tracksNow();
        e.edit();
        const std::string after = tracksNow();
        EXPECT_EQ(locks(), e.locks) << e.what;
        EXPECT_EQ(unlocks(), e.locks) << e.what;
        if (e.locks == 0) {
            EXPECT_EQ(after, before) << e.what << ": a value changes nothing of the tracks' make-up";
            continue;
        }
        EXPECT_NE(after, before) << e.what << ": the edit changes the tracks";
        // A wrong number of holds has already failed the lock count above; going on with none
        // would read past the end of the list.
        if (mHolds.size() != 1) continue;
        EXPECT_EQ(mHolds[0].taken, before) << e.what << ": nothing changed before the hold";
        // With both ends equal to the texts outside, the whole change lies within the hold. Had an
        // edit taken an effect off first and locked only to add the new one, the text at the lock
        // would already differ from the one before.
        EXPECT_EQ(mHolds[0].released, after) << e.what << ": nothing changed after it";
    }
}
