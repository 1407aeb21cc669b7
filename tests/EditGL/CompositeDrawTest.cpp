// Frames of a composite: stacking of groups and tracks, transitions between
// neighbouring media clips (a transition whose template is solid green),
// their arrangement, and deletions that take effect at the next draw.
#include <gtest/gtest.h>

#include <string>

#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Media/AVSource.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/MotionPackages.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::EditTestProject;
using kytest::kBlue;
using kytest::kGreen;
using kytest::kRed;

namespace {

// Draws small projects of solid-colour clips and reads the centre pixel to tell which clip,
// transition or child composite ended up on top. SetUp writes a green transition package to a
// temporary folder, and the tests put it between red and blue clips, so green in the middle means
// that the transition was drawn. Changes to tracks and groups show in the pixels only after the
// next drawAt. Some tests also look into the render manager's pool of sources, to see what a frame
// keeps and when a deleted track's source goes.
class CompositeDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        kytest::TransitionPackage green;
        green.width = 64;
        green.height = 36;
        green.solid = "#00FF00";
        mTransition = KYZUResource(KYZUResourceTypeTransition, kytest::writePackage(mDir, "t", green));
        ASSERT_TRUE(mTransition.isValid());
    }

    // Recognises transition sources by their key alone, so it depends on those keys starting with
    // "transition_".
    size_t transitionSources(EditTestProject& project) {
        size_t count = 0;
        for (const auto& entry : project.manager().internal()->renderManager()->sources()) {
            // rfind from position 0 can match only at the very start, which makes this a prefix
            // test.
            if (entry.first.rfind("transition_", 0) == 0) ++count;
        }
        return count;
    }

    // Declared before mTransition and so destroyed after it: the folder object outlives the
    // resource that was made from its package.
    kytest::TempDir mDir;
    KYZUResource mTransition;
};

}  // namespace

TEST_F(CompositeDraw, LaterTracksAndGroupsLieOnTop) {
    EditTestProject project(64, 36);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* red = project.fullFrame(group, kRed);
    KYZUMediaTrack* blue = project.fullFrame(group, kBlue);
    project.drawAt(1.0);
    EXPECT_TRUE(kytest::near(project.centre(), kBlue));

    blue->setEnabled(false);
    project.drawAt(1.0);
    EXPECT_TRUE(kytest::near(project.centre(), kRed));

    blue->setEnabled(true);
    blue->setOpacity(0.5f);
    project.drawAt(1.0);
    // Half of blue over red: 255 * 0.5 = 127.5 in both channels, well within the 2 that near()
    // allows around 128.
    EXPECT_TRUE(kytest::near(project.centre(), kytest::Rgba{128, 0, 128, 255}));

    // A group added above covers both; moved to the bottom it is covered.
    KYZUTrackGroup* above = project.manager().addGroupAtIndex(-1);
    project.fullFrame(above, kGreen);
    project.drawAt(1.0);
    EXPECT_TRUE(kytest::near(project.centre(), kGreen));
    project.manager().moveGroupTo(above->uuid(), 0);
    // Full opacity again, or the centre would still be a mix of blue and red and not plain blue.
    blue->setOpacity(1.0f);
    project.drawAt(1.0);
    EXPECT_TRUE(kytest::near(project.centre(), kBlue));
    EXPECT_TRUE(red->isEnabled());
}

TEST_F(CompositeDraw, ATransitionDrawsFromTheStartOfItsWindow) {
    EditTestProject project(64, 36);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* red = project.fullFrame(group, kRed, 3.0);
    KYZUMediaTrack* blue = project.fullFrame(group, kBlue, 3.0);
    // Starts as a failure, so reading KYZU_ERROR_NONE afterwards proves that the call wrote it.
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    ASSERT_TRUE(red->setTransition(mTransition, 1.0, &error));
    EXPECT_EQ(error, KYZU_ERROR_NONE);
    EXPECT_TRUE(red->hasTransition());
    EXPECT_DOUBLE_EQ(red->transitionDuration(), 1.0);
    ASSERT_NE(red->transitionResource(), nullptr);
    // Red lasts 3 s and the transition 1 s, so blue lands at 3 - 1 = 2 and the window runs from 2
    // to 3. The draws below sample before it, at its first instant, in its middle and after it.
    group->arrangeTracks(true);
    ASSERT_DOUBLE_EQ(blue->startTime(), 2.0);

    project.drawAt(1.0);
    EXPECT_TRUE(kytest::near(project.centre(), kRed));
    project.drawAt(2.0);
    EXPECT_TRUE(kytest::near(project.centre(), kGreen));
    project.drawAt(2.5);
    EXPECT_TRUE(kytest::near(project.centre(), kGreen));
    project.drawAt(3.5);
    EXPECT_TRUE(kytest::near(project.centre(), kBlue));

    // The window now starts 2e-6 s after the frame: both clips, plainly.
    red->setStartTime(2e-6);
    blue->setStartTime(2.0);
    project.drawAt(2.0);
    // Both clips cover this frame, and blue wins because it was added later.
    EXPECT_TRUE(kytest::near(project.centre(), kBlue));
    red->setStartTime(0.0);
    project.drawAt(2.0);
    EXPECT_TRUE(kytest::near(project.centre(), kGreen));

    red->removeTransition();
    EXPECT_FALSE(red->hasTransition());
    EXPECT_DOUBLE_EQ(red->transitionDuration(), 0.0);
    EXPECT_EQ(red->transitionResource(), nullptr);
    // The clips are not arranged again, so they still overlap at 2.5, where the transition was
    // green before; now the upper clip shows.
    project.drawAt(2.5);
    EXPECT_TRUE(kytest::near(project.centre(), kBlue));
}

TEST_F(CompositeDraw, OnlyTheFirstTransitionOfAFrameKeepsItsSource) {
    EditTestProject project(64, 36);
    for (int g = 0; g < 2; ++g) {
        // Both groups get the same timing, so two transitions are due in every frame between 2 and
        // 3 s.
        KYZUTrackGroup* group = project.manager().addGroupAtIndex(-1);
        KYZUMediaTrack* first = project.fullFrame(group, kRed, 3.0);
        project.fullFrame(group, kBlue, 3.0);
        ASSERT_TRUE(first->setTransition(mTransition, 1.0, nullptr));
        group->arrangeTracks(true);
    }
    project.drawAt(2.5);
    EXPECT_TRUE(kytest::near(project.centre(), kGreen));
    EXPECT_EQ(transitionSources(project), 1u);
    auto* root = project.manager().internal()->renderManager();
    // Taken after a first draw, so the pool already holds what such a frame needs and any later
    // growth would be a leak from frame to frame.
    const size_t pooled = root->sources().size();
    kytest::GLCallCounter counter;
    // The last frame is at 2.0 + 49 * 0.02 = 2.98, still inside the window that ends at 3.
    for (int frame = 0; frame < 50; ++frame) project.drawAt(2.0 + frame * 0.02);
    // The second transition of each frame trades one texture for a fresh
    // one: the textures stay as many as they were.
    EXPECT_GE(counter.created(kytest::GLCallCounter::Texture), 50u);
    EXPECT_LE(counter.live(kytest::GLCallCounter::Texture), 1u);
    EXPECT_EQ(root->sources().size(), pooled);
    EXPECT_EQ(transitionSources(project), 1u);
}

TEST_F(CompositeDraw, ArrangingOverlapsClipsByTheirTransition) {
    EditTestProject project(64, 36);
    struct Case {
        double transition;
        double secondStart;
    };
    // The first clip lasts 3 s. A transition of 1 s puts the second at 3 - 1 = 2; one of 5 s would
    // give -2, and the start is held at 0 instead.
    for (const Case& c : {Case{1.0, 2.0}, Case{5.0, 0.0}}) {
        KYZUTrackGroup* group = project.manager().addGroupAtIndex(-1);
        KYZUMediaTrack* first = project.fullFrame(group, kRed, 3.0);
        KYZUMediaTrack* second = project.fullFrame(group, kBlue, 4.0);
        ASSERT_TRUE(first->setTransition(mTransition, c.transition, nullptr));
        // Moved far away first, so the expected start can come only from arrangeTracks.
        second->setStartTime(9.0);
        group->arrangeTracks(true);
        EXPECT_DOUBLE_EQ(first->startTime(), 0.0) << c.transition;
        EXPECT_DOUBLE_EQ(second->startTime(), c.secondStart) << c.transition;
    }
}

TEST_F(CompositeDraw, ADeletedTrackLeavesAtOnceAndIsFreedAtTheNextDraw) {
    EditTestProject project(64, 36);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* red = project.fullFrame(group, kRed);
    project.fullFrame(group, kBlue);
    project.drawAt(0.5);
    const std::string id = red->uuid();
    // The id and the key are copied out before the deletion, because red must not be used after
    // it.
    const std::string source = dynamic_cast<KYMediaTrackImpl*>(red)->mainSource()->key();
    auto* root = project.manager().internal()->renderManager();

    project.manager().deleteTrack(id);
    EXPECT_EQ(project.manager().track(id), nullptr);
    EXPECT_EQ(project.manager().tracks().count(id), 0u);
    EXPECT_EQ(group->tracks().size(), 1u);
    // The track has already left every lookup, but its source stays in the pool until a draw
    // clears it.
    EXPECT_NE(root->findSource(source), nullptr);
    project.drawAt(0.5);
    EXPECT_EQ(root->findSource(source), nullptr);
    EXPECT_TRUE(kytest::near(project.centre(), kBlue));
}

TEST_F(CompositeDraw, AChildCompositeDrawsInsideTheTrackThatShowsIt) {
    EditTestProject project(64, 36);
    KYZUComposite* child = project.manager().createComposite(64, 36, 100, nullptr);
    KYZUTrackGroup* inner = child->addGroupAtIndex(0);
    KYZUMediaTrack* innerTrack = child->createMediaTrack(project.solid(64, 36, kGreen), 3.0, nullptr);
    ASSERT_NE(innerTrack, nullptr);
    inner->addTrackById(innerTrack->uuid(), 0.0);
    KYZUMediaTrack* showing = project.manager().createMediaTrack(KYZUResource(child), nullptr);
    ASSERT_NE(showing, nullptr);
    // 100 frames at 25 per second make 4 s: the track takes the child's own length, not that of
    // the 3 s clip inside.
    EXPECT_NEAR(showing->duration(), 4.0, 1e-6);
    project.manager().addGroupAtIndex(0)->addTrackById(showing->uuid(), 0.0);
    project.drawAt(1.0);
    EXPECT_TRUE(kytest::near(project.centre(), kGreen));

    // The child is heard where the track shows it, at the track's speed.
    auto* childImpl = dynamic_cast<KYCompositeImpl*>(child);
    showing->setOffset(1.0);
    showing->setStartTime(2.0);
    showing->setSpeed(2.0);
    // Read straight after the setters, with no draw between, so the placement has to follow the
    // track at once.
    EXPECT_DOUBLE_EQ(childImpl->placement().origin, showing->sourceStart());
    EXPECT_DOUBLE_EQ(childImpl->placement().begin, 2.0);
    EXPECT_DOUBLE_EQ(childImpl->placement().end, 2.0 + showing->duration());
    EXPECT_FLOAT_EQ(childImpl->placement().speed, 2.0f);
    showing->setSpeed(1.0);
    showing->setOffset(0.0);
    // Back to the start, or the track would not be showing at 1 s and the black frame expected at
    // the end would prove nothing.
    showing->setStartTime(0.0);

    // A copy of the child holds copies of its tracks, in the same groups.
    {
        KYCompositeImpl copy(project.manager().internal(), *childImpl);
        ASSERT_EQ(copy.tracks().size(), 1u);
        ASSERT_EQ(copy.groups().size(), 1u);
        // The size check above makes begin() valid and this the only track.
        KYZUTrack* copied = copy.tracks().begin()->second;
        EXPECT_NE(copied->uuid(), innerTrack->uuid());
        // The copied track has to name the copy as its owner, not the child it was copied from.
        EXPECT_EQ(copied->composite(), &copy);
        EXPECT_EQ(copy.groups()[0]->tracks().size(), 1u);
        EXPECT_DOUBLE_EQ(copied->duration(), 3.0);
    }

    project.manager().deleteComposite(child->uuid());
    project.drawAt(1.0);
    // One frame later at 25 frames per second (0.04 s). The target was created as 9, 9, 9, too far
    // from black for near(), so an untouched texture would fail here.
    project.drawAt(1.04);
    EXPECT_TRUE(kytest::near(project.centre(), kytest::kBlack));
}
