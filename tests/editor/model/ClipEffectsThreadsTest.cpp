// Filters, effects, animations and masks are laid on clips, replaced and
// taken off on the GUI thread while the preview plays on its render thread,
// as the library's drops and the setting pages make them. Every frame the
// preview draws is looked at as it is drawn: it shows each clip model's
// edit whole or not at all, a mask's new shape with the model's new type.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/KYZUSegmentPath.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/EffectTrackItemModel.h"
#include "editor/model/FilterTrackItemModel.h"
#include "editor/model/GLVideoPlayerRendererFrameHandler.h"
#include "editor/model/ItemMaskModel.h"
#include "editor/model/StickerTrackItemModel.h"
#include "editor/model/TextTrackItemModel.h"
#include "editor/preview/GLVideoPlayer.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/editor/PlayerHarness.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kRounds = 24;
constexpr int kFrames = 30;

// The tracks a frame is checked on, by id.
struct Watched {
    // Two media clips under the same filter and effect clips: each clip's
    // effect lies on both or on neither.
    std::string coveredA;
    std::string coveredB;
    // A media clip after the covered ones that always has its own filter,
    // video effect and entrance animation, one package swapped for another.
    std::string own;
    // A sticker and a text clip that always have an entrance animation.
    std::string sticker;
    std::string text;
    // The own clip's mask, whose type changes with each round; the model
    // sets it with its shape under the engine lock that a frame holds.
    const ItemMaskModel* ownMask = nullptr;
};

// A mask's outline told by its corners: the number of distinct points on
// it, plus 100 when it is curved. The circle is 104 (four curves), the
// rectangle 4, the hexagon 6, the star 10; 0 without a mask.
int maskOutlineOf(KYEdit::KYZUShape* shape) {
    if (!shape) return 0;
    std::set<std::pair<float, float>> points;
    bool curved = false;
    for (const KYEdit::KYZUSegmentPath* path : shape->segments()) {
        for (const KYEdit::KYZUVec2& p : path->points()) points.emplace(p.x, p.y);
        for (uint64_t i = 0; i < path->count(); ++i) curved = curved || path->isBezierCurve(i);
    }
    return static_cast<int>(points.size()) + (curved ? 100 : 0);
}
constexpr int kMaskOutlines[] = {0, 104, 4, 6, 10};

// What the render thread calls after each frame it draws, with the render
// mutex still held: it checks what the frame drew and hands the call on to
// the project model.
class FrameWatcher : public GLVideoPlayerRendererFrameHandler {
public:
    explicit FrameWatcher(Watched watched) : mWatched(std::move(watched)) {}

    void afterDraw(KYEdit::KYZUEditManager* engine) override {
        const std::string tear = tearIn(*engine);
        mFrames.fetch_add(1);
        if (!tear.empty()) {
            std::lock_guard<std::mutex> hold(mMutex);
            if (mTears.empty()) mFirst = tear;
            mTears.push_back(tear);
        }
        ProjectModel::instance()->afterDraw(engine);
    }

    int frames() const { return mFrames.load(); }
    size_t tears() {
        std::lock_guard<std::mutex> hold(mMutex);
        return mTears.size();
    }
    std::string firstTear() {
        std::lock_guard<std::mutex> hold(mMutex);
        return mFirst;
    }

private:
    KYEdit::KYZURenderTrack* trackOf(KYEdit::KYZUEditManager& engine, const std::string& id) const {
        return dynamic_cast<KYEdit::KYZURenderTrack*>(engine.track(id));
    }

    std::string tearIn(KYEdit::KYZUEditManager& engine) const {
        KYEdit::KYZURenderTrack* a = trackOf(engine, mWatched.coveredA);
        KYEdit::KYZURenderTrack* b = trackOf(engine, mWatched.coveredB);
        KYEdit::KYZURenderTrack* own = trackOf(engine, mWatched.own);
        KYEdit::KYZURenderTrack* sticker = trackOf(engine, mWatched.sticker);
        auto* text = dynamic_cast<KYEdit::KYZUTextTrack*>(trackOf(engine, mWatched.text));
        if (!a || !b || !own || !sticker || !text) return "a watched track is missing";
        std::ostringstream out;
        if (a->filterEffectCount() != b->filterEffectCount())
            out << "filters " << a->filterEffectCount() << " and " << b->filterEffectCount() << "; ";
        if (a->videoEffectCount() != b->videoEffectCount())
            out << "video effects " << a->videoEffectCount() << " and " << b->videoEffectCount() << "; ";
        if (own->filterEffectCount() != 1) out << "own filters " << own->filterEffectCount() << "; ";
        if (own->videoEffectCount() != 1) out << "own video effects " << own->videoEffectCount() << "; ";
        if (own->animationEffectCount() != 1) out << "own animations " << own->animationEffectCount() << "; ";
        if (sticker->trackAnimationEffectCount() != 1)
            out << "sticker animations " << sticker->trackAnimationEffectCount() << "; ";
        if (text->textAnimationCount() != 1) out << "text animations " << text->textAnimationCount() << "; ";
        auto* ownMedia = dynamic_cast<KYEdit::KYZUMediaTrack*>(own);
        const int type = mWatched.ownMask ? mWatched.ownMask->maskType() : -1;
        const int outline = ownMedia ? maskOutlineOf(ownMedia->maskShape()) : -1;
        if (type < 1 || type > 4 || outline != kMaskOutlines[type])
            out << "a mask of type " << type << " drawn as outline " << outline << "; ";
        return out.str();
    }

    const Watched mWatched;
    std::atomic<int> mFrames{0};
    std::mutex mMutex;
    std::vector<std::string> mTears;
    std::string mFirst;
};

class ClipEffectsThreads : public kytest::ProjectModelFixture {
protected:
    template <class Model>
    Model& clipOn(int kind, const QString& path, int startFrame, int frames) {
        return *dynamic_cast<Model*>(dropClip(*addRow(kind), path, startFrame, frames)->itemModel());
    }

    // Playing again from the start once the project has played to its end.
    void keepPlaying(GLVideoPlayer& preview) {
        if (preview.isPlaying()) return;
        preview.seek(0, true);
        ASSERT_TRUE(kytest::playOn(preview));
    }
};

}  // namespace

TEST_F(ClipEffectsThreads, EffectsAnimationsAndMasksChangeWholeWhileThePreviewPlays) {
    model().setEditSize(QSize(320, 180));
    GLVideoPlayer& preview = player(true);
    kytest::ClipPackages packages;
    const QString filters[] = {packages.filter(), packages.filter()};
    const QString effects[] = {packages.videoEffect(), packages.videoEffect()};
    const QString animations[] = {packages.animation(), packages.animation()};
    const QString trackAnimations[] = {packages.trackAnimation(), packages.trackAnimation()};
    const QString textAnimations[] = {packages.textAnimation(), packages.textAnimation()};

    TrackControllerObject* mediaRow = addRow(TrackContentMedia);
    auto& a = *dynamic_cast<AssetTrackItemModel*>(
        dropClip(*mediaRow, fixture("clip_video_10s.mp4"), 0, 125)->itemModel());
    auto& b = *dynamic_cast<AssetTrackItemModel*>(
        dropClip(*mediaRow, fixture("clip_video_10s.mp4"), 125, 125)->itemModel());
    a.setDurationFrames(125);
    b.setStartFrame(125);
    b.setDurationFrames(125);
    auto& own = clipOn<AssetTrackItemModel>(TrackContentMedia, fixture("clip_video_10s.mp4"), 250, 125);
    own.setStartFrame(250);
    own.setDurationFrames(125);
    auto& sticker = clipOn<StickerTrackItemModel>(TrackContentSticker, packages.sticker(), 0, 250);
    auto& text = clipOn<TextTrackItemModel>(TrackContentText, QString(), 0, 250);
    auto& filterClip = clipOn<FilterTrackItemModel>(TrackContentFilter, filters[0], 0, 250);
    auto& effectClip = clipOn<EffectTrackItemModel>(TrackContentEffect, effects[0], 0, 250);
    own.setFilter(filters[0]);
    own.setVideoEffect(effects[0]);
    own.setEntranceAnimation(animations[0]);
    sticker.setEntranceAnimation(trackAnimations[0]);
    text.setEntranceAnimation(textAnimations[0]);

    own.maskModel()->setMaskType(1);
    FrameWatcher watcher({a.trackUuid().toStdString(), b.trackUuid().toStdString(),
                          own.trackUuid().toStdString(), sticker.trackUuid().toStdString(),
                          text.trackUuid().toStdString(), own.maskModel()});
    preview.setFrameHandler(&watcher);
    ASSERT_TRUE(kytest::playOn(preview));
    // As many rounds as it takes the preview to draw enough frames.
    for (int round = 0; round < kRounds || watcher.frames() < kFrames; ++round) {
        const int other = (round + 1) % 2;
        filterClip.setEnabled(round % 2 == 1);
        effectClip.setPath(effects[other]);
        // A filter clip dropped over both and deleted again.
        std::make_unique<FilterTrackItemModel>(filters[other], 25, 200).reset();
        own.setFilter(filters[other]);
        own.setVideoEffect(effects[other]);
        own.setEntranceAnimation(animations[other]);
        own.maskModel()->setMaskType(1 + round % 4);
        own.maskModel()->setRotation(round * 10.0f);
        sticker.setEntranceAnimation(trackAnimations[other]);
        text.setEntranceAnimation(textAnimations[other]);
        QCoreApplication::processEvents();
        keepPlaying(preview);
    }
    preview.pause();
    kytest::drainRenderThread(preview);
    preview.setFrameHandler(&model());
    kytest::drainRenderThread(preview);
    EXPECT_GE(watcher.frames(), kFrames);
    EXPECT_EQ(watcher.tears(), 0u) << "of " << watcher.frames()
                                   << " frames; the first: " << watcher.firstTear();
}
