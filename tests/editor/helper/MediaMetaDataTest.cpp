/*
 * Checks what the editor reads from media files: stream data for video and audio, and the picture
 * grabbed for thumbnails. Expected pixels come from running the ffmpeg program on the same
 * fixture, and the sizes of tagged files from the engine's own resource class. The stream data
 * describes the last video stream while the grab takes the first, so a file with two streams has
 * different sizes in the two tests. Unreadable input must end in zeros or a null image, in bounded
 * time and without leaving descriptors open.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include <QFile>

#include "Render/Edit/KYZUResource.h"
#include "editor/helper/GlobalAudio.h"
#include "editor/helper/GlobalVideo.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

QString fixture(const char* name) {
    return QString::fromStdString(std::string(KY_FIXTURE_DIR) + "/" + name);
}

int openFileDescriptors() {
    int count = 0;
    // The iterator's own descriptor is counted too. It is there in both counts that get compared,
    // so it cancels out.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// What ffmpeg's own program decodes as the first picture, in RGB24: as
// stored, or turned as its players show it.
std::string ffmpegFirstPicture(const QString& path, bool turned = false) {
    // Raw video has no header, so the output is exactly width * height * 3 bytes, for example
    // 172800 for 320 by 180. The callers check that length before they compare pixels.
    return kytest::commandOutput(std::string("ffmpeg -nostdin -v error ") + (turned ? "" : "-noautorotate ") +
                                 "-i " + kytest::shellQuote(path.toStdString()) +
                                 " -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
}

// The mean difference per byte of an RGB888 picture and the rows of RGB24
// bytes of its size.
double meanDifference(const QImage& image, const std::string& rgb) {
    double difference = 0;
    for (int y = 0; y < image.height(); ++y) {
        // QImage pads its rows to a multiple of four bytes while the raw rows are packed, so the
        // image is read by scan line and the string by a computed offset.
        const uchar* row = image.constScanLine(y);
        const char* want = rgb.data() + size_t(y) * image.width() * 3;
        // char may be signed, and without the cast to uchar a byte of 200 could read as -56.
        for (int x = 0; x < image.width() * 3; ++x) difference += std::abs(int(row[x]) - int(uchar(want[x])));
    }
    return difference / double(rgb.size());
}

}  // namespace

TEST(MediaMetaData, AVideoReportsItsLastVideoStream) {
    struct Case {
        const char* file;
        int fps, width, height;
        double duration;
    };
    const Case cases[] = {
        {"helper_2997.mp4", 29, 320, 180, 3.0},        {"helper_1080p.mp4", 25, 1920, 1080, 2.0},
        {"helper_two_streams.mp4", 25, 320, 240, 2.0}, {"helper_rotated.mp4", 25, 640, 360, 2.0},
        {"helper_av.mp4", 25, 320, 180, 2.0},
    };
    for (const Case& c : cases) {
        const VideoMetaData data = GlobalVideo::getVideoMetaData(fixture(c.file));
        EXPECT_EQ(data.fps, c.fps) << c.file;
        EXPECT_EQ(data.width, c.width) << c.file;
        EXPECT_EQ(data.height, c.height) << c.file;
        EXPECT_NEAR(data.duration, c.duration, 0.1) << c.file;
        // The tolerance of 3 leaves room for a frame rate cut to a whole number. At 29.97 frames a
        // second reported as 29, three seconds give 87 where the file can hold 90.
        EXPECT_NEAR(double(data.frameCount), c.duration * data.fps, 3.0) << c.file;
    }
    // A file without a video stream is no error here; its fields just stay zero.
    const VideoMetaData sound = GlobalVideo::getVideoMetaData(fixture("helper_tone.mp3"));
    EXPECT_EQ(sound.width, 0);
    EXPECT_EQ(sound.fps, 0);
    EXPECT_EQ(sound.duration, 0.0);
}

TEST(MediaMetaData, AnAudioStreamReportsItsLengthChannelsRateAndBitRate) {
    const AudioMetaData tone = GlobalAudio::getAudioMetaData(fixture("helper_tone.mp3"));
    EXPECT_NEAR(tone.duration, 10.0, 0.05);
    EXPECT_EQ(tone.channels, 2);
    EXPECT_EQ(tone.sampleRate, 44100);
    EXPECT_NEAR(tone.bitRate, 128.0f, 8.0f);

    const AudioMetaData track = GlobalAudio::getAudioMetaData(fixture("helper_av.mp4"));
    EXPECT_EQ(track.channels, 1);
    EXPECT_EQ(track.sampleRate, 48000);
    EXPECT_NEAR(track.duration, 2.0, 0.1);
    // A video from which no audio stream is read reports a sample rate of 0, which callers can use
    // to tell that there is no sound.
    EXPECT_EQ(GlobalAudio::getAudioMetaData(fixture("helper_1080p.mp4")).sampleRate, 0);
}

TEST(MediaMetaData, UnreadableFilesGiveZerosAndOneLine) {
    kytest::TempDir folder;
    const QString empty = QString::fromStdString(folder.write("empty.mp4", ""));
    const QString text = QString::fromStdString(folder.write("notes.mp4", "a shopping list, not a movie\n"));
    const QString missing = QString::fromStdString(folder.file("missing.mp4"));
    struct Case {
        QString path;
        int lines;
    };
    // A missing file is silent, while a file that exists but cannot be read logs one debug line
    // per call. The video call and the audio call after it therefore add up to 2 * lines. The
    // collector is made anew in each round, so the counts start from zero.
    for (const Case& c : {Case{missing, 0}, Case{empty, 1}, Case{text, 1}}) {
        kytest::QtMessages messages;
        const VideoMetaData video = GlobalVideo::getVideoMetaData(c.path);
        EXPECT_EQ(video.width, 0) << c.path.toStdString();
        EXPECT_EQ(video.duration, 0.0) << c.path.toStdString();
        ASSERT_EQ(messages.count(QtDebugMsg), c.lines) << c.path.toStdString();
        if (c.lines) {
            EXPECT_EQ(messages.lines(QtDebugMsg).first(), "GlobalVideo::getVideoMetaData File:Error");
        }
        EXPECT_EQ(GlobalAudio::getAudioMetaData(c.path).sampleRate, 0);
        EXPECT_EQ(messages.count(QtDebugMsg), 2 * c.lines) << c.path.toStdString();
    }

    // A name with Chinese characters and a space must come through the conversion from QString to
    // the path that is opened.
    const QString chinese = QString::fromStdString(folder.file("素材 1.mp4"));
    ASSERT_TRUE(QFile::copy(fixture("helper_2997.mp4"), chinese));
    EXPECT_EQ(GlobalVideo::getVideoMetaData(chinese).fps, 29);
    EXPECT_EQ(GlobalVideo::CreateImgToVideo(chinese, 0).size(), QSize(320, 180));
}

TEST(MediaMetaData, TheGrabIsTheFirstPictureOfTheFirstVideoStreamAtItsCodedSize) {
    struct Case {
        const char* file;
        QSize size;
    };
    const Case cases[] = {
        {"helper_1080p.mp4", {1920, 1080}},
        {"helper_two_streams.mp4", {640, 360}},
        {"helper_rotated.mp4", {640, 360}},
        {"helper_2997.mp4", {320, 180}},
    };
    for (const Case& c : cases) {
        const QImage image = GlobalVideo::CreateImgToVideo(fixture(c.file), 0);
        ASSERT_EQ(image.size(), c.size) << c.file;
        EXPECT_EQ(image.format(), QImage::Format_RGB888) << c.file;
        const std::string expected = ffmpegFirstPicture(fixture(c.file));
        // meanDifference reads as many bytes as the image has, so the expected string must be
        // known to be that long before it is called.
        ASSERT_EQ(expected.size(), size_t(c.size.width()) * c.size.height() * 3) << c.file;
        // Two decoders may round differently when they convert to RGB, so a mean difference below
        // 2 of 255 counts as equal.
        EXPECT_LT(meanDifference(image, expected), 2.0) << c.file;
    }
}

// The picture thumbnails are made from stands as players show the video:
// turned by its display matrix as ffmpeg's own program turns it, and by a
// rotation tag of any angle as the engine turns it (its picture's size is
// the one the engine reports).
TEST(MediaMetaData, TheShownPictureIsTurnedAsTheVideoIsShown) {
    const char* matrices[] = {"helper_rotated.mp4", "edit_clip_rotate90.mp4", "edit_clip_rotate270.mp4",
                              "helper_2997.mp4"};
    for (const char* file : matrices) {
        const QImage shown = GlobalVideo::shownPicture(fixture(file), 0);
        const std::string expected = ffmpegFirstPicture(fixture(file), true);
        ASSERT_EQ(expected.size(), size_t(shown.width()) * shown.height() * 3) << file;
        // The byte count is the same for 640 by 360 and 360 by 640, so it is this comparison of
        // pixels that tells a turned picture from an unturned one.
        EXPECT_LT(meanDifference(shown, expected), 2.0) << file;
    }
    const char* tags[] = {"edit_clip_tag-90.mkv", "edit_clip_tag45.mkv", "edit_clip_tag46.mkv",
                          "edit_clip_tag226.mkv", "edit_clip_tag316.mkv"};
    for (const char* file : tags) {
        // For the rotation tags only the size is compared, with the size the engine reports for
        // the same file.
        const KYEdit::KYZUResource shownByEngine(KYEdit::KYZUResourceTypeMediaFile,
                                                 fixture(file).toStdString());
        ASSERT_TRUE(shownByEngine.isValid()) << file;
        EXPECT_EQ(GlobalVideo::shownPicture(fixture(file), 0).size(),
                  QSize(shownByEngine.width(), shownByEngine.height()))
            << file;
    }
}

TEST(MediaMetaData, AFileWithoutAPictureGivesANullImageAndNothingStaysOpen) {
    kytest::TempDir folder;
    const QString empty = QString::fromStdString(folder.write("empty.mp4", ""));
    const QString files[] = {fixture("helper_tone.mp3"), fixture("helper_truncated.mp4"), empty,
                             QString::fromStdString(folder.file("missing.mp4"))};
    for (const QString& file : files) {
        // The grab runs on a thread of its own so that its time can be measured: one that needs
        // more than five seconds fails the test.
        auto grab = std::async(std::launch::async, [file] { return GlobalVideo::CreateImgToVideo(file, 0); });
        ASSERT_EQ(grab.wait_for(std::chrono::seconds(5)), std::future_status::ready) << file.toStdString();
        EXPECT_TRUE(grab.get().isNull()) << file.toStdString();
    }

    // The baseline is taken after the grabs above, so descriptors that the libraries may open once
    // and keep are less likely to be counted as a leak.
    const int before = openFileDescriptors();
    QImage kept;
    for (int i = 0; i < 100; ++i) {
        // Readable and truncated files alternate, so both the successful and the failing path have
        // to close what they opened. The last round is i = 99, which is odd, so the image kept is
        // the 320 by 180 one.
        kept = GlobalVideo::CreateImgToVideo(fixture(i % 2 ? "helper_2997.mp4" : "helper_truncated.mp4"), i);
        (void)GlobalVideo::getVideoMetaData(fixture("helper_av.mp4"));
        (void)GlobalAudio::getAudioMetaData(fixture("helper_av.mp4"));
    }
    EXPECT_EQ(openFileDescriptors(), before);
    ASSERT_EQ(kept.size(), QSize(320, 180));
    // The image outlives every FFmpeg object of its grab.
    EXPECT_GT(kept.pixelColor(160, 90).alpha(), 0);
}
