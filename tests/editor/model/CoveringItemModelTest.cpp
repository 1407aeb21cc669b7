/*
 * Lays effect and filter clips over video clips and checks, on the engine's media tracks, which
 * stretch of each video clip they cover. A test places clips with media() and covering(), changes
 * times or values on their models, and reads the tracks back through spans() and videoEffectsOf().
 * The player with its engine is made in SetUp, before a clip is dropped. The media clips of a test
 * share one row, and the covering clips share one row for each content type.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/EffectTrackItemModel.h"
#include "editor/model/FilterTrackItemModel.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using KYEdit::KYZUVideoEffect;

namespace {

using Span = std::pair<double, double>;

// A clip without a media track gives an empty list, so callers that take front() rely on an effect
// having been laid before.
std::vector<KYZUVideoEffect*> videoEffectsOf(AssetTrackItemModel& clip) {
    std::vector<KYZUVideoEffect*> effects;
    if (clip.mediaTrack()) clip.mediaTrack()->videoEffects(effects);
    return effects;
}

// Start and duration of each video effect of the clip's track.
std::vector<Span> spans(AssetTrackItemModel& clip) {
    // Times count from the start of the media clip, not of the project: an effect at 4 to 8 s over
    // a clip that starts at 5 s gives {0, 3}.
    std::vector<Span> found;
    for (KYZUVideoEffect* effect : videoEffectsOf(clip))
        found.emplace_back(effect->startTime(), effect->duration());
    return found;
}

}  // namespace

// Media clips of video on one media row; filter and effect clips on rows of
// their own. Seconds are frames / 25.
class CoveringItemModelTest : public kytest::ProjectModelFixture {
protected:
    void SetUp() override {
        kytest::ProjectModelFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this check the
        // player and the row would still be made.
        if (IsSkipped()) return;
        player(true);
        mMedia = addRow(TrackContentMedia);
    }

    // The clip is dropped at frame 0 with all its 250 frames, 10 s, and then cut and moved on its
    // model. The arguments therefore act through setDurationFrames and setStartFrame and not
    // through the drop.
    AssetTrackItemModel& media(int startFrame, int frames) {
        TrackControllerItem* item = dropClip(*mMedia, fixture("clip_video_10s.mp4"), 0, 250);
        auto& clip = *dynamic_cast<AssetTrackItemModel*>(item->itemModel());
        clip.setDurationFrames(frames);
        clip.setStartFrame(startFrame);
        return clip;
    }

    // The first use of a kind finds a null entry in mRows and adds the row; later calls drop onto
    // the same one. Model must be the class that a row of this kind makes, since the result of the
    // cast is dereferenced at once.
    template <class Model>
    Model& covering(int kind, const QString& package, int startFrame, int frames) {
        if (!mRows[kind]) mRows[kind] = addRow(kind);
        return *dynamic_cast<Model*>(dropClip(*mRows[kind], package, startFrame, frames)->itemModel());
    }

    EffectTrackItemModel& effect(int startFrame, int frames) {
        return covering<EffectTrackItemModel>(TrackContentEffect, mPackages.videoEffect(), startFrame,
                                              frames);
    }

    kytest::ClipPackages mPackages;
    TrackControllerObject* mMedia = nullptr;
    std::map<int, TrackControllerObject*> mRows;
};

// Frames 100 to 150 are 4 to 6 s, and the media clip starts at 0, so the span on its track is {4,
// 2}.
TEST_F(CoveringItemModelTest, AnEffectClipCoversTheOverlapOfEachMediaClip) {
    AssetTrackItemModel& clip = media(0, 250);
    EffectTrackItemModel& over = effect(100, 50);
    EXPECT_EQ(spans(clip), (std::vector<Span>{{4, 2}}));
    EXPECT_TRUE(over.isAppliedTo(clip.track()));

    struct Move {
        const char* what;
        double start, duration;
        std::vector<Span> covered;
    };
    // The media clip ends at 10 s, so an effect at 8 to 12 s is cut to {8, 2}. The last row only
    // touches the clip's start: an overlap of no length counts as not covered.
    const Move moves[] = {
        {"to 8-12 s", 8, 4, {{8, 2}}},
        {"to 12-14 s: off the clip", 12, 2, {}},
        {"to 0-10 s: the whole clip", 0, 10, {{0, 10}}},
        {"to 6-10 s", 6, 4, {{6, 4}}},
        {"ending where the clip starts", -2, 2, {}},
    };
    // Each move starts from where the one before it left the clip. Between the two setters the new
    // start is paired with the old duration, so the spans are read only after both.
    for (const Move& m : moves) {
        over.setStartTime(m.start);
        over.setDuration(m.duration);
        EXPECT_EQ(spans(clip), m.covered) << m.what;
        EXPECT_EQ(over.isAppliedTo(clip.track()), !m.covered.empty()) << m.what;
    }
}

TEST_F(CoveringItemModelTest, TheFirstCoveredClipTakesThePackageAndTheOthersCopies) {
    AssetTrackItemModel& first = media(0, 250);
    AssetTrackItemModel& second = media(250, 125);
    // The effect runs from 2 to 20 s. The first clip, 0 to 10 s, is covered from its second 2 to
    // its end, and the second, 10 to 15 s, over its whole 5 s.
    EffectTrackItemModel& over = effect(50, 450);
    EXPECT_EQ(spans(first), (std::vector<Span>{{2, 8}}));
    EXPECT_EQ(spans(second), (std::vector<Span>{{0, 5}}));
    ASSERT_NE(over.templateEffect(), nullptr);
    KYZUVideoEffect* a = videoEffectsOf(first).front();
    KYZUVideoEffect* b = videoEffectsOf(second).front();
    // Which of the two tracks holds the template is left open; it must be one of them, and the ids
    // must differ so that the effects can be told apart.
    EXPECT_TRUE(over.templateEffect()->uuid() == a->uuid() || over.templateEffect()->uuid() == b->uuid());
    EXPECT_NE(a->uuid(), b->uuid());
    EXPECT_EQ(a->extendType(), 0);
    EXPECT_EQ(b->extendType(), 0);
    // The model takes a percentage and the engine a factor, 50 becoming 0.5. Both effects are
    // checked because the value has to reach the copy as well as the template.
    over.setSpeed(50);
    EXPECT_FLOAT_EQ(a->speed(), 0.5f);
    EXPECT_FLOAT_EQ(b->speed(), 0.5f);
}

TEST_F(CoveringItemModelTest, AFilterClipSetsItsStrengthOnEveryFilterItLaid) {
    AssetTrackItemModel& first = media(0, 100);
    AssetTrackItemModel& second = media(100, 100);
    auto& filter = covering<FilterTrackItemModel>(TrackContentFilter, mPackages.filter(), 0, 200);
    filter.setIntensity(40);
    EXPECT_EQ(filter.intensity(), 40);
    // The strength is also turned from a percentage into a fraction, 40 into 0.4, and each track
    // must carry exactly one filter.
    for (AssetTrackItemModel* clip : {&first, &second}) {
        std::vector<KYEdit::KYZUFilterEffect*> filters;
        clip->mediaTrack()->filterEffects(filters);
        ASSERT_EQ(filters.size(), 1u);
        EXPECT_FLOAT_EQ(filters.front()->alpha(), 0.4f);
    }
    ASSERT_NE(filter.templateFilter(), nullptr);
}

TEST_F(CoveringItemModelTest, DisablingTakesEveryEffectOffAndEnablingLaysAFreshTemplate) {
    AssetTrackItemModel& first = media(0, 100);
    AssetTrackItemModel& second = media(100, 100);
    EffectTrackItemModel& over = effect(0, 200);
    // The id is copied out because disabling drops the template; it is compared later to show that
    // enabling made a new effect.
    const std::string before = over.templateEffect()->uuid();
    over.setEnabled(false);
    EXPECT_TRUE(spans(first).empty());
    EXPECT_TRUE(spans(second).empty());
    EXPECT_EQ(over.templateEffect(), nullptr);
    // The new start is kept although nothing is laid. On enabling, the effect runs from 5 to 13 s,
    // past the first clip's end at 4 s and over the second, which ends at 8 s.
    over.setStartTime(5);
    EXPECT_TRUE(spans(second).empty()) << "a disabled clip covers nothing";
    over.setEnabled(true);
    ASSERT_NE(over.templateEffect(), nullptr);
    EXPECT_NE(over.templateEffect()->uuid(), before);
    EXPECT_EQ(videoEffectsOf(first).size() + videoEffectsOf(second).size(), 1u) << "from 5 s only the second";
}

// The clip holding the template is uncovered: the other clip's effect
// becomes the template, so re-covering it lays no second effect.
TEST_F(CoveringItemModelTest, LosingTheTemplateLeavesEveryMediaClipOneEffect) {
    AssetTrackItemModel& first = media(0, 100);
    AssetTrackItemModel& second = media(100, 100);
    EffectTrackItemModel& over = effect(0, 200);
    // Either track may hold the template, so the holder is found by comparing ids.
    AssetTrackItemModel& holder =
        over.templateEffect()->uuid() == videoEffectsOf(first).front()->uuid() ? first : second;
    AssetTrackItemModel& other = &holder == &first ? second : first;
    over.removeFrom(&holder);
    EXPECT_TRUE(spans(holder).empty());
    over.updateClip(&other);
    EXPECT_EQ(videoEffectsOf(other).size(), 1u);
    // The duration is in seconds, so the effect now reaches far beyond both clips. The holder is
    // covered again, while the other clip must keep its single effect.
    over.setDuration(300);
    EXPECT_EQ(videoEffectsOf(other).size(), 1u);
    EXPECT_EQ(videoEffectsOf(holder).size(), 1u);
    over.removeFromAll();
    EXPECT_TRUE(spans(first).empty());
    EXPECT_TRUE(spans(second).empty());
}

TEST_F(CoveringItemModelTest, AMediaClipThatMovesIsCoveredAgainAndOneThatGoesIsUncovered) {
    AssetTrackItemModel& clip = media(0, 250);
    EffectTrackItemModel& over = effect(100, 100);
    // The effect stays at 4 to 8 s while the clip now starts at 5 s; the overlap of 5 to 8 s is
    // {0, 3} in the clip's own time.
    clip.setStartTime(5);
    EXPECT_EQ(spans(clip), (std::vector<Span>{{0, 3}}));
    // The id is taken while the clip still exists, because the lookup after the deletion needs it.
    const std::string track = clip.trackUuid().toStdString();
    mMedia->deleteItem(mMedia->items().begin()->first);
    EXPECT_EQ(model().editManager()->track(track), nullptr);
    over.setStartTime(0);  // finds no track, touches nothing
    EXPECT_EQ(over.templateEffect(), nullptr);
}

TEST_F(CoveringItemModelTest, ACopiedClipCoversNothingUntilItChanges) {
    AssetTrackItemModel& clip = media(0, 250);
    EffectTrackItemModel& over = effect(0, 100);
    // The copy takes over the settings but not the laid effects. Its first time change lays an
    // effect of its own beside the original's, which makes two on the track.
    EffectTrackItemModel copy(over);
    EXPECT_EQ(videoEffectsOf(clip).size(), 1u);
    EXPECT_FALSE(copy.isAppliedTo(clip.track()));
    copy.setStartTime(5);
    EXPECT_EQ(videoEffectsOf(clip).size(), 2u);
}

// The engine rebuilds every track at the new size under the same ids: the
// clips find the new tracks by id and leave the old ones alone.
TEST_F(CoveringItemModelTest, AfterTheProjectIsRebuiltAtAnotherSizeTheClipsReachTheNewTracks) {
    AssetTrackItemModel& clip = media(0, 250);
    EffectTrackItemModel& over = effect(100, 50);
    auto& filter = covering<FilterTrackItemModel>(TrackContentFilter, mPackages.filter(), 0, 100);
    model().setEditSize(QSize(1080, 1080));
    // The track is asked for again after the resize; a pointer kept from before would belong to
    // the old size.
    ASSERT_NE(clip.mediaTrack(), nullptr);
    over.setStartFrame(50);
    filter.setIntensity(30);
    EXPECT_EQ(spans(clip), (std::vector<Span>{{2, 2}}));
    std::vector<KYEdit::KYZUFilterEffect*> filters;
    clip.mediaTrack()->filterEffects(filters);
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_FLOAT_EQ(filters.front()->alpha(), 0.3f);
    // Removal has to find the new tracks too, or the effect and the filter would stay on them.
    filter.removeFromAll();
    over.removeFromAll();
    EXPECT_TRUE(spans(clip).empty());
    EXPECT_EQ(clip.mediaTrack()->filterEffectCount(), 0u);
}
