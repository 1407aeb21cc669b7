// Movie export: what the file holds, the callbacks a host sees, the
// picture's orientation, cancelling and failing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "Render/Edit/export/KYVideoExporter.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Media/FFMediaWriter.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/FFProbe.h"
#include "tests/support/FFTestAudioDecoder.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::ExportCalls;
using kytest::ExportTestProject;
using kytest::FFProbe;
using kytest::fixture;

namespace {

// Each test works on a project that draws with GL, so SetUp skips the test body when there is no
// context instead of letting it fail. The usual path through a test is to build a project, hang an
// ExportCalls on its manager, export into mFolder, then probe or decode the file. GoogleTest makes
// a new fixture object for each test, so mFolder is shared by the rounds of a loop inside one test
// but not between tests.
class Export : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    kytest::TempDir mFolder;
};

// Gives -1 when there is no video stream, which keeps that case apart from a stream of zero frames
// and spares the callers a null check.
int64_t videoFrames(const FFProbe& probe) {
    const FFProbe::Stream* video = probe.first("video");
    return video ? video->frames : -1;
}

}  // namespace

TEST_F(Export, WritesEveryFrameAndReportsAsARunFrameByFrame) {
    ExportTestProject project(320, 180, false, true, true);
    // At 25 fps two seconds are 50 frames, the number that the frame count, the callback count and
    // the percent steps below are built on.
    project.manager().setDuration(2.0);
    project.addImageTrack(fixture("export_picture.png"));
    ASSERT_NE(project.addAudioTrack(fixture("export_tone.wav")), nullptr);
    ExportCalls calls;
    project.manager().setExportVideoCallback(calls.callback());
    // Must exist before the export runs, since the two log lines counted at the end are written
    // during it.
    kytest::LogCapture log;
    const std::string path = mFolder.file("movie.mp4");

    ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));

    const FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    ASSERT_NE(probe.first("video"), nullptr);
    EXPECT_EQ(probe.first("video")->codecName, "h264");
    EXPECT_EQ(probe.first("video")->width, 320);
    EXPECT_EQ(probe.first("video")->frameRate, "25/1");
    EXPECT_EQ(videoFrames(probe), 50);
    const FFProbe::Stream* audio = probe.first("audio");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->codecName, "aac");
    EXPECT_EQ(audio->sampleRate, 44100);
    EXPECT_EQ(audio->channels, 2);

    // One start, 50 progress calls and one finish make 52. This is an ASSERT because the loop
    // below indexes the calls without looking at the size again.
    ASSERT_EQ(calls.seen.size(), 52u);
    EXPECT_EQ(calls.seen.front(), (ExportCalls::Call{0.0f, KYZUExportVideoStateStart}));
    EXPECT_EQ(calls.seen.back(), (ExportCalls::Call{100.0f, KYZUExportVideoStateFinish}));
    float previous = 0.0f;
    // Call 0 is the start and call 51 the finish, so i is also the number of frames done: the
    // first reports 2 percent, the 25th 50, the 50th 100. The finish then repeats 100, which is
    // why it is left out of the strictly rising check.
    for (size_t i = 1; i <= 50; ++i) {
        EXPECT_EQ(calls.seen[i].state, KYZUExportVideoStateProgress);
        EXPECT_NEAR(calls.seen[i].percent, 2.0f * static_cast<float>(i), 1e-3f);
        EXPECT_GT(calls.seen[i].percent, previous);
        previous = calls.seen[i].percent;
    }
    EXPECT_EQ(log.count("Render loop finish, renderTime : "), 1u);
    EXPECT_EQ(log.count(", encodeTime : "), 1u);
}

TEST_F(Export, WithoutSoundTheMovieHasVideoOnly) {
    struct Case {
        const char* what;
        bool audio;
        bool audioTrack;
        // What creating the audio track must report. It is read only in the row that adds one, so
        // the value in the other row has no effect.
        KYZU_ERROR_CODE made;
    } cases[] = {
        {"audio switched off", false, true, KYZU_ERROR_AUDIO_DISABLED},
        {"no audio tracks", true, false, KYZU_ERROR_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportTestProject project(64, 36, false, true, c.audio);
        project.manager().setDuration(0.4);
        project.addRedAboveBlue();
        if (c.audioTrack) {
            KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
            // With audio off the manager refuses the track: the helper returns null, puts nothing
            // in a group, and the code tells the host why. The movie must then still be written,
            // without an audio stream.
            EXPECT_EQ(project.addAudioTrack(fixture("export_tone.wav"), &error), nullptr);
            EXPECT_EQ(error, c.made);
        }
        const std::string path = mFolder.file(std::string(c.what) + ".mp4");

        ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));

        const FFProbe probe(path);
        // 0.4 seconds at 25 fps are 10 frames; a missing sound track must not shorten the picture.
        EXPECT_EQ(videoFrames(probe), 10);
        EXPECT_EQ(probe.first("audio"), nullptr);
    }
}

// GL reads rows from the bottom; the movie must not come out upside down,
// whichever way the host's preview is turned, and the preview is the same
// after the export as before.
TEST_F(Export, TheMovieIsUprightAndThePreviewStaysAsItWas) {
    struct Case {
        const char* what;
        bool flip;
        // When false the project is given texture 0, and preview() reads between beginReadContent
        // and endReadContent instead of from a texture.
        bool ownTarget;
    } cases[] = {
        {"into a texture", false, true},
        {"into a texture, flipped", true, true},
        {"into the project's own framebuffer", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportTestProject project(64, 36, c.flip, c.ownTarget);
        project.manager().setDuration(0.2);
        project.addRedAboveBlue();
        project.drawAt(0.0);
        // Taken after a draw at 0.0 and compared with another draw at 0.0 after the export, so the
        // two differ only if the export left something changed.
        const std::vector<uint8_t> before = project.preview();
        const std::string path = mFolder.file(std::string(c.what) + ".mp4");

        ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));

        const auto pictures = kytest::FFTestDecoder::decodeVideo(path);
        ASSERT_EQ(pictures.size(), 5u);
        // Row 4 of 36 lies well inside the upper half and row 31 well inside the lower one, away
        // from the edge at row 18 where coding blends the colours. An upside-down movie would swap
        // red and blue. The comparison is a near one because the coding is lossy, and alpha is
        // filled in as 255 since only the three colours matter.
        EXPECT_TRUE(kytest::near(kytest::Rgba{pictures[0].pixel(32, 4)[0], pictures[0].pixel(32, 4)[1],
                                              pictures[0].pixel(32, 4)[2], 255},
                                 kytest::kRed));
        EXPECT_TRUE(kytest::near(kytest::Rgba{pictures[0].pixel(32, 31)[0], pictures[0].pixel(32, 31)[1],
                                              pictures[0].pixel(32, 31)[2], 255},
                                 kytest::kBlue));
        project.drawAt(0.0);
        // Exact equality is possible here, as the preview does not pass through a codec.
        EXPECT_EQ(project.preview(), before);
    }
}

// The last frame is the one whose successor time reaches the duration: a
// project shorter than one step (its length is whole frames, so a part of
// one rounds up to one) still gets one frame, and one without any length
// reports 100 rather than dividing by nothing.
TEST_F(Export, AProjectShorterThanOneStepWritesOneFrame) {
    // One step at 25 fps is 0.04 seconds, so 0.02 is half a step and 0.0 is no length at all. Both
    // rounds write short.mp4, the second over the first.
    for (double seconds : {0.02, 0.0}) {
        SCOPED_TRACE(seconds);
        ExportTestProject project(64, 36, false);
        project.manager().setDuration(seconds);
        project.addRedAboveBlue();
        ExportCalls calls;
        project.manager().setExportVideoCallback(calls.callback());
        const std::string path = mFolder.file("short.mp4");

        ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));

        EXPECT_EQ(videoFrames(FFProbe(path)), 1);
        // Start, a single progress call and finish. The progress call at index 1 must already say
        // 100, being one frame out of one.
        ASSERT_EQ(calls.seen.size(), 3u);
        EXPECT_NEAR(calls.seen[1].percent, 100.0f, 1e-3f);
    }
}

TEST_F(Export, TheVideoStreamIsCodedAtTheProjectsBitRateWithOneKeyFramePerSecond) {
    ExportTestProject project(1920, 1080, false);
    // One frame keeps the run short. The expected rate comes from the size, the frame rate and the
    // bits per pixel, so the length does not matter to it.
    project.manager().setDurationInFrame(1);
    // The exporter is driven directly, not through exportVideo, because the test needs its writer
    // after the run to read the codec settings.
    KYVideoExporter exporter(project.manager().internal(), mFolder.file("hd.mp4"));
    exporter.setBitsPerPixel(0.25f);

    ASSERT_TRUE(exporter.run());

    ASSERT_NE(exporter.writer(), nullptr);
    const AVCodecContext* video = exporter.writer()->videoCodecContext();
    ASSERT_NE(video, nullptr);
    // 1920 * 1080 pixels * 25 frames * 0.25 bits per pixel = 12960000 bits per second.
    EXPECT_EQ(video->bit_rate, 12960000);
    // A key frame distance of 25 frames is one second at 25 fps.
    EXPECT_EQ(video->gop_size, 25);
}

TEST_F(Export, CancelAndFailureReportFalseAndNeverAFinish) {
    const std::string missingFolder = mFolder.file("no/such/folder/movie.mp4");
    struct Case {
        const char* what;
        std::string path;
        // Compared with the index of the call, so cancelling at n ends the run after n + 1 calls:
        // the start and n frames.
        int cancelAt;  // the call that answers true: 0 start, n the n-th frame, -1 none
        bool result;
        size_t calls;
        bool finish;
        int64_t frames;  // in the file; -1 for no file
    } cases[] = {
        {"cancel at start", mFolder.file("start.mp4"), 0, false, 1, false, -1},
        {"cancel mid-run", mFolder.file("mid.mp4"), 10, false, 11, false, -1},
        {"cancel on the last frame", mFolder.file("last.mp4"), 25, true, 27, true, 25},
        {"empty path", "", -1, false, 0, false, -1},
        {"folder that does not exist", missingFolder, -1, false, 1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportTestProject project(64, 36, false);
        project.manager().setDuration(1.0);
        project.addRedAboveBlue();
        project.drawAt(0.0);
        const std::vector<uint8_t> before = project.preview();
        ExportCalls calls(c.cancelAt);
        project.manager().setExportVideoCallback(calls.callback());
        kytest::LogCapture log;

        EXPECT_EQ(project.manager().exportVideo(c.path, 0.25f), c.result);

        EXPECT_EQ(calls.seen.size(), c.calls);
        EXPECT_EQ(calls.sawFinish(), c.finish);
        if (c.frames < 0) {
            // A stopped export must leave nothing under the requested name; an empty path has no
            // name to look up.
            EXPECT_FALSE(!c.path.empty() && std::filesystem::exists(c.path));
        } else {
            EXPECT_EQ(videoFrames(FFProbe(c.path)), c.frames);
        }
        // The message belongs to the empty path alone, so the other failures must not log it.
        EXPECT_EQ(log.contains("Invalid output file path"), c.path.empty());
        project.drawAt(0.0);
        EXPECT_EQ(project.preview(), before) << "the preview is upright again";
    }
}

namespace {

// Peak signal-to-noise ratio of the luma of two RGBA pictures of the same
// size (as video quality is measured: 4:2:0 halves the colour resolution).
double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // The weights add up to 1, so luma stays within 0 to 255 and 255 is the peak used in the
    // ratio. Alpha, the fourth byte, is ignored.
    const auto luma = [](const std::vector<uint8_t>& p, size_t i) {
        return 0.299 * p[i] + 0.587 * p[i + 1] + 0.114 * p[i + 2];
    };
    double squares = 0.0;
    size_t count = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        const double d = luma(a, i) - luma(b, i);
        squares += d * d;
        ++count;
    }
    // Without a single pixel to compare the result is the poor score 0, so an empty picture cannot
    // pass a lower limit.
    if (count == 0) return 0.0;
    // Equal pictures would divide by zero below; 99 stands for a perfect match.
    if (squares == 0.0) return 99.0;
    // A mean squared difference of about 65 gives 65025 / 65 = 1000, or 30 dB, which is roughly 8
    // luma levels of error per pixel.
    return 10.0 * std::log10(255.0 * 255.0 / (squares / double(count)));
}

// The frequency of a tone from its rising zero crossings (interpolated
// between samples), over the samples from first to last.
double toneFrequency(const std::vector<float>& samples, int rate, size_t first, size_t last) {
    // Negative means no crossing found yet; a real position is never below zero.
    double firstCrossing = -1.0;
    double lastCrossing = -1.0;
    int crossings = 0;
    for (size_t i = first + 1; i < last && i < samples.size(); ++i) {
        // Strict on one side only, so a sample of exactly zero counts once, on arrival, and the
        // divisor in the next line cannot be zero.
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            // The straight line between the two samples gives the fraction: -0.25 at index 9 and
            // 0.75 at index 10 cross at 9 + 0.25 = 9.25.
            const double at = double(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (firstCrossing < 0.0) firstCrossing = at;
            lastCrossing = at;
            ++crossings;
        }
    }
    // One crossing spans no period, and the distance divided by below would be zero.
    if (crossings < 2) return 0.0;
    // n crossings enclose n - 1 periods. At 44100 Hz, 11 crossings spread over 1002.3 samples give
    // 10 * 44100 / 1002.3, about 440 Hz. Each sample is taken as one step in time, so the samples
    // must be of a single channel.
    return double(crossings - 1) * rate / (lastCrossing - firstCrossing);
}

// Turns a preview, whose rows start at the bottom, into the row order of the decoded pictures. Row
// 0 of a 180-row picture is taken from row 179. The input must hold width * height RGBA pixels.
std::vector<uint8_t> topRowFirst(const std::vector<uint8_t>& bottomUp, int width, int height) {
    std::vector<uint8_t> rows(bottomUp.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * stride], stride, &rows[y * stride]);
    }
    return rows;
}

}  // namespace

TEST_F(Export, AClipComesBackAsTheEngineDrewItWithItsTone) {
    constexpr int kWidth = 320;
    constexpr int kHeight = 180;
    ExportTestProject project(kWidth, kHeight, false, true, true);
    project.manager().setDuration(4.0);
    ASSERT_NE(project.addMediaTrack(fixture("export_av_clip.mp4")), nullptr);
    std::vector<std::vector<uint8_t>> drawn;
    // The reference pictures: 4 seconds at 25 fps are 100 frames, each drawn through the preview
    // at the time the export should give it. They are copied out one by one because the next draw
    // replaces the preview.
    for (int frame = 0; frame < 100; ++frame) {
        project.drawAt(frame / 25.0);
        drawn.push_back(topRowFirst(project.preview(), kWidth, kHeight));
    }
    const std::string path = mFolder.file("clip.mp4");

    ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));

    const auto pictures = kytest::FFTestDecoder::decodeVideo(path);
    ASSERT_EQ(pictures.size(), drawn.size());
    double worst = 99.0;
    int closerToTheNext = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const double own = psnr(pictures[i].rgba, drawn[i]);
        worst = std::min(worst, own);
        // Catches a movie that runs one frame early, which could still score well where the clip
        // moves little. A tie counts as wrong too, so neighbouring frames of the clip have to
        // differ. The last picture has no successor to compare with.
        if (i + 1 < drawn.size() && psnr(pictures[i].rgba, drawn[i + 1]) >= own) ++closerToTheNext;
    }
    EXPECT_GE(worst, 30.0);
    EXPECT_EQ(closerToTheNext, 0) << "every picture is the frame drawn at its own time";

    const kytest::FFTestAudio sound = kytest::FFTestAudio::decode(path);
    ASSERT_EQ(sound.sampleRate, 44100);
    ASSERT_GT(sound.samples.size(), size_t(3 * 44100));
    // Measures from 0.5 to 3 seconds, away from both ends of the sound, and allows 2 percent, or
    // 8.8 Hz.
    EXPECT_NEAR(toneFrequency(sound.samples, sound.sampleRate, 22050, 3 * 44100), 440.0, 440.0 * 0.02);
}

namespace {

// A folder in which no file can be made, by this user too: a folder of the
// test's own whose rights were taken away, or, for a user that rights do
// not stop, the kernel's sysfs. Empty when there is none.
std::string unwritableFolder(const kytest::TempDir& temp) {
    const std::filesystem::path own = temp.path() / "locked";
    std::filesystem::create_directories(own);
    // Reading and entering stay allowed, so a path inside can be looked up, but making a file is
    // not.
    std::filesystem::permissions(own,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Tries to make a file instead of reading the rights, because a privileged user can write in
    // spite of them. The first folder that refuses is the answer.
    for (const std::filesystem::path& folder : {own, std::filesystem::path("/sys")}) {
        const std::filesystem::path probe = folder / "probe.mp4";
        if (FILE* file = std::fopen(probe.c_str(), "wb")) {
            std::fclose(file);
            // The file could be made, so this folder will not do; the probe is removed before the
            // next one is tried.
            std::filesystem::remove(probe);
            continue;
        }
        return folder.string();
    }
    return {};
}

}  // namespace

// Each way an export fails has its kind and a detail that names the file
// and the system's words for the cause; a run that writes the project
// clears them again.
TEST_F(Export, AFailedExportTellsWhyAndAWrittenOneClearsIt) {
    const std::string notAFolder = mFolder.write("plain.txt", "a file, not a folder");
    const std::string locked = unwritableFolder(mFolder);
    const std::string full = mFolder.file("full.mp4");
    std::error_code linked;
    // On Linux a write to /dev/full fails with "No space left on device", so the link acts as a
    // full disk. The error_code form does not throw; a link that cannot be made marks its row as
    // not available.
    std::filesystem::create_symlink("/dev/full", full, linked);
    struct Case {
        const char* what;
        std::string path;
        int cancelAt;
        KYZUExportError error;
        std::string detail;  // a part of the detail
        bool available = true;
        rlim_t fileBytes = RLIM_INFINITY;  // how far a file may grow
    } cases[] = {
        {"cancel at start", mFolder.file("start.mp4"), 0, KYZUExportErrorCancelled, ""},
        {"cancel mid-run", mFolder.file("mid.mp4"), 10, KYZUExportErrorCancelled, ""},
        {"empty path", "", -1, KYZUExportErrorInvalidPath, "an empty path"},
        {"no container for the suffix", mFolder.file("movie.xyz"), -1, KYZUExportErrorInvalidPath,
         "movie.xyz: no movie format"},
        {"folder that does not exist", mFolder.file("no/such/movie.mp4"), -1,
         KYZUExportErrorFolderNotWritable, "no/such/movie.mp4: No such file or directory"},
        {"a file in place of the folder", notAFolder + "/movie.mp4", -1, KYZUExportErrorFolderNotWritable,
         "plain.txt/movie.mp4: Not a directory"},
        {"a folder that cannot be written", locked + "/movie.mp4", -1, KYZUExportErrorFolderNotWritable,
         locked + "/movie.mp4: ", !locked.empty()},
        {"a disk that is full", full, -1, KYZUExportErrorDiskFull, "full.mp4: No space left on device",
         !linked},
        {"a write cut off half way", mFolder.file("cut.mp4"), -1, KYZUExportErrorWriteFailed,
         "cut.mp4: File too large", true, 256},
        {"a written movie", mFolder.file("written.mp4"), -1, KYZUExportErrorNone, ""},
    };
    // One project serves all the rows, so each export starts with the error its predecessor left.
    // The written movie has to come after a failure to show that success clears both kind and
    // detail.
    ExportTestProject project(64, 36, false);
    project.manager().setDuration(1.0);
    project.addRedAboveBlue();
    EXPECT_EQ(project.manager().lastExportError(), KYZUExportErrorNone) << "before any export";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.available) {
            // A place the machine cannot offer counts as a failure, not as a silent skip.
            ADD_FAILURE() << "the machine has no such place";
            continue;
        }
        ExportCalls calls(c.cancelAt);
        // Set anew in each round: the callback points into the round's ExportCalls, which is gone
        // when the round ends, while the project lives on.
        project.manager().setExportVideoCallback(calls.callback());
        {
            // Held in a block of its own so that the limit covers the export and not the checks
            // after it.
            const kytest::FileSizeLimit limit(c.fileBytes);
            EXPECT_EQ(project.manager().exportVideo(c.path, 0.25f), c.error == KYZUExportErrorNone);
        }
        EXPECT_EQ(project.manager().lastExportError(), c.error);
        const std::string detail = project.manager().lastExportErrorDetail();
        EXPECT_NE(detail.find(c.detail), std::string::npos) << detail;
        // Searching for an empty text always succeeds, so this line is what demands an empty
        // detail where none is expected, and some detail everywhere else.
        EXPECT_EQ(detail.empty(), c.detail.empty()) << detail;
        // Only a whole movie stays, and what was there before (the link to
        // the full disk).
        const bool stays = c.error == KYZUExportErrorNone || c.path == full;
        std::error_code unknown;
        // symlink_status looks at the link itself and does not follow it to /dev/full. With the
        // error_code form a path that cannot be resolved counts as absent and does not throw.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(c.path, unknown)), stays);
    }
}

namespace {

// A file that cannot be opened reads as an empty string, which would not equal the old content it
// is compared with.
std::string bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A folder is listed in no fixed order, so the names are sorted to compare as a list. Hidden names
// are listed too, so a temporary file left behind shows up whatever it is called.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// An export over a file that was there: whatever stops it (the header that
// cannot be written, a write cut off half way, a cancel) leaves that file
// byte for byte as it was and nothing else in its folder; a whole movie
// replaces it.
TEST_F(Export, AnExportThatStopsLeavesTheFileItWasToReplaceAsItWas) {
    struct Case {
        const char* what;
        rlim_t fileBytes;  // how far a file may grow
        int cancelAt;
        KYZUExportError error;
        // Tells the two write failures apart: with 0 bytes allowed only the start is reported,
        // with 256 frames follow before the write fails.
        bool pastHeader;  // frames were drawn (the callback saw more than the start)
    } cases[] = {
        {"the header cannot be written", 0, -1, KYZUExportErrorWriteFailed, false},
        {"a write cut off half way", 256, -1, KYZUExportErrorWriteFailed, true},
        {"a cancel", RLIM_INFINITY, 10, KYZUExportErrorCancelled, true},
        {"a whole movie", RLIM_INFINITY, -1, KYZUExportErrorNone, true},
    };
    ExportTestProject project(64, 36, false);
    project.manager().setDuration(1.0);
    project.addRedAboveBlue();
    std::string old(5000, '\0');
    // A changing pattern (3, 10, 17 and so on) shows a shifted, shortened or overwritten file,
    // which a run of equal bytes could hide.
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 7 + 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written in each round, as a successful export replaces it, and before the limit is set,
        // since its 5000 bytes would not fit under the small ones.
        const std::string movie = mFolder.write("movie.mp4", old);
        ExportCalls calls(c.cancelAt);
        project.manager().setExportVideoCallback(calls.callback());
        {
            const kytest::FileSizeLimit limit(c.fileBytes);
            EXPECT_EQ(project.manager().exportVideo(movie, 0.25f), c.error == KYZUExportErrorNone);
        }
        EXPECT_EQ(project.manager().lastExportError(), c.error) << project.manager().lastExportErrorDetail();
        EXPECT_EQ(calls.seen.size() > 1, c.pastHeader) << calls.seen.size();
        EXPECT_EQ(namesIn(mFolder.path()), std::vector<std::string>{"movie.mp4"}) << "no file of its own stays";
        if (c.error == KYZUExportErrorNone) {
            EXPECT_EQ(videoFrames(FFProbe(movie)), 25) << "the new movie";
        } else {
            // Compared inside EXPECT_TRUE so that a mismatch does not print 5000 raw bytes.
            EXPECT_TRUE(bytesOf(movie) == old) << "the old file as it was";
        }
    }
}

// A media file of the project that is gone by the time of the export stops
// it before a file is made, naming the file; put back, the export runs.
TEST_F(Export, AMissingSourceStopsTheExportBeforeAFileIsMade) {
    struct Case {
        const char* what;
        const char* fixture;
        // Switches the project's audio on and also picks whether the source goes in as an audio or
        // a media track.
        bool audio;
    } cases[] = {
        {"a video", "edit_clip.mp4", false},
        {"a sound", "export_tone.wav", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test moves its source away, so it works on a copy and leaves the shared fixture
        // alone.
        const std::string source = mFolder.file(std::string("source ") + c.fixture);
        std::filesystem::copy_file(fixture(c.fixture), source,
                                   std::filesystem::copy_options::overwrite_existing);
        ExportTestProject project(64, 36, false, true, c.audio);
        project.manager().setDuration(1.0);
        project.addRedAboveBlue();
        if (c.audio) {
            ASSERT_NE(project.addAudioTrack(source), nullptr);
        } else {
            ASSERT_NE(project.addMediaTrack(source), nullptr);
        }
        // The source is still in place for this draw, so it goes missing under a project that is
        // already built and has drawn.
        project.drawAt(0.0);
        const std::filesystem::path away = source + ".moved";
        std::filesystem::rename(source, away);
        ExportCalls calls;
        project.manager().setExportVideoCallback(calls.callback());
        kytest::LogCapture log;
        const std::string movie = mFolder.file("movie.mp4");

        EXPECT_FALSE(project.manager().exportVideo(movie, 0.25f));
        EXPECT_EQ(project.manager().lastExportError(), KYZUExportErrorSourceMissing);
        // The detail is the bare path, with no words for the cause.
        EXPECT_EQ(project.manager().lastExportErrorDetail(), source);
        EXPECT_FALSE(std::filesystem::exists(movie)) << "no file is made";
        // The start is reported before the missing source stops the run, so a host sees a start
        // with neither progress nor finish after it.
        EXPECT_EQ(calls.seen.size(), 1u) << "the start only";
        EXPECT_TRUE(log.contains(source)) << "the log names it";

        std::filesystem::rename(away, source);
        // The same project exports once the file is back; it need not be built again.
        EXPECT_TRUE(project.manager().exportVideo(movie, 0.25f));
        EXPECT_EQ(project.manager().lastExportError(), KYZUExportErrorNone);
        // The next round uses the same name and expects no file there after its failed export.
        std::filesystem::remove(movie);
    }
}
