#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

class ClipLocks : public kytest::ProjectModelFixture {
protected:
    void placeOnRow(ItemModel& clip) {
        const std::string group = addRow(clip.type())->groupUuid();
        if (auto* visual = dynamic_cast<TrackItemModel*>(&clip)) visual->setGroupUuid(group);
        if (auto* audio = dynamic_cast<AudioTrackItemModel*>(&clip)) audio->setGroupUuid(group);
    }
};

namespace {

template <class Model, class... Args>
std::function<std::unique_ptr<ItemModel>()> maker(Args... args) {
    return [=] { return std::make_unique<Model>(args...); };
}

template <class Model>
std::unique_ptr<ItemModel> copyOf(ItemModel& model) {
    return std::make_unique<Model>(dynamic_cast<Model&>(model));
}

}  // namespace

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
        player(engine);
        for (const Kind& kind : kinds) {
            const std::string what = std::string(kind.what) + (engine ? " with an engine" : " without one");
            std::unique_ptr<ItemModel> clip = kind.make();
            EXPECT_EQ(locks(), kind.ownLocks) << what;
            // On a row, so that the copy's clone joins its group.
            if (engine && kind.ownLocks) placeOnRow(*clip);
            kytest::StandInCalls::clear();
            std::unique_ptr<ItemModel> copy = kind.copy(*clip);
            EXPECT_EQ(locks(), kind.ownLocks) << what << ": copy";
            kytest::StandInCalls::clear();
            copy.reset();
            const bool audio = kind.ownLocks == 1 && !kind.visual;
            EXPECT_EQ(locks(), audio || (kind.visual && engine) ? 1 : 0) << what << ": destructor";
            clip.reset();
            EXPECT_EQ(unlocks(), locks()) << what;
            kytest::StandInCalls::clear();
        }
    }
}

TEST_F(ClipLocks, TimeSpeedAndFreezeEditsLockOnceAndValueEditsNever) {
    kytest::ClipPackages packages;
    const QString filter = packages.filter();
    const QString animation = packages.animation();
    player(true);
    AssetTrackItemModel clip(fixture("clip_video_10s.mp4"), 0);
    clip.setSourceDurationFrames(250);
    struct Edit {
        const char* what;
        std::function<void()> edit;
        int locks;
    };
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
        {"filter", [&] { clip.setFilter(filter); }, 0},
        {"animation", [&] { clip.setEntranceAnimation(animation); }, 0},
        {"mask", [&] { clip.maskModel()->setMaskType(2); }, 0},
        {"volume", [&] { clip.setVolume(50); }, 0},
    };
    for (const Edit& e : edits) {
        kytest::StandInCalls::clear();
        e.edit();
        EXPECT_EQ(locks(), e.locks) << e.what;
        EXPECT_EQ(unlocks(), e.locks) << e.what;
    }
}
