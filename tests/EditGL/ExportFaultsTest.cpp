// What an export keeps of its media: the sound to the last sample, the
// pictures of a variable-rate file at their own times, prompt ends, and a
// word naming the file and the reason for every file it cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/GL/HiddenGLContext.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Media/FFErrorText.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/BurntInNumber.h"
#include "tests/support/FFProbe.h"
#include "tests/support/FFTestAudioDecoder.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MixReading.h"
#include "tests/support/ScopedGLSuite.h"
#include "tests/support/TempDir.h"

extern "C" {
#include <libavutil/error.h>
}

using namespace KYEdit;
using kytest::burntInNumber;
using kytest::ExportCalls;
using kytest::ExportTestProject;
using kytest::fixture;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

class ExportFaults : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    kytest::TempDir mFolder;
};

// A 2 s project of a still picture with a 2 s tone.
void makeSoundProject(ExportTestProject& project) {
    project.manager().setDuration(2.0);
    ASSERT_NE(project.addImageTrack(fixture("export_picture.png")), nullptr);
    ASSERT_NE(project.addAudioTrack(fixture("export_tone.wav")), nullptr);
}

// The source picture shown at t: the last one whose time stamp is at or
// before it (24 fps for the first second, 30 fps for the next), in ms as
// burnt in.
int expectedMillis(double t) {
    double shown = 0.0;
    for (int k = 0; k < 24; ++k) {
        if (k / 24.0 <= t + 1e-9) shown = k / 24.0;
    }
    for (int k = 0; k < 30; ++k) {
        if (1.0 + k / 30.0 <= t + 1e-9) shown = 1.0 + k / 30.0;
    }
    return static_cast<int>(std::lround(shown * 1000.0));
}

}  // namespace

// Sound goes in whole blocks of 1024 samples until the last frame, then the
// rest: it lasts as long as the pictures. The mix stops without waiting for
// a block nobody reads, so the call ends right after the last frame is
// encoded, and so does a cancelled one.
TEST_F(ExportFaults, TheSoundLastsAsLongAsThePicturesAndTheEndComesAtOnce) {
    {
        ExportTestProject project(64, 36, false, true, true);
        makeSoundProject(project);
        Clock::time_point lastFrame;
        project.manager().setExportVideoCallback([&](float, KYZUExportVideoState state) {
            if (state == KYZUExportVideoStateProgress) lastFrame = Clock::now();
            return false;
        });
        const std::string path = mFolder.file("sound.mp4");

        ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));
        const auto afterLastFrame = Clock::now() - lastFrame;

        EXPECT_LT(afterLastFrame, 100ms);
        const kytest::FFProbe probe(path);
        ASSERT_NE(probe.first("video"), nullptr);
        ASSERT_NE(probe.first("audio"), nullptr);
        EXPECT_NEAR(probe.first("video")->duration, 2.0, 1e-6);
        EXPECT_NEAR(probe.first("audio")->duration, probe.first("video")->duration, 1.0 / 44100.0 + 1e-9);
    }
    {
        ExportTestProject project(64, 36, false, true, true);
        makeSoundProject(project);
        Clock::time_point cancelled;
        project.manager().setExportVideoCallback([&](float percent, KYZUExportVideoState state) {
            if (state != KYZUExportVideoStateProgress || percent < 30.0f) return false;
            cancelled = Clock::now();
            return true;
        });

        EXPECT_FALSE(project.manager().exportVideo(mFolder.file("cancelled.mp4"), 0.25f));
        EXPECT_LT(Clock::now() - cancelled, 100ms);
    }
}

// A project that goes on after its sound ends keeps a sound stream as long
// as its pictures, silent after the last sound; so does one whose sound
// starts late. The movie's sound starts at the project's start, also after
// a preview played part of the mix and paused, leaving it further on; the
// preview finds the mix where it left it.
TEST_F(ExportFaults, TheSoundStartsAtTheStartAndLastsToTheEndOfThePictures) {
    const struct {
        const char* what;
        std::string path;
        bool media;
        double start;
        double duration;
        // Blocks of 1024 samples a preview read before the export.
        int played;
        // Where the sound is heard, in seconds of the movie.
        double soundFrom;
        double soundTo;
    } cases[] = {
        {"a clip's sound ends first", fixture("export_short_clip_48k.mp4"), true, 0.0, 3.0, 0, 0.0, 2.0},
        {"a clip's sound ends first, after a preview", fixture("export_short_clip_48k.mp4"), true, 0.0, 3.0,
         43, 0.0, 2.0},
        {"a tone ends first", fixture("export_tone.wav"), false, 0.0, 3.2, 0, 0.0, 2.0},
        {"a tone starts late, after a preview", fixture("export_tone.wav"), false, 0.6, 2.0, 43, 0.6, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportTestProject project(64, 36, false, true, true);
        project.manager().setDuration(c.duration);
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUTrack* track = nullptr;
        if (c.media) {
            track =
                project.manager().createMediaTrack(KYZUResource(KYZUResourceTypeMediaFile, c.path), &error);
        } else {
            track =
                project.manager().createAudioTrack(KYZUResource(KYZUResourceTypeAudioFile, c.path), &error);
        }
        ASSERT_NE(track, nullptr);
        ASSERT_TRUE(project.manager().addGroupAtIndex(-1)->addTrack(track, c.start));
        if (c.played > 0) {
            KYZUAudioManager& mix = *project.manager().audioManager();
            mix.prepare(1024);
            mix.setCurrentTime(0.0);
            kytest::readLeft(mix, c.played);
        }
        const std::string path = mFolder.file(std::string(c.what) + ".mp4");

        ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));

        EXPECT_NEAR(project.manager().audioManager()->currentPosition(), c.played * 1024, 1);
        const kytest::FFProbe probe(path);
        ASSERT_NE(probe.first("video"), nullptr);
        ASSERT_NE(probe.first("audio"), nullptr);
        EXPECT_NEAR(probe.first("video")->duration, c.duration, 1.0 / 25.0);
        EXPECT_NEAR(probe.first("audio")->duration, probe.first("video")->duration, 1024.0 / 44100.0);
        const kytest::FFTestAudio sound = kytest::FFTestAudio::decode(path);
        ASSERT_GT(sound.sampleRate, 0);
        const auto peak = [&](double from, double to) {
            float most = 0.0f;
            const auto first = static_cast<size_t>(from * sound.sampleRate);
            const auto last = std::min(sound.samples.size(), static_cast<size_t>(to * sound.sampleRate));
            for (size_t i = first; i < last; ++i) most = std::max(most, std::fabs(sound.samples[i]));
            return most;
        };
        // A tenth of a second on either side of each edge is left to the
        // encoder's frames and the fades.
        EXPECT_GT(peak(c.soundFrom + 0.1, c.soundTo - 0.1), 0.1f);
        if (c.soundFrom > 0.0) {
            EXPECT_LT(peak(0.0, c.soundFrom - 0.1), 1e-3f);
        }
        if (c.soundTo < c.duration) {
            EXPECT_LT(peak(c.soundTo + 0.1, c.duration), 1e-3f);
        }
    }
}

// The parts of a concatenation keep their own rates while every picture
// declares the first part's duration: each exported frame shows the source
// picture at or before its own time, read frame by frame or through the
// decoded-frame cache.
TEST_F(ExportFaults, AVariableRateFileShowsThePictureAtOrBeforeEachTime) {
    for (bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "with the cache" : "without the cache");
        ExportTestProject project(128, 32, false, true, false, cache);
        project.manager().setDuration(2.0);
        ASSERT_NE(project.addMediaTrack(fixture("export_vfr_timecode.mkv")), nullptr);
        const std::string path = mFolder.file(cache ? "cached.mp4" : "direct.mp4");

        ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));

        const auto pictures = kytest::FFTestDecoder::decodeVideo(path);
        ASSERT_EQ(pictures.size(), 50u);
        for (size_t n = 0; n < pictures.size(); ++n)
            EXPECT_NEAR(burntInNumber(pictures[n]), expectedMillis(n / 25.0), 1) << "frame " << n;
    }
}

// A file the export cannot use says so once, in a warning that names it and
// tells why; the export goes on without it (or fails, for its own file).
TEST_F(ExportFaults, EveryUnusableFileGetsOneWarningWithItsReason) {
    const std::string missingVideo = mFolder.file("missing.mp4");
    const std::string missingSound = mFolder.file("missing.wav");
    const std::string cut = fixture("cut_after_index.mp4");
    const std::string unwritable = mFolder.file("no/such/folder/movie.mp4");
    const std::string noFile = KYVideoEngine::Core::ffErrorText(AVERROR(ENOENT));
    const std::string endOfFile = KYVideoEngine::Core::ffErrorText(AVERROR_EOF);
    const struct {
        const char* what;
        std::string path;
        std::string reason;
        bool written;
    } cases[] = {
        {"missing video", missingVideo, noFile, true},
        {"missing sound", missingSound, noFile, true},
        {"cut file", cut, endOfFile, true},
        {"unwritable output", unwritable, noFile, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kytest::LogCapture log;
        ExportTestProject project(64, 36, false, true, true);
        project.manager().setDuration(4.0);
        KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
        std::string output = mFolder.file(std::string(c.what) + ".mp4");
        if (c.path == missingVideo) {
            EXPECT_EQ(project.manager().createMediaTrack(KYZUResource(KYZUResourceTypeMediaFile, c.path), 1.0,
                                                         &error),
                      nullptr);
            EXPECT_EQ(error, KYZU_ERROR_INVALID_RESOURCE);
        } else if (c.path == missingSound) {
            EXPECT_EQ(project.addAudioTrack(c.path, &error), nullptr);
            EXPECT_EQ(error, KYZU_ERROR_INVALID_RESOURCE);
        } else if (c.path == cut) {
            ASSERT_NE(project.addMediaTrack(c.path), nullptr);
        } else {
            output = c.path;
        }

        EXPECT_EQ(project.manager().exportVideo(output, 0.25f), c.written);

        std::string warnings;
        size_t count = 0;
        for (const std::string& line : log.lines()) {
            const bool warning =
                line.find("[WARN]") != std::string::npos || line.find("[ERROR]") != std::string::npos;
            if (!warning || line.find(c.path) == std::string::npos) continue;
            ++count;
            warnings += line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        }
        EXPECT_EQ(count, 1u) << warnings;
    }
}

// A draw asked while no context is current (in a process whose GL table has
// not loaded yet) draws nothing; the export that comes with the context
// current finds it and writes the movie.
TEST_F(ExportFaults, AnExportAfterADrawWithoutAContextFindsTheContextMadeCurrent) {
    KYVideoEngine::Core::HiddenGLContext* context = kytest::GLTestEnvironment::context();
    ExportTestProject project(64, 36, false);
    project.manager().setDuration(0.4);
    ASSERT_NE(project.addImageTrack(fixture("export_picture.png")), nullptr);
    ASSERT_TRUE(context->doneCurrent());
    auto unloaded = std::make_unique<KYVideoEngine::Core::OpenGLSuite>();
    kytest::ScopedGLSuite firstCallWithoutContext(unloaded.get());
    ASSERT_FALSE(unloaded->isLoaded());
    project.drawAt(0.0);
    ASSERT_TRUE(context->makeCurrent());

    const std::string movie = mFolder.file("after.mp4");
    EXPECT_TRUE(project.manager().exportVideo(movie, 0.25f)) << project.manager().lastExportErrorDetail();
    const kytest::FFProbe probe(movie);
    const kytest::FFProbe::Stream* video = probe.first("video");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->frames, 10);
}
