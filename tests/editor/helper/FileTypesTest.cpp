#include <gtest/gtest.h>

#include <QStringList>

#include "editor/helper/FileTypes.h"

using namespace KYZUVideoEngine::Cutbench;

TEST(FileTypes, TheKindComesFromTheLowerCasedSuffixAlone) {
    struct Case {
        const char* path;
        int type;
    };
    const Case cases[] = {
        {"clip.MP4", 2},
        {"C:/a.b/clip.Mp4", 2},
        {"/home/u/clip.mp4", 2},
        {"clip.mp4.txt", 0},
        {"clip", 0},
        {"clip.", 0},
        {"photo.jepg", 0},
        {"song.mid", 0},
        {"x.mkv", 0},
        {"song.MIDI", 3},
        {"x.wma", 3},
        {"a.PNG", 1},
        {"still.jpeg", 1},
        {"loop.GIF", 1},
        {"voice.wav", 3},
        {"a.mov", 2},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(fileTypeOf(path), c.type) << c.path;
        EXPECT_EQ(isImageFile(path), c.type == 1) << c.path;
        EXPECT_EQ(isVideoFile(path), c.type == 2) << c.path;
        EXPECT_EQ(isAudioFile(path), c.type == 3) << c.path;
    }
}

TEST(FileTypes, TheTablesAreKeptAsTheImportDialogsShowThem) {
    EXPECT_EQ(videoSuffixes(1), QStringList({"*.avi", "*.AVI", "*.MP4", "*.mov", "*.MOV", "*.AVI", "*.mp4"}));
    EXPECT_EQ(audioSuffixes(0),
              QStringList({".mp3", ".MP3", ".WAV", ".wav", ".MIDI", ".midi", ".WMA", ".wma"}));
    const QStringList bare{"png", "PNG", "JPG", "JEPG", "BMP", "GIF", "jpg", "jpeg", "bmp", "gif"};
    EXPECT_EQ(imageSuffixes(2), bare);
    EXPECT_EQ(imageSuffixes(7), bare);
}
