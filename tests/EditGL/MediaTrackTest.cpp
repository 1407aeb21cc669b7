// Media tracks: how long material lasts, rebinding, the crop and the mask,
// and the host's delegate of a sequence.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/KYZUVideoSequenceDelegate.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Edit/tracks/KYVideoSequenceDelegate.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::EditTestProject;
using kytest::fixture;

namespace {

class MediaTrack : public ::testing::Test {
protected:
    // GoogleTest does not run a test's body once SetUp has skipped, so the tests below can build a
    // project and draw without checking for a GL context themselves.
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

// Reaches the implementation behind the public track, so that a test can compare currentSource()
// with mainSource(). The cast gives null for a track of another class.
KYMediaTrackImpl* impl(KYZUMediaTrack* track) {
    return dynamic_cast<KYMediaTrackImpl*>(track);
}

// Counts what the sequence source asks; calls may come from the decoding
// threads.
class CountingDelegate : public KYZUVideoSequenceDelegate {
public:
    // Leaves the path as it came in and reports success, so the sequence opens the very files its
    // list names.
    bool preparePath(std::string& /*path*/, double /*itemTime*/) override {
        ++prepared;
        return true;
    }
    void releasePath(const std::string& /*path*/) override { ++released; }
    void finished() override { ++finishes; }

    // Atomic because decoding threads may raise these while the test thread reads or resets them.
    std::atomic<int> prepared{0};
    std::atomic<int> released{0};
    std::atomic<int> finishes{0};
};

}  // namespace

TEST_F(MediaTrack, MaterialLastsTheGivenTimeOrItsOwnLength) {
    EditTestProject project(64, 36);
    const KYZUResource still(KYZUResourceTypeMediaFile, fixture("edit_still.png"));
    const KYZUResource clip(KYZUResourceTypeMediaFile, fixture("track_ten_seconds.mp4"));
    ASSERT_TRUE(still.isValid() && clip.isValid());
    struct Case {
        const char* what;
        KYZUResource resource;
        double given;
        double lasts;
        bool image;
    };
    // A given length above zero is taken as it is; zero or a negative one falls back to the
    // material's own. That is 3 s for a still image or a texture, and the file's duration for a
    // video.
    const Case cases[] = {
        {"image for 6 s", still, 6.0, 6.0, true},
        {"image, own length", still, 0.0, 3.0, true},
        {"image, negative length", still, -2.0, 3.0, true},
        {"texture, own length", project.solid(8, 8, kytest::kRed), 0.0, 3.0, true},
        {"video, own length", clip, 0.0, clip.duration(), false},
        {"video for 4 s", clip, 4.0, 4.0, false},
    };
    for (const Case& c : cases) {
        // Starts as an error, so that finding KYZU_ERROR_NONE afterwards proves the call wrote it.
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUMediaTrack* track = project.manager().createMediaTrack(c.resource, c.given, &error);
        ASSERT_NE(track, nullptr) << c.what;
        EXPECT_EQ(error, KYZU_ERROR_NONE) << c.what;
        EXPECT_NEAR(track->duration(), c.lasts, 1e-3) << c.what;
        EXPECT_EQ(track->isImage(), c.image) << c.what;
        EXPECT_TRUE(track->isValid()) << c.what;
        EXPECT_EQ(track->audio(), nullptr) << c.what;
    }
    // The own-length case above compares the track with clip.duration() itself, so this pins that
    // value to the file's real length of about 10 s.
    EXPECT_NEAR(clip.duration(), 10.0, 0.05);
}

TEST_F(MediaTrack, RebindingRefusesOtherKindsAndShortensToShorterMaterial) {
    EditTestProject project(64, 36);
    kytest::TempDir dir;
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* track = project.fullFrame(group, kytest::kRed, 8.0);
    project.drawAt(0.5);
    ASSERT_TRUE(kytest::near(project.centre(), kytest::kRed));

    const KYZUResource filter(KYZUResourceTypeFilter,
                              kytest::packageFolder(dir, "f", kytest::packageConfig(2)));
    ASSERT_TRUE(filter.isValid());
    // The two refusals must give different codes: a valid resource of the wrong kind is a type
    // error, a default-built one is invalid. The error variable carries over between the calls, so
    // the second check also shows that it was written anew.
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    EXPECT_FALSE(track->replaceResource(filter, &error));
    EXPECT_EQ(error, KYZU_ERROR_RESOURCE_TYPE);
    EXPECT_FALSE(track->replaceResource(KYZUResource(), &error));
    EXPECT_EQ(error, KYZU_ERROR_INVALID_RESOURCE);
    // A refused rebinding must leave the old material bound: the picture is still red and the
    // length still 8 s.
    project.drawAt(0.6);
    EXPECT_TRUE(kytest::near(project.centre(), kytest::kRed));
    EXPECT_DOUBLE_EQ(track->duration(), 8.0);

    // Longer material keeps the track's length, shorter material cuts it.
    const KYZUResource ten(KYZUResourceTypeMediaFile, fixture("track_ten_seconds.mp4"));
    ASSERT_TRUE(track->replaceResource(ten, &error));
    EXPECT_EQ(error, KYZU_ERROR_NONE);
    // The new material has about 10 s to give, but the track stays at 8 s: rebinding does not
    // stretch it.
    EXPECT_DOUBLE_EQ(track->duration(), 8.0);
    const KYZUResource one(KYZUResourceTypeMediaFile, fixture("edit_clip.mp4"));
    ASSERT_TRUE(track->replaceResource(one, &error));
    EXPECT_NEAR(track->duration(), one.duration(), 1e-6);
    EXPECT_FALSE(track->isImage());
    EXPECT_EQ(track->resource()->resourcePath(), fixture("edit_clip.mp4"));
}

TEST_F(MediaTrack, AMissingSourceLeavesNoTrackAndADroppedBindingNoPicture) {
    EditTestProject project(64, 36);
    KYZUComposite* child = project.manager().createComposite(64, 36, 50, nullptr);
    const KYZUResource shown(child);
    ASSERT_TRUE(shown.isValid());
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* showing = project.manager().createMediaTrack(shown, 1.0, nullptr);
    ASSERT_NE(showing, nullptr);
    group->addTrackById(showing->uuid(), 0.0);
    // Draws once while the composite exists, so the deletion below hits a track that has already
    // been rendered.
    project.drawAt(0.2);

    // The composite goes: the track lets go of it at once and draws nothing.
    project.manager().deleteComposite(child->uuid());
    EXPECT_FALSE(showing->isValid());
    EXPECT_EQ(showing->resource(), nullptr);
    project.drawAt(0.3);
    project.drawAt(0.4);
    EXPECT_TRUE(kytest::near(project.centre(), kytest::kBlack));

    // Its resource still says composite, but there is nothing to show.
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    // Counted before the failing call, to show that a refused creation leaves no half-made track
    // registered in the project.
    const size_t before = project.manager().tracks().size();
    EXPECT_EQ(project.manager().createMediaTrack(shown, 1.0, &error), nullptr);
    EXPECT_EQ(error, KYZU_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(project.manager().tracks().size(), before);
}

TEST_F(MediaTrack, ACropShowsItsOwnSizeUntilItIsTheMaterialsAgain) {
    EditTestProject project(64, 36);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* track =
        project.manager().createMediaTrack(project.solid(64, 48, kytest::kRed), 3.0, nullptr);
    group->addTrackById(track->uuid(), 0.0);
    KYMediaTrackImpl* media = impl(track);
    const KYZUAffine identity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

    track->setCrop(32, 32, identity);
    EXPECT_TRUE(track->hasCrop());
    project.drawAt(0.1);
    EXPECT_EQ(track->width(), 32);
    EXPECT_EQ(track->height(), 32);
    // While a crop is active the track draws from a source of its own, separate from the main one
    // that holds the whole material.
    EXPECT_NE(media->currentSource(), media->mainSource());
    EXPECT_TRUE(kytest::near(project.centre(), kytest::kRed));
    // Pixel 4 lies left of the centred square: even scaled up to the full height of 36 it would
    // begin at x = (64 - 36) / 2 = 14.
    EXPECT_TRUE(kytest::near(project.pixel(4, 18), kytest::kBlack));

    const KYZUAffine moved{1.0f, 0.0f, 0.0f, 1.0f, -8.0f, 0.0f};
    track->setCrop(32, 32, moved);
    EXPECT_FLOAT_EQ(track->cropAffine().tx, -8.0f);

    struct Case {
        int width, height;
    };
    // Two ways to end a crop: a size of 0 x 0, and the material's own 64 x 48 with the identity
    // transform. Each round first sets and draws a shifted 32 x 32 crop, so that there is an
    // active one to end.
    for (const Case& c : {Case{0, 0}, Case{64, 48}}) {
        track->setCrop(32, 32, moved);
        project.drawAt(0.2);
        track->setCrop(c.width, c.height, identity);
        project.drawAt(0.3);
        // With the crop ended, the track is back on its main source and reports the material's
        // width.
        EXPECT_EQ(media->currentSource(), media->mainSource()) << c.width;
        EXPECT_EQ(track->width(), 64) << c.width;
    }
}

TEST_F(MediaTrack, AMaskClipsThePictureAndRemovingItResetsItsTransform) {
    EditTestProject project(64, 36);
    KYZUMediaTrack* track = project.fullFrame(project.manager().addGroupAtIndex(0), kytest::kRed);
    const KYZUAffine shifted{1.0f, 0.0f, 0.0f, 1.0f, 3.0f, 0.0f};
    // With no mask set, removeMask() leaves the transform alone, so the shift of 3 survives. The
    // same call at the end of this test, with a mask present, resets it to 0.
    track->setMaskAffine(shifted);
    track->removeMask();
    EXPECT_FLOAT_EQ(track->maskAffine().tx, 3.0f);
    EXPECT_FALSE(track->hasMask());

    KYZUShape left;
    // Covers the left 32 of the 64 columns, so x = 8 samples inside the mask and x = 56 outside
    // it. Inverting the mask swaps which of the two shows red.
    left.rect(0.0f, 0.0f, 32.0f, 36.0f);
    track->setMaskShape(left);
    // Clears the shift of 3 still held from the step above, so that the mask sits exactly on the
    // left half.
    track->setMaskAffine(KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(track->hasMask());
    project.drawAt(0.1);
    EXPECT_TRUE(kytest::near(project.pixel(8, 18), kytest::kRed));
    EXPECT_TRUE(kytest::near(project.pixel(56, 18), kytest::kBlack));
    track->setMaskInverse(true);
    EXPECT_TRUE(track->isMaskInverse());
    project.drawAt(0.2);
    EXPECT_TRUE(kytest::near(project.pixel(8, 18), kytest::kBlack));
    EXPECT_TRUE(kytest::near(project.pixel(56, 18), kytest::kRed));

    track->setMaskAffine(shifted);
    track->removeMask();
    EXPECT_FALSE(track->hasMask());
    EXPECT_FLOAT_EQ(track->maskAffine().tx, 0.0f);
    // With the mask removed and the inverse flag off, both sample points must show the picture
    // again.
    track->setMaskInverse(false);
    project.drawAt(0.3);
    EXPECT_TRUE(kytest::near(project.pixel(8, 18), kytest::kRed));
    EXPECT_TRUE(kytest::near(project.pixel(56, 18), kytest::kRed));
}

TEST_F(MediaTrack, TheSequenceDelegateIsAskedPerItemAndToldOnceAtTheEnd) {
    // Declared before the project and the sequence, which are given its address: locals are
    // destroyed in reverse order, so the delegate outlives both.
    CountingDelegate host;
    {
        KYVideoSequenceDelegate adapter(&host);
        std::string path = "item.mp4";
        EXPECT_TRUE(adapter.prepareItem(path, 0.5));
        adapter.releaseItem(path);
        // The adapter is also destroyed at the end of this block. The single finish counted below
        // shows that closing and destruction together tell the host just once.
        adapter.close();
    }
    EXPECT_EQ(host.prepared.load(), 1);
    EXPECT_EQ(host.released.load(), 1);
    EXPECT_EQ(host.finishes.load(), 1);
    // The same host serves the real sequence next, so its counts start again from zero.
    host.prepared = 0;
    host.released = 0;
    host.finishes = 0;

    EditTestProject project(64, 36);
    // Two items of 1 s each, so the track lasts 2 s although the second file alone holds about 10
    // s.
    const std::string text = R"({"width":64,"height":48,"fps":25,"list":[{"duration":1,"path":")" +
                             fixture("edit_clip.mp4") + R"("},{"duration":1,"path":")" +
                             fixture("track_ten_seconds.mp4") + R"("}]})";
    const KYZUResource sequence(text, &host);
    ASSERT_TRUE(sequence.isValid());
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* track = project.manager().createMediaTrack(sequence, nullptr);
    ASSERT_NE(track, nullptr);
    EXPECT_NEAR(track->duration(), 2.0, 1e-3);
    group->addTrackById(track->uuid(), 0.0);
    // 0.5 s falls in the first item and 1.5 s in the second, so both must have been prepared. The
    // check is a lower bound and leaves room for further requests.
    project.drawAt(0.5);
    project.drawAt(1.5);
    EXPECT_GE(host.prepared.load(), 2);
    project.manager().deleteTrack(track->uuid());
    // The finish is checked after one more draw following the deletion, and must have been
    // reported exactly once by then.
    project.drawAt(0.1);
    EXPECT_EQ(host.finishes.load(), 1);
}
