/*
 * Exercises the groups of a composite and the tracks in them through a fake composite whose tracks
 * need no media. The fixture builds an edit manager with audio off and hangs one composite on its
 * internal part; each test then adds groups by index, makes tracks with addFake and puts them into
 * a group by pointer or by id. The composite holds the tracks, while a group only lists them in
 * order and gives them their group id and start time. Changes are therefore checked from both
 * sides: the group's list, and what the track or the composite reports.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/KYTrackGroupImpl.h"
#include "Render/Edit/tracks/KYCompositePlacement.h"
#include "tests/support/FakeEditTrack.h"
#include "tests/support/LogCapture.h"

using namespace KYEdit;
using kytest::FakeEditTrack;
using kytest::FakeTrackComposite;

namespace {

class EditComposite : public ::testing::Test {
protected:
    EditComposite() : mManager(makeOptions(), false, 0, -1) {
        // 250 frames at the 25 fps of makeOptions make a composite of 10 seconds.
        mComposite = std::make_unique<FakeTrackComposite>(mManager.internal(), 250);
    }
    // The composite was built on the manager's internal part, so it has to go while the manager is
    // still alive.
    ~EditComposite() override { mComposite.reset(); }

    static KYZUOptions makeOptions() {
        KYZUOptions options(64, 36, 25);
        options.setEnableAudio(false);
        return options;
    }

    std::vector<std::string> groupIds() {
        std::vector<std::string> ids;
        for (KYZUTrackGroup* group : mComposite->groups()) ids.push_back(group->uuid());
        return ids;
    }

    static std::vector<std::string> trackIds(KYZUTrackGroup* group) {
        std::vector<std::string> ids;
        for (KYZUTrack* track : group->tracks()) ids.push_back(track->uuid());
        return ids;
    }

    // Declared ahead of mComposite, because the constructor body needs a finished manager to build
    // the composite and members are destroyed in reverse order.
    KYZUEditManager mManager;
    std::unique_ptr<FakeTrackComposite> mComposite;
};

}  // namespace

TEST_F(EditComposite, GroupsAreAddedAndMovedByIndex) {
    EXPECT_DOUBLE_EQ(mComposite->contentMaxTime(false), 0.0);
    KYZUTrackGroup* a = mComposite->addGroupAtIndex(0);
    KYZUTrackGroup* b = mComposite->addGroupAtIndex(1);
    // An index of -1 appends, and so does one past the end: 7 comes when there are only four
    // groups. Index 0 pushes the others up, which gives bottom, a, b, appended, far.
    KYZUTrackGroup* appended = mComposite->addGroupAtIndex(-1);
    KYZUTrackGroup* bottom = mComposite->addGroupAtIndex(0);
    KYZUTrackGroup* far = mComposite->addGroupAtIndex(7);
    EXPECT_EQ(groupIds(), (std::vector<std::string>{bottom->uuid(), a->uuid(), b->uuid(), appended->uuid(),
                                                    far->uuid()}));
    EXPECT_EQ(mComposite->groupAtIndex(1), a);
    // Lookups don't clamp as insertion does. With five groups the last valid index is 4, so 5 and
    // -1 both give null.
    EXPECT_EQ(mComposite->groupAtIndex(5), nullptr);
    EXPECT_EQ(mComposite->groupAtIndex(-1), nullptr);
    EXPECT_EQ(mComposite->group(b->uuid()), b);
    EXPECT_EQ(mComposite->group("absent"), nullptr);

    // Moving clamps at both ends, so -1 means the front here, although it means the end in
    // addGroupAtIndex. 99 becomes the last index, 4.
    mComposite->moveGroupTo(far->uuid(), -1);
    EXPECT_EQ(mComposite->groupAtIndex(0), far);
    mComposite->moveGroupTo(far->uuid(), 99);
    EXPECT_EQ(mComposite->groupAtIndex(4), far);
    // The index is the place the group has after the move: a goes from 1 to 2 and b drops to 1.
    mComposite->moveGroupTo(a->uuid(), 2);
    EXPECT_EQ(groupIds(), (std::vector<std::string>{bottom->uuid(), b->uuid(), a->uuid(), appended->uuid(),
                                                    far->uuid()}));
    const auto before = groupIds();
    mComposite->moveGroupTo("absent", 0);
    EXPECT_EQ(groupIds(), before);

    FakeEditTrack* track = mComposite->addFake(KYZUTrackTypeMedia, 1.0, 0.0, 2.0);
    // The time given to addTrack replaces the track's own start of 1.0, so the content ends at 4.0
    // + 2.0 = 6.0.
    ASSERT_TRUE(b->addTrack(track, 4.0));
    EXPECT_DOUBLE_EQ(mComposite->contentMaxTime(false), 6.0);
    // Deleting a group doesn't delete its tracks. They stay in the composite with an empty group
    // id and can be added to another group.
    mComposite->deleteGroup(b->uuid());
    EXPECT_EQ(mComposite->groups().size(), 4u);
    EXPECT_EQ(mComposite->track(track->uuid()), track);
    EXPECT_TRUE(track->groupId().empty());
}

TEST_F(EditComposite, APlacementWithinTheToleranceIsUnchanged) {
    KYCompositePlacement placement;
    placement.origin = 2.0;
    placement.end = 10.0;
    mComposite->setPlacement(placement);
    KYCompositePlacement near = placement;
    near.origin += 1e-7;
    // A placement that compares equal to the stored one is not taken over. The check below would
    // fail on 2.0000001, since EXPECT_DOUBLE_EQ allows only a few units in the last place.
    mComposite->setPlacement(near);
    EXPECT_DOUBLE_EQ(mComposite->placement().origin, 2.0);
    EXPECT_TRUE(near == placement);
    // The origin is now about 1.01e-5 away from 2.0, which is beyond the tolerance.
    near.origin += 1e-5;
    EXPECT_FALSE(near == placement);
    near = placement;
    near.enabled = false;
    EXPECT_FALSE(near == placement);
    near = placement;
    near.speed = 1.5f;
    mComposite->setPlacement(near);
    EXPECT_FLOAT_EQ(mComposite->placement().speed, 1.5f);
    // The default placement ends at the largest double, and the duration
    // moves the end of a composite's own placement.
    EXPECT_TRUE(KYCompositePlacement() == KYCompositePlacement());
    // 50 frames at 25 fps are 2 seconds. The end becomes that duration itself, replacing 10.0, and
    // the origin of 2.0 is not added to it.
    mComposite->setDurationInFrame(50);
    EXPECT_DOUBLE_EQ(mComposite->placement().end, 2.0);
}

TEST_F(EditComposite, TheAudioKindIsNeverHit) {
    FakeEditTrack* track = mComposite->addFake(KYZUTrackTypeAudio, 0.0, 0.0, 5.0);
    mComposite->addGroupAtIndex(0)->addTrack(track, 0.0);
    EXPECT_EQ(mComposite->hitTest(1, 1, KYZUTrackTypeAudio), nullptr);
    EXPECT_TRUE(mComposite->hitTestEx(1, 1, KYZUTrackTypeAudio).empty());
    // Without a type the search isn't limited to audio, yet the only track at this point is still
    // passed over.
    EXPECT_EQ(mComposite->hitTest(1, 1), nullptr);
}

TEST_F(EditComposite, DeletingATrackTakesItOutAtOnceAndFreesItAtTheNextDraw) {
    // The fakes keep a pointer to this local, so both must be freed before the test body ends; the
    // fixture's composite outlives it.
    int deletions = 0;
    KYZUTrackGroup* group = mComposite->addGroupAtIndex(0);
    FakeEditTrack* visual = mComposite->addFake(KYZUTrackTypeMedia, 0.0, 0.0, 2.0, &deletions);
    FakeEditTrack* audio = mComposite->addFake(KYZUTrackTypeAudio, 0.0, 0.0, 2.0, &deletions);
    group->addTrack(visual, 0.0);
    group->addTrack(audio, 2.0);
    const std::string visualId = visual->uuid();
    mComposite->deleteTrack(visualId);
    mComposite->deleteTrack("absent");
    EXPECT_EQ(mComposite->track(visualId), nullptr);
    EXPECT_EQ(group->track(visualId), nullptr);
    // The visual track can no longer be found in the composite or the group, but the object itself
    // lives on until the pending tasks run.
    EXPECT_EQ(deletions, 0);
    // An audio track is freed within the call, unlike a visual one, so the count rises without any
    // pending task.
    mComposite->deleteTrack(audio->uuid());
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(group->tracks().empty());
    // Runs the queued deletion by hand in place of a draw.
    mManager.internal()->runPendingTasks();
    EXPECT_EQ(deletions, 2);
}

TEST_F(EditComposite, TracksMoveWithinTheirGroup) {
    KYZUTrackGroup* group = mComposite->addGroupAtIndex(0);
    std::vector<FakeEditTrack*> fakes;
    for (int i = 0; i < 3; ++i) {
        fakes.push_back(mComposite->addFake(KYZUTrackTypeMedia, 0.0, 0.0, 1.0));
        ASSERT_TRUE(group->addTrack(fakes.back(), i));
        EXPECT_EQ(fakes.back()->groupId(), group->uuid());
    }
    const std::string a = fakes[0]->uuid(), b = fakes[1]->uuid(), c = fakes[2]->uuid();
    EXPECT_TRUE(group->moveTrackTo(c, 0));
    EXPECT_EQ(trackIds(group), (std::vector<std::string>{c, a, b}));
    // For tracks -1 means the last place, in contrast to moveGroupTo, where it means the first. An
    // index past the end, such as 1000, also gives the last place.
    EXPECT_TRUE(group->moveTrackTo(c, -1));
    EXPECT_EQ(trackIds(group), (std::vector<std::string>{a, b, c}));
    EXPECT_TRUE(group->moveTrackTo(a, 1000));
    EXPECT_EQ(trackIds(group), (std::vector<std::string>{b, c, a}));
    // Taking a out leaves b, c; putting it back at 1 gives b, a, c.
    EXPECT_TRUE(group->moveTrackTo(a, 1));
    EXPECT_EQ(trackIds(group), (std::vector<std::string>{b, a, c}));
    EXPECT_FALSE(group->moveTrackTo("absent", 0));

    // Neighbours follow the list order b, a, c and not the start times. The tracks were added at a
    // = 0, b = 1 and c = 2, so by time the one after b would be c.
    EXPECT_EQ(group->nextTrack(b), fakes[0]);
    EXPECT_EQ(group->nextTrack(c), nullptr);
    EXPECT_EQ(group->previousTrack(b), nullptr);
    EXPECT_EQ(group->previousTrack(c), fakes[0]);
    EXPECT_EQ(group->nextTrack("absent"), nullptr);
    EXPECT_EQ(group->track(c), fakes[2]);
}

TEST_F(EditComposite, ATrackBelongsToOneGroupOfItsOwnComposite) {
    KYZUTrackGroup* first = mComposite->addGroupAtIndex(0);
    KYZUTrackGroup* second = mComposite->addGroupAtIndex(1);
    FakeEditTrack* track = mComposite->addFake(KYZUTrackTypeMedia, 0.0, 1.0, 3.0);
    ASSERT_TRUE(first->addTrack(track, 2.0));
    EXPECT_DOUBLE_EQ(track->startTime(), 2.0);
    EXPECT_DOUBLE_EQ(track->offset(), 1.0);
    // Adding a track to the group it is already in succeeds and only changes its start; it isn't
    // listed twice.
    ASSERT_TRUE(first->addTrack(track, 5.0));
    EXPECT_EQ(first->tracks().size(), 1u);
    EXPECT_DOUBLE_EQ(track->startTime(), 5.0);
    // Joining another group takes the track out of the first, so the caller needn't remove it
    // beforehand.
    ASSERT_TRUE(second->addTrackById(track->uuid(), 1.0));
    EXPECT_TRUE(first->tracks().empty());
    EXPECT_EQ(track->groupId(), second->uuid());
    EXPECT_FALSE(second->addTrackById("absent", 0.0));

    // This second composite shares the manager but has its own tracks. A group refuses a track
    // that its own composite doesn't hold, logs the reason and leaves both sides unchanged.
    FakeTrackComposite other(mManager.internal(), 10);
    auto* foreign = new FakeEditTrack(&other, KYZUTrackTypeMedia);
    other.adopt(foreign);
    kytest::LogCapture log;
    EXPECT_FALSE(first->addTrack(foreign, 0.0));
    EXPECT_TRUE(log.contains("This track is not found in the composition where this group is located"));
    EXPECT_TRUE(first->tracks().empty());
    EXPECT_TRUE(foreign->groupId().empty());

    EXPECT_TRUE(second->removeTrack(track->uuid()));
    EXPECT_FALSE(second->removeTrack(track->uuid()));
    EXPECT_TRUE(track->groupId().empty());
    // Added again so that removeAllTracks has a track whose group id it must clear.
    second->addTrack(track, 0.0);
    second->removeAllTracks();
    EXPECT_TRUE(track->groupId().empty());
    EXPECT_DOUBLE_EQ(second->contentMaxTime(true), 0.0);
}

TEST_F(EditComposite, SplittingCutsATrackInTwoSideBySide) {
    KYZUTrackGroup* group = mComposite->addGroupAtIndex(0);
    FakeEditTrack* before = mComposite->addFake(KYZUTrackTypeMedia, 0.0, 0.0, 10.0);
    FakeEditTrack* track = mComposite->addFake(KYZUTrackTypeMedia, 10.0, 1.0, 5.0);
    FakeEditTrack* after = mComposite->addFake(KYZUTrackTypeMedia, 15.0, 0.0, 1.0);
    for (FakeEditTrack* t : {before, track, after}) group->addTrack(t, t->startTime());

    // The split time counts from the start of the track and must lie strictly between 0 and its
    // duration of 5. Both bounds are refused, as a cut there would leave an empty part, and a
    // refused split adds no track.
    for (double at : {0.0, -1.0, 5.0, 6.0}) EXPECT_EQ(group->splitTrack(track->uuid(), at), nullptr) << at;
    EXPECT_EQ(group->splitTrack("absent", 1.0), nullptr);
    EXPECT_EQ(mComposite->tracks().size(), 3u);

    // Cutting at 2.0 leaves the original at 10 to 12. The clone starts at 10 + 2 = 12, reads from
    // offset 1 + 2 = 3 and lasts 5 - 2 = 3, so it ends at 15, just where the next track begins.
    KYZUTrack* clone = group->splitTrack(track->uuid(), 2.0);
    ASSERT_NE(clone, nullptr);
    EXPECT_DOUBLE_EQ(track->duration(), 2.0);
    EXPECT_DOUBLE_EQ(track->startTime(), 10.0);
    EXPECT_DOUBLE_EQ(clone->startTime(), 12.0);
    EXPECT_DOUBLE_EQ(clone->offset(), 3.0);
    EXPECT_DOUBLE_EQ(clone->duration(), 3.0);
    EXPECT_NE(clone->uuid(), track->uuid());
    EXPECT_EQ(clone->groupId(), group->uuid());
    EXPECT_EQ(mComposite->track(clone->uuid()), clone);
    EXPECT_EQ(trackIds(group),
              (std::vector<std::string>{before->uuid(), track->uuid(), clone->uuid(), after->uuid()}));
}

TEST_F(EditComposite, ArrangingLaysTheTracksEndToEndInTheirTimeOrder) {
    KYZUTrackGroup* group = mComposite->addGroupAtIndex(0);
    FakeEditTrack* late = mComposite->addFake(KYZUTrackTypeMedia, 9.0, 0.0, 4.0);
    FakeEditTrack* early = mComposite->addFake(KYZUTrackTypeMedia, 5.0, 0.0, 3.0);
    FakeEditTrack* sound = mComposite->addFake(KYZUTrackTypeAudio, 7.0, 0.0, 1.0);
    for (FakeEditTrack* t : {late, early, sound}) group->addTrack(t, t->startTime());
    group->arrangeTracks(false);
    EXPECT_DOUBLE_EQ(early->startTime(), 0.0);
    EXPECT_DOUBLE_EQ(late->startTime(), 3.0);
    // Audio is not laid end to end and keeps its time, but it does take part in the sorting. The
    // list follows the old starts 5, 7, 9, so sound stands before late although late now starts at
    // 3.
    EXPECT_DOUBLE_EQ(sound->startTime(), 7.0);
    EXPECT_EQ(trackIds(group), (std::vector<std::string>{early->uuid(), sound->uuid(), late->uuid()}));
    // Clips without a transition arrange the same with transitions on.
    group->arrangeTracks(true);
    EXPECT_DOUBLE_EQ(late->startTime(), 3.0);
}

TEST_F(EditComposite, GroupJsonListsTheIdAndTheTracksInOrder) {
    auto* group = dynamic_cast<KYTrackGroupImpl*>(mComposite->addGroupAtIndex(0));
    ASSERT_NE(group, nullptr);
    FakeEditTrack* a = mComposite->addFake(KYZUTrackTypeMedia, 0.0, 0.0, 1.0);
    FakeEditTrack* b = mComposite->addFake(KYZUTrackTypeMedia, 1.0, 0.0, 1.0);
    // b is added first although it starts later, so the output shows that the list order counts
    // and not the time.
    group->addTrack(b, 1.0);
    group->addTrack(a, 0.0);
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    group->toJson(writer);
    EXPECT_EQ(std::string(buffer.GetString()), R"({"id":")" + group->uuid() + R"(","tracks":[")" + b->uuid() +
                                                   R"(",")" + a->uuid() + R"("]})");

    // Read into a group of a composite that has only the first track.
    FakeTrackComposite other(mManager.internal(), 10);
    FakeEditTrack* only = other.addFake(KYZUTrackTypeMedia, 4.0, 0.0, 1.0);
    // The reader has to skip a number and an unknown id among the tracks, ignore an unknown key,
    // and cope with the id coming after the tracks.
    const std::string json = R"({"tracks":[")" + only->uuid() + R"(",7,"absent"],"id":"g-1","extra":1})";
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, json));
    auto* read = dynamic_cast<KYTrackGroupImpl*>(other.addGroupAtIndex(0));
    read->fromJson(document);
    EXPECT_EQ(read->uuid(), "g-1");
    ASSERT_EQ(read->tracks().size(), 1u);
    EXPECT_EQ(read->tracks().front(), only);
    // Reading keeps the start the track already had, since the group's JSON holds no times.
    EXPECT_DOUBLE_EQ(only->startTime(), 4.0);
    // The track took the id the group had when it was added.
    EXPECT_FALSE(only->groupId().empty());
}
