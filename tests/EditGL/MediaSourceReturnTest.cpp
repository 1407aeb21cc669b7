// Media files that go away and come back, or that cannot be read: a source
// that failed shows again once its file is back, in the preview and the
// movie, and says why it failed once; an export refuses a file that is
// there but cannot be read, with the system's reason, as it refuses a
// missing one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Render/Edit/project/KYEditManagerInternal.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/FFProbe.h"
#include "tests/support/FFTestAudioDecoder.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NoReadPermission.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::ExportCalls;
using kytest::ExportTestProject;
using kytest::fixture;

namespace {

constexpr const char* kClip = "export_av_clip.mp4";
constexpr double kClipSeconds = 4.0;

class MediaSourceReturn : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    // A copy of the fixture in the test's folder, named so with its suffix.
    std::string copyClip(const std::string& name, const std::string& from = kClip) {
        const std::string path = mFolder.file(name + std::filesystem::path(from).extension().string());
        std::filesystem::copy_file(fixture(from), path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    kytest::TempDir mFolder;
};

// The clip from the project's start for its own length, with its sound.
KYZUMediaTrack* placeClip(ExportTestProject& project, const std::string& path) {
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    KYZUMediaTrack* track = project.manager().createMediaTrack(KYZUResource(KYZUResourceTypeMediaFile, path),
                                                               kClipSeconds, &error);
    if (track) project.group()->addTrackById(track->uuid(), 0.0);
    return track;
}

// The mean level of a picture's channels: the clip's test pattern is far
// from black.
double meanLevel(const std::vector<uint8_t>& rgba) {
    double sum = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3.0;
    return rgba.empty() ? 0.0 : sum / static_cast<double>(rgba.size() / 4);
}

constexpr double kShown = 60.0;

// The movie exported now holds its 100 frames, the first, middle and last
// showing the clip.
void expectTheMovieShowsIt(ExportTestProject& project, const std::string& movie) {
    ASSERT_TRUE(project.manager().exportVideo(movie, 0.25f));
    const std::vector<kytest::FFTestDecoder::Picture> pictures = kytest::FFTestDecoder::decodeVideo(movie);
    ASSERT_EQ(pictures.size(), 100u);
    for (size_t frame : {0u, 50u, 99u}) {
        SCOPED_TRACE(frame);
        EXPECT_GT(meanLevel(pictures[frame].rgba), kShown);
    }
}

// The loudest sample of the sound between the two times.
float peakOver(const kytest::FFTestAudio& sound, double from, double to) {
    float peak = 0.0f;
    const auto first = static_cast<size_t>(from * sound.sampleRate);
    const auto last = std::min(sound.samples.size(), static_cast<size_t>(to * sound.sampleRate));
    for (size_t i = first; i < last; ++i) peak = std::max(peak, std::fabs(sound.samples[i]));
    return peak;
}

}  // namespace

// The clip's file goes before the preview first shows it and comes back
// after the export refused it: the paused preview, its next frames and the
// next movie show it again, a video with its sound, and each of its readers
// said once that it could not read it, however many frames asked.
TEST_F(MediaSourceReturn, AFileThatComesBackShowsAgainInThePreviewAndTheMovie) {
    struct Case {
        const char* what;
        const char* fixture;
        bool cache;
        std::string said;  // what a reader says of the file it could not read
        size_t readers;    // each says it once
    } cases[] = {
        {"a video decoded by the source", kClip, false, "Video not find or unsupport video format : ", 1},
        {"a video decoded by the frame cache", kClip, true, "Video not find or unsupport video format : ", 2},
        {"a still read by the source", "export_picture.png", false, "image(", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string clip = copyClip(std::string("clip ") + c.what, c.fixture);
        ExportTestProject project(64, 36, false, true, true, c.cache);
        project.manager().setDuration(kClipSeconds);
        ASSERT_NE(placeClip(project, clip), nullptr);
        kytest::LogCapture log;
        std::filesystem::remove(clip);
        for (int frame = 0; frame < 50; ++frame) project.drawAt(frame / 25.0);
        EXPECT_LT(meanLevel(project.preview()), 1.0) << "nothing to show while it is gone";
        const std::string movie = mFolder.file(std::string("movie ") + c.what + ".mp4");
        EXPECT_FALSE(project.manager().exportVideo(movie, 0.25f));
        EXPECT_EQ(project.manager().lastExportError(), KYZUExportErrorSourceMissing);
        const size_t said = log.count(c.said + clip);
        EXPECT_GE(said, 1u);
        EXPECT_LE(said, c.readers) << "once, not once a frame";

        std::filesystem::copy_file(fixture(c.fixture), clip);
        project.drawAt(49 / 25.0);
        EXPECT_GT(meanLevel(project.preview()), kShown) << "the paused frame";
        project.drawAt(1.0);
        EXPECT_GT(meanLevel(project.preview()), kShown) << "another frame";
        ASSERT_NO_FATAL_FAILURE(expectTheMovieShowsIt(project, movie));
        if (std::string(c.fixture) == kClip) {
            const kytest::FFProbe probe(movie);
            EXPECT_NE(probe.first("audio"), nullptr) << "with its sound";
        }
        EXPECT_EQ(log.count(c.said + clip), said);
    }
}

// A file of the project that is there but cannot be read stops the export
// before a file is made, with the system's reason, and says so once.
TEST_F(MediaSourceReturn, AnUnreadableFileStopsTheExportWithTheSystemsReason) {
    struct Case {
        const char* what;
        bool folder;  // a folder in the file's place, else its permission taken away
        int error;
    } cases[] = {
        {"a folder in its place", true, EISDIR},
        {"its permission taken away", false, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string clip = copyClip(std::string("clip ") + c.what);
        ExportTestProject project(64, 36, false, true, true);
        project.manager().setDuration(kClipSeconds);
        ASSERT_NE(placeClip(project, clip), nullptr);
        project.drawAt(1.0);
        if (c.folder) {
            std::filesystem::remove(clip);
            std::filesystem::create_directory(clip);
        }
        ExportCalls calls;
        project.manager().setExportVideoCallback(calls.callback());
        kytest::LogCapture log;
        const std::string movie = mFolder.file("movie.mp4");
        {
            std::unique_ptr<kytest::NoReadPermission> locked;
            if (!c.folder) locked = std::make_unique<kytest::NoReadPermission>(clip);
            EXPECT_FALSE(project.manager().exportVideo(movie, 0.25f));
        }
        EXPECT_EQ(project.manager().lastExportError(), KYZUExportErrorSourceUnreadable);
        EXPECT_EQ(project.manager().lastExportErrorDetail(), clip + ": " + std::strerror(c.error));
        EXPECT_FALSE(std::filesystem::exists(movie)) << "no file is made";
        EXPECT_EQ(calls.seen.size(), 1u) << "the start only";
        EXPECT_EQ(log.count(clip), 1u) << "said once";
    }
}

// A clip whose file is away when the project is read again (a new size)
// keeps its file: it shows nothing and the export refuses it as missing
// while the file is away, and once the file is back it shows and is
// exported again, a video with its sound.
TEST_F(MediaSourceReturn, AClipAwayWhenTheProjectIsReadAgainKeepsItsFile) {
    struct Case {
        const char* what;
        const char* fixture;
        bool cache;
    } cases[] = {
        {"a video decoded by the source", kClip, false},
        {"a video decoded by the frame cache", kClip, true},
        {"a still read by the source", "export_picture.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string clip = copyClip(std::string("clip ") + c.what, c.fixture);
        ExportTestProject project(64, 36, false, true, true, c.cache);
        project.manager().setDuration(kClipSeconds);
        KYZUMediaTrack* placed = placeClip(project, clip);
        ASSERT_NE(placed, nullptr);
        const std::string id = placed->uuid();
        const std::string stored = project.manager().internal()->projectJson();
        std::filesystem::remove(clip);
        ASSERT_TRUE(project.manager().resetEditSize(64, 36, true));

        auto* track = dynamic_cast<KYZUMediaTrack*>(project.manager().track(id));
        ASSERT_NE(track, nullptr);
        ASSERT_NE(track->resource(), nullptr);
        EXPECT_EQ(track->resource()->resourceType(), KYZUResourceTypeMediaFile);
        EXPECT_EQ(track->resource()->resourcePath(), clip);
        EXPECT_DOUBLE_EQ(track->duration(), kClipSeconds);
        EXPECT_EQ(project.manager().internal()->projectJson(), stored) << "written as it was";
        project.drawAt(1.0);
        EXPECT_LT(meanLevel(project.preview()), 1.0) << "nothing to show while it is gone";
        const std::string movie = mFolder.file(std::string("movie ") + c.what + ".mp4");
        EXPECT_FALSE(project.manager().exportVideo(movie, 0.25f));
        EXPECT_EQ(project.manager().lastExportError(), KYZUExportErrorSourceMissing);

        std::filesystem::copy_file(fixture(c.fixture), clip);
        project.drawAt(1.0);
        EXPECT_GT(meanLevel(project.preview()), kShown) << "the paused frame";
        ASSERT_NO_FATAL_FAILURE(expectTheMovieShowsIt(project, movie));
        if (std::string(c.fixture) == kClip) {
            ASSERT_NE(track->audio(), nullptr) << "the clip keeps its sound";
            const kytest::FFTestAudio sound = kytest::FFTestAudio::decode(movie);
            EXPECT_GT(peakOver(sound, 1.0, 3.0), 0.1) << "and its sound is heard once the file is back";
        }
    }
}

// A song whose file is away when the project is read again (a new size)
// keeps its track and its file: the export refuses it as missing, naming
// it, before a file is made, and once the file is back the movie has its
// tone.
TEST_F(MediaSourceReturn, ASongAwayWhenTheProjectIsReadAgainKeepsItsFile) {
    const std::string song = copyClip("song", "export_tone.wav");
    ExportTestProject project(64, 36, false, true, true);
    project.manager().setDuration(2.0);
    KYZUAudioTrack* placed = project.addAudioTrack(song);
    ASSERT_NE(placed, nullptr);
    const std::string id = placed->uuid();
    const std::string stored = project.manager().internal()->projectJson();
    std::filesystem::remove(song);
    ASSERT_TRUE(project.manager().resetEditSize(64, 36, true));

    auto* track = dynamic_cast<KYZUAudioTrack*>(project.manager().track(id));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->resource().resourcePath(), song);
    EXPECT_EQ(project.manager().internal()->projectJson(), stored) << "written as it was";
    ExportCalls calls;
    project.manager().setExportVideoCallback(calls.callback());
    const std::string movie = mFolder.file("movie.mp4");
    EXPECT_FALSE(project.manager().exportVideo(movie, 0.25f));
    EXPECT_EQ(project.manager().lastExportError(), KYZUExportErrorSourceMissing);
    EXPECT_EQ(project.manager().lastExportErrorDetail(), song);
    EXPECT_FALSE(std::filesystem::exists(movie)) << "no file is made";
    EXPECT_EQ(calls.seen.size(), 1u) << "the start only";

    std::filesystem::copy_file(fixture("export_tone.wav"), song);
    ASSERT_TRUE(project.manager().exportVideo(movie, 0.25f));
    const kytest::FFTestAudio sound = kytest::FFTestAudio::decode(movie);
    EXPECT_GT(peakOver(sound, 0.2, 1.8), 0.1) << "its tone, once the file is back";
}

// A host's stored project whose clip is away when it is read (or its
// permission taken) keeps the clip over its file: the project is written
// back as it was read, the clip shows nothing and the export refuses it as
// missing (or unreadable), naming it, before a file is made, and its cause
// is said once, not once a frame. Once the file is back at its path the
// next frame and the next movie show it, a video with its sound, with no
// call of the host's.
TEST_F(MediaSourceReturn, AStoredClipAwayIsWrittenBackAsReadAndShowsOnceItsFileIsBack) {
    struct Case {
        const char* what;
        const char* fixture;
        bool cache;
        double freeze;  // where the clip stands still, or none when negative
        bool locked;    // a copy whose permission is taken away, else a link taken away
    } cases[] = {
        {"a video decoded by the source", kClip, false, -1.0, false},
        {"a video decoded by the frame cache", kClip, true, -1.0, false},
        {"a video standing still", kClip, false, 2.5, false},
        {"a still read by the source", "export_picture.png", false, -1.0, false},
        {"a still whose permission is taken away", "export_picture.png", false, -1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A link stands for a file taken away and put back, without a copy;
        // a file whose permission is taken is a copy of its own.
        const std::string clip = mFolder.file(std::string("clip ") + c.what +
                                              std::filesystem::path(c.fixture).extension().string());
        if (c.locked) {
            std::filesystem::copy_file(fixture(c.fixture), clip);
        } else {
            std::filesystem::create_symlink(fixture(c.fixture), clip);
        }
        std::string json;
        {
            ExportTestProject stored(64, 36, false, true, true, c.cache);
            stored.manager().setDuration(kClipSeconds);
            KYZUMediaTrack* placed = placeClip(stored, clip);
            ASSERT_NE(placed, nullptr);
            if (c.freeze >= 0.0) placed->setFreezeTime(c.freeze);
            json = stored.manager().internal()->projectJson();
        }
        std::unique_ptr<kytest::NoReadPermission> locked;
        if (c.locked) {
            locked = std::make_unique<kytest::NoReadPermission>(clip);
        } else {
            std::filesystem::remove(clip);
        }

        kytest::LogCapture log;
        ExportTestProject host(64, 36, json, true, c.cache);
        EXPECT_EQ(host.manager().internal()->projectJson(), json) << "written back as it was read";
        host.drawAt(0.0);
        const size_t said = log.count(clip);
        EXPECT_GE(said, 1u);
        for (int frame = 1; frame < 50; ++frame) host.drawAt(frame / 25.0);
        EXPECT_LT(meanLevel(host.preview()), 1.0) << "nothing to show while it is gone";
        EXPECT_EQ(log.count(clip), said) << "once, not once a frame";
        ExportCalls calls;
        host.manager().setExportVideoCallback(calls.callback());
        const std::string movie = mFolder.file(std::string("movie ") + c.what + ".mp4");
        EXPECT_FALSE(host.manager().exportVideo(movie, 0.25f));
        EXPECT_EQ(host.manager().lastExportError(),
                  c.locked ? KYZUExportErrorSourceUnreadable : KYZUExportErrorSourceMissing);
        EXPECT_EQ(host.manager().lastExportErrorDetail(),
                  c.locked ? clip + ": " + std::strerror(EACCES) : clip);
        EXPECT_FALSE(std::filesystem::exists(movie)) << "no file is made";
        EXPECT_EQ(calls.seen.size(), 1u) << "the start only";

        if (c.locked) {
            locked.reset();
        } else {
            std::filesystem::create_symlink(fixture(c.fixture), clip);
        }
        host.drawAt(49 / 25.0);
        EXPECT_GT(meanLevel(host.preview()), kShown) << "the paused frame";
        host.drawAt(1.0);
        EXPECT_GT(meanLevel(host.preview()), kShown) << "another frame";
        ASSERT_NO_FATAL_FAILURE(expectTheMovieShowsIt(host, movie));
        if (std::string(c.fixture) == kClip && c.freeze < 0.0) {
            const kytest::FFTestAudio sound = kytest::FFTestAudio::decode(movie);
            EXPECT_GT(peakOver(sound, 1.0, 3.0), 0.1) << "and its sound is heard once the file is back";
        }
        EXPECT_EQ(host.manager().internal()->projectJson(), json) << "and written as it was";
    }
}
