/*
 * Checks how a path is sorted into image, video, audio or neither by its suffix, and what the
 * suffix tables contain. The first test compares fileTypeOf() with the three yes-or-no functions
 * on the same path, so they cannot drift apart. The second pins the order of the leading table
 * entries and then checks the rest for completeness and duplicates.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "editor/helper/FileTypes.h"

using namespace KYZUVideoEngine::Cutbench;

// Names of no file: the kind is the lower-cased suffix's.
TEST(FileTypes, WithNothingToReadTheKindComesFromTheLowerCasedSuffix) {
    struct Case {
        const char* path;
        // 0 is no known kind, 1 image, 2 video and 3 audio.
        int type;
    };
    // Only what follows the last dot counts: "clip.mp4.txt" is 0, and the dot in the folder "a.b"
    // changes nothing. Suffixes must match in full, so "mid" is 0 although "midi" is 3.
    const Case cases[] = {
        {"clip.MP4", 2},
        {"C:/a.b/clip.Mp4", 2},
        {"/home/u/clip.mp4", 2},
        {"clip.mp4.txt", 0},
        {"clip", 0},
        {"clip.", 0},
        {"photo.jepg", 0},
        {"song.mid", 0},
        {"x.mkv", 2},
        {"X.MKV", 2},
        {"clip.WebM", 2},
        {"clip.mts", 2},
        {"clip.MPG", 2},
        {"song.m4a", 3},
        {"song.FLAC", 3},
        {"voice.opus", 3},
        {"photo.JPEG", 1},
        {"scan.tif", 1},
        {"scan.TIFF", 1},
        {"still.webp", 1},
        {"notes.txt", 0},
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

// The tables hold the suffixes of every kind the engine reads, each once in
// lower and once in upper case and nothing twice: first avi, mp4 and mov;
// png, jpg, jpeg, bmp and gif; mp3, wav, midi and wma; then the others.
TEST(FileTypes, TheTablesNameEveryKindOnceInEachCase) {
    // The argument picks the form of the entries: 1 gives "*.avi", 0 gives ".mp3" and 2 gives
    // "png". The value 7 gives the same list as 2.
    const QStringList video = videoSuffixes(1);
    EXPECT_EQ(video.mid(0, 6), QStringList({"*.avi", "*.AVI", "*.MP4", "*.mov", "*.MOV", "*.mp4"}));
    const QStringList audio = audioSuffixes(0);
    EXPECT_EQ(audio.mid(0, 8),
              QStringList({".mp3", ".MP3", ".WAV", ".wav", ".MIDI", ".midi", ".WMA", ".wma"}));
    const QStringList image = imageSuffixes(2);
    EXPECT_EQ(image.mid(0, 10),
              QStringList({"png", "PNG", "JPG", "JPEG", "BMP", "GIF", "jpg", "jpeg", "bmp", "gif"}));
    EXPECT_EQ(imageSuffixes(7), image);
    const struct {
        QStringList table;
        QStringList added;
    } kinds[] = {
        {videoSuffixes(2), {"mkv", "webm", "m4v", "ts", "mts", "m2ts", "mpg", "mpeg", "flv", "wmv", "3gp"}},
        {audioSuffixes(2), {"m4a", "aac", "flac", "ogg", "oga", "opus"}},
        {imageSuffixes(2), {"tif", "tiff", "webp"}},
    };
    for (const auto& kind : kinds) {
        // removeDuplicates() changes the list it is called on and returns how many entries it took
        // out, so it works on a copy.
        QStringList distinct = kind.table;
        EXPECT_EQ(distinct.removeDuplicates(), 0) << kind.table.join(' ').toStdString();
        for (const QString& entry : kind.table) {
            // For "mkv" both "mkv" and "MKV" must be there exactly once. An entry in mixed case
            // fails unless both its forms are listed too.
            EXPECT_EQ(kind.table.count(entry.toLower()), 1) << entry.toStdString();
            EXPECT_EQ(kind.table.count(entry.toUpper()), 1) << entry.toStdString();
        }
        for (const QString& added : kind.added)
            EXPECT_TRUE(kind.table.contains(added)) << added.toStdString();
    }
}
