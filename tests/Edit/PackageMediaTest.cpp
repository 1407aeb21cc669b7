/*
 * Probes media files from the fixture folder through KYZUResource and checks the kind, size,
 * length and description it reports. Rotation is tested twice, through rotated clips and directly
 * on the function that turns degrees into quarter turns. The last two tests cover input that gives
 * an invalid resource, where the requested resource type is kept although the file type becomes
 * none.
 */
#include <gtest/gtest.h>

#include <string>

#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/packages/KYMediaFilePackage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

}  // namespace

TEST(EditMediaPackage, AVideoReportsItsSizeAsShownAndItsLength) {
    const KYZUResource clip(KYZUResourceTypeMediaFile, fixture("edit_clip.mp4"));
    ASSERT_TRUE(clip.isValid());
    EXPECT_EQ(clip.fileType(), KYZUFileTypeVideo);
    EXPECT_EQ(clip.width(), 64);
    EXPECT_EQ(clip.height(), 48);
    EXPECT_NEAR(clip.duration(), 1.0, 0.05);
    EXPECT_EQ(clip.description(), "edit_clip.mp4");

    // A quarter turn swaps the sides of the 64 x 48 clip. The tags at 45, 46, 226 and 316 degrees
    // sit at the edges of the quadrants: 46 is shown as 48 x 64, while 45 stays 64 x 48.
    struct Case {
        const char* file;
        bool swapped;
    };
    const Case cases[] = {
        {"edit_clip_rotate90.mp4", true}, {"edit_clip_rotate270.mp4", true}, {"edit_clip_tag-90.mkv", true},
        {"edit_clip_tag46.mkv", true},    {"edit_clip_tag226.mkv", true},    {"edit_clip_tag45.mkv", false},
        {"edit_clip_tag316.mkv", false},
    };
    for (const Case& c : cases) {
        const KYZUResource turned(KYZUResourceTypeMediaFile, fixture(c.file));
        ASSERT_TRUE(turned.isValid()) << c.file;
        EXPECT_EQ(turned.fileType(), KYZUFileTypeVideo) << c.file;
        EXPECT_EQ(turned.width(), c.swapped ? 48 : 64) << c.file;
        EXPECT_EQ(turned.height(), c.swapped ? 64 : 48) << c.file;
    }
}

TEST(EditMediaPackage, RotationQuadrants) {
    struct Case {
        int degrees;
        int quadrant;
    };
    // Angles are first brought into one full turn, then rounded to the nearest quarter, with a tie
    // going to the lower one. So -450 becomes 270 and gives 3, and 45 gives 0 where 46 gives 1.
    const Case cases[] = {{0, 0},   {45, 0},  {46, 1},  {135, 1}, {136, 2},  {225, 2}, {226, 3},
                          {315, 3}, {316, 0}, {-90, 3}, {450, 1}, {-450, 3}, {720, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KYMediaFilePackage::rotationQuadrant(c.degrees), c.quadrant) << c.degrees;
}

TEST(EditMediaPackage, StillsAndGifs) {
    const KYZUResource still(KYZUResourceTypeMediaFile, fixture("edit_still.png"));
    ASSERT_TRUE(still.isValid());
    EXPECT_EQ(still.fileType(), KYZUFileTypeImage);
    EXPECT_EQ(still.width(), 40);
    EXPECT_EQ(still.height(), 30);
    // A still has no length of its own and reports 3 seconds.
    EXPECT_DOUBLE_EQ(still.duration(), 3.0);

    const KYZUResource gif(KYZUResourceTypeMediaFile, fixture("edit_anim.gif"));
    ASSERT_TRUE(gif.isValid());
    EXPECT_EQ(gif.fileType(), KYZUFileTypeGif);
    EXPECT_EQ(gif.width(), 32);
    EXPECT_EQ(gif.height(), 24);
    EXPECT_GT(gif.duration(), 0.0);
}

TEST(EditMediaPackage, WhatCannotBeOpenedIsInvalidAndSaysSo) {
    kytest::TempDir dir;
    const std::string broken = dir.write("broken.mp4", "this is no video at all");
    const std::string empty = dir.write("empty.png", "");
    // Four different failures have to look the same to the caller: bytes that are no video, an
    // empty file, a missing path and a folder.
    for (const std::string& path : {broken, empty, dir.file("missing.mp4"), dir.path().string()}) {
        const KYZUResource media(KYZUResourceTypeMediaFile, path);
        EXPECT_FALSE(media.isValid()) << path;
        EXPECT_EQ(media.fileType(), KYZUFileTypeNone) << path;
        EXPECT_EQ(media.width(), 0) << path;
        EXPECT_EQ(media.resourceType(), KYZUResourceTypeMediaFile) << path;
    }
    // The description comes from the file name, so it is there even when the probe fails.
    EXPECT_EQ(KYZUResource(KYZUResourceTypeMediaFile, broken).description(), "broken.mp4");
    // The audio kind is probed by the audio engine's reader.
    const KYZUResource audio(KYZUResourceTypeAudioFile, fixture("edit_clip.mp4"));
    // The same clip is valid as a media file, so the requested type alone decides the outcome
    // here.
    EXPECT_FALSE(audio.isValid());
    EXPECT_EQ(audio.resourceType(), KYZUResourceTypeAudioFile);
}

TEST(EditMediaPackage, HeicAndAnimatedWebpImportAsNothingWithOneLineNamingTheFile) {
    const std::string heic = std::string(KY_SOURCE_DIR) + "/tests/data/media/still.heic";
    const std::string webp = fixture("fid_animated.webp");
    for (const auto& [path, kind] :
         {std::pair{heic, "a HEIC still image"}, std::pair{webp, "an animated WebP"}}) {
        SCOPED_TRACE(path);
        // The capture has to exist before the resource, since the probe logs during construction.
        // A fresh one per file keeps the count at 1.
        kytest::LogCapture log;
        const KYZUResource media(KYZUResourceTypeMediaFile, path);
        EXPECT_FALSE(media.isValid());
        EXPECT_EQ(media.fileType(), KYZUFileTypeNone);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(path + " is " + kind + ", which the engine does not read"));
    }
}
