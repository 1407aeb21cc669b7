// One project exported twice by one manager gives the same movie: each
// export starts from the same state, whatever the draws and the export
// before it left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/FFTestAudioDecoder.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/MixReading.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::ExportTestProject;
using kytest::fixture;

namespace {

KYZUMediaTrack* addClip(ExportTestProject& project, const std::string& file, double start, double length) {
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    KYZUMediaTrack* clip =
        project.manager().createMediaTrack(KYZUResource(KYZUResourceTypeMediaFile, file), length, &error);
    if (!clip || !project.group()->addTrackById(clip->uuid(), start)) return nullptr;
    return clip;
}

// A clip with sound that begins a second in, at its own size in a larger
// picture (so that the frames are composited), another at twice its speed,
// a still and music that fades in and out; drawn once where the first clip
// shows, as a host's preview draws it before an export.
void buildProject(ExportTestProject& project) {
    project.manager().setDuration(3.0);
    KYZUMediaTrack* late = addClip(project, fixture("export_av_clip.mp4"), 0.0, 1.5);
    ASSERT_NE(late, nullptr);
    late->setSourceStart(1.0);
    KYZUMediaTrack* fast = addClip(project, fixture("export_av_clip.mp4"), 1.5, 1.0);
    ASSERT_NE(fast, nullptr);
    fast->setSpeed(2.0);
    ASSERT_NE(addClip(project, fixture("export_picture.png"), 2.5, 0.5), nullptr);
    KYZUAudioTrack* music = project.addAudioTrack(fixture("export_tone.wav"));
    ASSERT_NE(music, nullptr);
    music->setFadeIn(0.2);
    music->setFadeOut(0.3);
    project.drawAt(1.2);
}

struct Movie {
    std::vector<kytest::FFTestDecoder::Picture> pictures;
    std::vector<float> samples;
};

Movie decoded(const std::string& path) {
    return Movie{kytest::FFTestDecoder::decodeVideo(path), kytest::FFTestAudio::decode(path).samples};
}

// Twelve cuts of a second of the file whose tone steps every second, each
// a jump in the file: cut i sounds its second (5 i) mod 12.
constexpr int kCuts = 12;

int fileSecondOf(int cut) {
    return (cut * 5) % kCuts;
}

void buildCuts(ExportTestProject& project) {
    project.manager().setDuration(kCuts);
    for (int cut = 0; cut < kCuts; ++cut) {
        KYZUMediaTrack* clip = addClip(project, fixture("steps_video_12s.mp4"), cut, 1.0);
        ASSERT_NE(clip, nullptr) << cut;
        clip->setOffset(fileSecondOf(cut));
        clip->setSourceStart(cut - fileSecondOf(cut));
    }
}

}  // namespace

// Three projects in turn: a picture read back before its drawing was done
// (the clear of a frame that shows nothing) shows on a software rasteriser
// with the later ones, whose threads are warm.
TEST(ExportTwice, TheSecondMovieIsTheFirstFrameForFrameAndSampleForSample) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("project " + std::to_string(round));
        const kytest::TempDir folder;
        ExportTestProject project(640, 360, false, true, true, true);
        ASSERT_NO_FATAL_FAILURE(buildProject(project));
        const std::string first = folder.file("first.mp4");
        const std::string second = folder.file("second.mp4");

        ASSERT_TRUE(project.manager().exportVideo(first, 0.25f));
        ASSERT_TRUE(project.manager().exportVideo(second, 0.25f));

        const Movie a = decoded(first);
        const Movie b = decoded(second);
        ASSERT_EQ(a.pictures.size(), 75u);
        ASSERT_EQ(b.pictures.size(), a.pictures.size());
        for (size_t n = 0; n < a.pictures.size(); ++n) {
            EXPECT_TRUE(a.pictures[n].rgba == b.pictures[n].rgba) << "frame " << n;
        }
        ASSERT_FALSE(a.samples.empty());
        EXPECT_TRUE(a.samples == b.samples) << "the sound";
    }
}

// Each cut's reader seeks into the file: the second export's seeks find the
// decoders where the first left them, and still sound the same.
TEST(ExportTwice, CutsOfOneFileSoundTheSameSampleForSample) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    const kytest::TempDir folder;
    ExportTestProject project(64, 36, false, true, true, true);
    ASSERT_NO_FATAL_FAILURE(buildCuts(project));
    std::vector<int> seconds;
    for (int cut = 0; cut < kCuts; ++cut) seconds.push_back(fileSecondOf(cut));

    std::vector<std::vector<float>> sounds;
    for (const char* name : {"first.mp4", "second.mp4"}) {
        ASSERT_TRUE(project.manager().exportVideo(folder.file(name), 0.25f));
        sounds.push_back(kytest::FFTestAudio::decode(folder.file(name)).samples);
        ASSERT_GE(sounds.back().size(), static_cast<size_t>(kCuts) * 44100) << name;
        EXPECT_EQ(kytest::wrongSeconds(sounds.back(), seconds), "") << name;
    }
    EXPECT_TRUE(sounds[0] == sounds[1]) << "the sound";
}
