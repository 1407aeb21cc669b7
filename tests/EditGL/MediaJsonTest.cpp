// The "media" member of a media track's project JSON: timing, crop, mask
// and the material's resource, each written and read back.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "Render/Edit/KYZUSegmentPath.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ProjectJsonText.h"
#include "tests/support/ParsedJson.h"

using namespace KYEdit;
using kytest::EditTestProject;
using kytest::fixture;

namespace {

// Builds media tracks in small projects, turns them into JSON and compares what a second project
// makes of that text with the track that wrote it. The helpers below carry the round trip: clip
// makes a video track, readBack takes a track into another project, and hasMediaMember looks at
// the written text itself. Three tests start from live tracks, one of them going through the whole
// project's JSON and a new manager; the last feeds handwritten JSON to the reader. Each test
// builds its own projects and needs a GL context.
class MediaJson : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests can build their
    // projects without looking for the context themselves.
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

// No error pointer is passed, so a failure shows only as a null track.
KYZUMediaTrack* clip(EditTestProject& project) {
    return project.manager().createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("track_ten_seconds.mp4")), 0.0, nullptr);
}

// The track copied into another project through its JSON.
KYZUMediaTrack* readBack(EditTestProject& into, KYZUMediaTrack* track) {
    // The cast gives null both when the reader makes no track and when it makes one of another
    // type, so one null check in the caller covers both.
    return dynamic_cast<KYZUMediaTrack*>(kytest::readTrack(into.manager(), kytest::trackJsonOf(track)));
}

// The written JSON must hold a "media" object: rapidjson's operator[] asserts on a missing name,
// and HasMember asserts on a value that is not an object.
bool hasMediaMember(KYZUMediaTrack* track, const char* name) {
    const rapidjson::Document doc = kytest::parseJson(kytest::trackJsonOf(track));
    return doc["media"].HasMember(name);
}

// Compares coefficient by coefficient, so a failure shows which one was lost or swapped; what
// tells the crop's affine from the mask's.
void expectSameAffine(const KYZUAffine& seen, const KYZUAffine& wanted, const char* what) {
    EXPECT_FLOAT_EQ(seen.a, wanted.a) << what;
    EXPECT_FLOAT_EQ(seen.b, wanted.b) << what;
    EXPECT_FLOAT_EQ(seen.c, wanted.c) << what;
    EXPECT_FLOAT_EQ(seen.d, wanted.d) << what;
    EXPECT_FLOAT_EQ(seen.tx, wanted.tx) << what;
    EXPECT_FLOAT_EQ(seen.ty, wanted.ty) << what;
}

}  // namespace

TEST_F(MediaJson, SpeedCurveConstantSpeedAndFreezeReadBackAsWritten) {
    EditTestProject project(32, 18);
    EditTestProject other(32, 18);
    KYZUSegmentPath curve;
    curve.moveTo(0.0f, 0.5f);
    curve.lineTo(0.5f, 2.0f);
    curve.lineTo(1.0f, 1.0f);

    KYZUMediaTrack* curved = clip(project);
    ASSERT_NE(curved, nullptr);
    curved->setStartTime(1.0);
    curved->setSpeedCurve(curve, 1.5);
    ASSERT_TRUE(curved->hasSpeedCurve());
    KYZUMediaTrack* curvedBack = readBack(other, curved);
    ASSERT_NE(curvedBack, nullptr);
    EXPECT_TRUE(curvedBack->hasSpeedCurve());
    EXPECT_DOUBLE_EQ(curvedBack->speedCurveRange(), 1.5);
    EXPECT_NEAR(curvedBack->speed(), curved->speed(), 1e-9);
    EXPECT_NEAR(curvedBack->duration(), curved->duration(), 1e-6);
    EXPECT_NEAR(curvedBack->startTime(), 1.0, 1e-9);
    // Comparing the two texts whole catches a member that the reader drops or changes even when no
    // check above asks for it.
    EXPECT_EQ(kytest::trackJsonOf(curvedBack), kytest::trackJsonOf(curved));

    KYZUMediaTrack* doubled = clip(project);
    doubled->setSpeed(2.0);
    doubled->setFreezeTime(1.5);
    KYZUMediaTrack* doubledBack = readBack(other, doubled);
    ASSERT_NE(doubledBack, nullptr);
    EXPECT_DOUBLE_EQ(doubledBack->speed(), 2.0);
    EXPECT_NEAR(doubledBack->duration(), doubled->duration(), 1e-6);
    // A constant speed must come back as a plain speed, not as a flat curve.
    EXPECT_FALSE(doubledBack->hasSpeedCurve());
    EXPECT_TRUE(doubledBack->isFrozen());
    EXPECT_NEAR(doubledBack->freezeTime(), 1.5, 1e-9);
    // Shows that "freeze" is the name really written, which gives weight to the check below that a
    // plain clip lacks it.
    EXPECT_TRUE(hasMediaMember(doubled, "freeze"));

    KYZUMediaTrack* plain = clip(project);
    // These members are written only when there is something to say, so the reader has to take a
    // missing one as its default.
    for (const char* absent : {"freeze", "speed_r", "speed_c", "tran", "crop", "mask", "audio"}) {
        EXPECT_FALSE(hasMediaMember(plain, absent)) << absent;
    }
    EXPECT_FALSE(readBack(other, plain)->isFrozen());
}

TEST_F(MediaJson, ACropIsStoredBeforeAndAfterItIsDrawnAndBothAffineOrdersReadBack) {
    EditTestProject project(64, 36);
    KYZUMediaTrack* track = project.fullFrame(project.manager().addGroupAtIndex(0), kytest::kRed);
    ASSERT_NE(track, nullptr);
    const KYZUAffine crop{1.0f, 0.0f, 0.0f, 1.0f, -8.0f, 4.0f};
    track->setCrop(32, 16, crop);
    EXPECT_TRUE(hasMediaMember(track, "crop"));
    project.drawAt(0.1);
    // Stops the test here if the crop is gone after the draw, because the lookup of its affine
    // further down would run into rapidjson's own assertion.
    ASSERT_TRUE(hasMediaMember(track, "crop"));
    KYZUShape shape;
    shape.rect(0.0f, 0.0f, 16.0f, 8.0f);
    track->setMaskShape(shape);
    track->setMaskInverse(true);
    // Six different values, so that any two coefficients swapped on the way show up.
    const KYZUAffine mask{2.0f, 0.5f, 0.25f, 3.0f, 5.0f, 6.0f};
    track->setMaskAffine(mask);

    EditTestProject other(64, 36);
    KYZUMediaTrack* back = readBack(other, track);
    ASSERT_NE(back, nullptr);
    // The copy has not been drawn yet, so this size comes from the crop that was read and not from
    // a frame.
    EXPECT_EQ(back->width(), 32);
    EXPECT_EQ(back->height(), 16);
    expectSameAffine(back->cropAffine(), crop, "crop");
    EXPECT_TRUE(back->hasMask());
    EXPECT_TRUE(back->isMaskInverse());
    expectSameAffine(back->maskAffine(), mask, "mask");

    // The stored orders: the crop's is the engine's (a, c, tx, b, d, ty),
    // the mask's the interface's (a, b, c, d, tx, ty).
    const rapidjson::Document doc = kytest::parseJson(kytest::trackJsonOf(track));
    const rapidjson::Value& cropAffine = doc["media"]["crop"]["affine"];
    const rapidjson::Value& maskAffine = doc["media"]["mask"]["affine"];
    // In the interface's order this crop would read 1, 0, 0, 1, -8, 4. Finding -8 at index 2 and 1
    // at index 4 tells the two orders apart.
    const float cropOrder[] = {1.0f, 0.0f, -8.0f, 0.0f, 1.0f, 4.0f};
    const float maskOrder[] = {2.0f, 0.5f, 0.25f, 3.0f, 5.0f, 6.0f};
    for (rapidjson::SizeType i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(cropAffine[i].GetFloat(), cropOrder[i]) << i;
        EXPECT_FLOAT_EQ(maskAffine[i].GetFloat(), maskOrder[i]) << i;
    }
}

TEST_F(MediaJson, ACropSetBeforeAnyFrameIsDrawnByTheProjectReadBack) {
    EditTestProject project(64, 36);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* track =
        project.manager().createMediaTrack(project.solid(64, 48, kytest::kRed), 3.0, nullptr);
    ASSERT_NE(track, nullptr);
    group->addTrackById(track->uuid(), 0.0);
    track->setCrop(32, 32, KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f});
    // Written before the crop has been drawn once.
    const std::string json = project.manager().internal()->projectJson();

    const uint32_t target = kytest::createSolidTexture(64, 36, kytest::Rgba{9, 9, 9, 255});
    {
        KYZUOptions options(64, 36, 25);
        options.setEnableAudio(false);
        KYZUEditManager back(options, json, false, target, -1);
        // Found by the first project's id, which therefore has to survive the writing and reading.
        auto* read = dynamic_cast<KYZUMediaTrack*>(back.track(track->uuid()));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->hasCrop());
        back.setCurrentTime(0.1);
        back.draw();
        EXPECT_EQ(read->width(), 32);
        EXPECT_EQ(read->height(), 32);
        // The 32 x 32 crop in the middle, the project's black beside it
        // (the whole 64 x 48 picture would cover the frame).
        const std::vector<uint8_t> pixels = kytest::readTexturePixels(target, 64, 36);
        auto at = [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4;
            return kytest::Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
        };
        EXPECT_TRUE(kytest::near(at(32, 18), kytest::kRed));
        // The centred crop covers x 16 to 47 and y 2 to 33, so this point is on a row the crop
        // reaches but twelve columns to its left.
        EXPECT_TRUE(kytest::near(at(4, 18), kytest::kBlack));
    }
    // Deleted only after the scope above has ended the manager that draws into it.
    kytest::deleteTexture(target);
}

TEST_F(MediaJson, StoredMediaMembersThatAreMissingOrEmpty) {
    EditTestProject project(64, 36);
    const unsigned texture = kytest::createSolidTexture(8, 8, kytest::kRed);
    // The texture's id is known only at run time, so the resource is spliced into the two cases
    // that must make a track.
    const std::string pack = R"("pack":{"type":1,"w":8,"h":8,"tex":)" + std::to_string(texture) + "}";
    // What reading one JSON text must give. Where made is false the loop stops after the error
    // check, so the row's remaining values are filler.
    struct Case {
        const char* what;
        std::string json;
        bool made;
        bool mask, inverse;
        float maskA, maskD, cropTx;
    };
    // A short affine sets only the places it has and leaves the rest as in the identity. The
    // crop's [1, 0, 7] is in the engine's order, so its third value gives tx = 7; the mask's [3]
    // gives a = 3 and leaves d = 1. An empty shape makes no mask, yet the inverse flag and the
    // affine beside it are kept.
    const Case cases[] = {
        {"no media", R"({"type":0,"base":{"id":"a"}})", false, false, false, 1, 1, 0},
        {"media not an object", R"({"type":0,"base":{"id":"b"},"media":[]})", false, false, false, 1, 1, 0},
        {"empty mask shape",
         R"({"type":0,"base":{"id":"c"},"media":{)" + pack +
             R"(,"mask":{"shape":[],"inverse":true,"affine":[2,0,0,2,5,6]}}})",
         true, false, true, 2, 2, 0},
        {"short affines",
         R"({"type":0,"base":{"id":"d"},"media":{)" + pack +
             R"(,"crop":{"width":4,"height":4,"affine":[1,0,7]},"mask":{"affine":[3]}}})",
         true, false, false, 3, 1, 7},
    };
    for (const Case& c : cases) {
        // Starts as no error, so a refused text passes only if the reader sets the code itself.
        KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
        auto* track = dynamic_cast<KYZUMediaTrack*>(kytest::readTrack(project.manager(), c.json, &error));
        EXPECT_EQ(track != nullptr, c.made) << c.what;
        EXPECT_EQ(error, c.made ? KYZU_ERROR_NONE : KYZU_ERROR_INVALID_ARGUMENT) << c.what;
        if (!track) continue;
        EXPECT_EQ(track->hasMask(), c.mask) << c.what;
        EXPECT_EQ(track->isMaskInverse(), c.inverse) << c.what;
        EXPECT_FLOAT_EQ(track->maskAffine().a, c.maskA) << c.what;
        EXPECT_FLOAT_EQ(track->maskAffine().d, c.maskD) << c.what;
        EXPECT_FLOAT_EQ(track->cropAffine().tx, c.cropTx) << c.what;
    }
    // Only the two texts with a usable resource leave a track behind; the refused ones add nothing
    // to the project.
    EXPECT_EQ(project.manager().tracks().size(), 2u);
    // Drawn before the texture is deleted, since the tracks just read still refer to it.
    project.drawAt(0.1);
    kytest::deleteTexture(texture);
}
