// What an export keeps of its media: the sound to the last sample, the
// pictures of a variable-rate file at their own times, prompt ends, and a
// word naming the file and the reason for every file it cannot use.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Render/Media/FFErrorText.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/FFProbe.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

extern "C" {
#include <libavutil/error.h>
}

using namespace KYEdit;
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

// The time burnt into a picture of export_vfr_timecode.mkv, in ms.
int burntInMillis(const kytest::FFTestDecoder::Picture& picture) {
    int millis = 0;
    for (int bit = 0; bit < 16; ++bit) {
        const uint8_t* p = picture.pixel(bit * 8 + 4, picture.height / 2);
        if ((p[0] + p[1] + p[2]) / 3 > 128) millis |= 1 << bit;
    }
    return millis;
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
            EXPECT_NEAR(burntInMillis(pictures[n]), expectedMillis(n / 25.0), 1) << "frame " << n;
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
