/*
 * Drives AssetPanel without a user at its dialogs: FileChooser answers with prepared files and
 * UserNotice hands its messages to the test. An import sorts files into the image, video or audio
 * list by their content, adds them to the list of all files as well, and queues sounds in the
 * AudioWaveforme singleton. The cases compare the paths in those lists, the messages and the
 * folder remembered in Settings. Answers and sinks must be set before importFiles runs, and the
 * fixture takes them out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

#include "editor/helper/FileTypes.h"
#include "editor/helper/Settings.h"
#include "editor/helper/UserNotice.h"
#include "editor/library/AssetPanel.h"
#include "editor/panels/AssetList.h"
#include "editor/sound/AudioWaveforme.h"
#include "editor/sound/RecordMicrophoneWidget.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/FileChooser.h"
#include "tests/editor/widgets/WidgetFixtures.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::widgetFixture;

namespace {

// Settings entry in which the panel remembers the folder of the last import.
const QString kFolderKey = QStringLiteral("asset/uploadFile");

// The files the waveform view loaded while the action ran, in its order.
template <class Action>
QStringList loadedWhile(Action action) {
    // The view is shared by the whole process, so files queued by an earlier case are finished
    // first; their signals would otherwise count for this action.
    AudioWaveforme* waveforms = AudioWaveforme::instance();
    while (waveforms->pendingFiles() > 0) QSignalSpy(waveforms, &AudioWaveforme::audioLoaded).wait(5000);
    // Connected after the earlier files are done and before the action runs, so it records what
    // the action queues and misses nothing loaded at once.
    QSignalSpy loaded(waveforms, &AudioWaveforme::audioLoaded);
    action();
    // Ends when nothing is pending, or when 5 seconds pass without a signal, so a stuck load gives
    // a short list and a failed comparison instead of a hang.
    while (waveforms->pendingFiles() > 0 && loaded.wait(5000)) {
    }
    QStringList files;
    for (const QList<QVariant>& call : loaded) files << call[0].toString();
    return files;
}

// Reads through the model in row order, so a comparison of the result also checks where a tile was
// put.
QStringList paths(const AssetList* list) {
    QStringList result;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        result << list->itemData(list->model()->index(row, 0)).path;
    return result;
}

// Answers the import dialogs with the files given, noting how each was set up.
class ImportAnswers : public ::testing::Test {
protected:
    // A folder left in the stored settings by an earlier case would change where the first dialog
    // opens.
    void SetUp() override { Settings::instance().remove(kFolderKey); }
    // The handlers refer to the fixture and to locals of a case, so they must not stay installed
    // after it.
    void TearDown() override {
        FileChooser::setAnswer({});
        UserNotice::setSink({});
    }

    void answer(const QStringList& files) {
        // The file list is copied into the handler, because the handler runs later, when an import
        // asks for files.
        FileChooser::setAnswer([this, files](QFileDialog& dialog) {
            titles << dialog.windowTitle();
            filters << dialog.nameFilters().join(QLatin1Char(';'));
            folders << dialog.directory().absolutePath();
            return files;
        });
    }

    // One entry for each dialog answered, over all imports of a case; an import after the first is
    // therefore checked through last().
    QStringList titles, filters, folders;
};

using AssetPanelTest = ImportAnswers;

}  // namespace

TEST_F(AssetPanelTest, StartsWithTheDemoFilesInTheirListsAndTheAudioQueued) {
    std::unique_ptr<AssetPanel> made;
    // The panel is built inside the action because its constructor is what queues the demo sound.
    const QStringList loaded = loadedWhile([&made] { made = std::make_unique<AssetPanel>(); });
    AssetPanel& panel = *made;
    const QString img = QCoreApplication::applicationDirPath() + QStringLiteral("/EditAsset/img/");
    // The seven demo files split into five images, one video and one sound.
    EXPECT_EQ(paths(panel.allList()).size(), 7);
    EXPECT_EQ(paths(panel.imageList()).size(), 5);
    EXPECT_EQ(paths(panel.videoList()), QStringList{img + "1111.mp4"});
    EXPECT_EQ(paths(panel.audioList()), QStringList{img + "1111.mp3"});
    EXPECT_EQ(loaded, QStringList{img + "1111.mp3"});
    EXPECT_EQ(panel.listStack()->currentWidget(), panel.allList());
    // The list of all files is in view at the start, so its tab comes last, when switching to it
    // is a real change.
    const struct {
        int tab;
        AssetList* list;
    } tabs[] = {{2, panel.audioList()}, {3, panel.imageList()}, {1, panel.videoList()}, {0, panel.allList()}};
    for (const auto& t : tabs) {
        emit panel.signal_optionChanged(t.tab);
        EXPECT_EQ(panel.listStack()->currentWidget(), t.list) << t.tab;
    }
}

TEST_F(AssetPanelTest, ImportsAppendInOrderQueueOnlyAudioAndRememberTheFolder) {
    kytest::TempDir temp;
    // A space and Chinese characters in the folder show that paths survive the import and the
    // settings unchanged.
    const QString folder = kytest::qtPath(temp.file("素材 文件夹"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Suffixes in capitals must be sorted like those in small letters.
    const QStringList files = {folder + "/v.MOV", folder + "/p.JPEG", folder + "/a.wav"};
    QFile::copy(widgetFixture("widgets_10s.mp4"), files[0]);
    QFile::copy(widgetFixture("widgets_1080p.png"), files[1]);
    QFile::copy(widgetFixture("widgets_tone.wav"), files[2]);
    AssetPanel panel;
    const QStringList demo = paths(panel.allList());

    answer(files);
    const QStringList loaded = loadedWhile([&panel] { panel.importFiles(); });
    EXPECT_EQ(paths(panel.allList()), demo + files);
    EXPECT_EQ(paths(panel.videoList()).last(), files[0]);
    EXPECT_EQ(paths(panel.imageList()).last(), files[1]);
    EXPECT_EQ(paths(panel.audioList()).last(), files[2]);
    EXPECT_EQ(loaded, QStringList{files[2]});
    // The folder is stored without the file name, ready to be the next dialog's directory.
    EXPECT_EQ(Settings::string(kFolderKey, {}), folder);

    // Rebuilds the dialog's pattern from the three suffix tables in the order sound, image, video.
    // A space follows each entry, the last one included, and the filter has to match to the
    // character.
    QString pattern;
    for (const QStringList& table : {audioSuffixes(1), imageSuffixes(1), videoSuffixes(1)})
        pattern += table.join(QLatin1Char(' ')) + QLatin1Char(' ');
    EXPECT_EQ(pattern.count(QStringLiteral("*.AVI ")), 1) << "each entry once";
    EXPECT_EQ(titles, QStringList{QString::fromUtf8("图片视频或音频")});
    EXPECT_EQ(filters, QStringList{QString::fromUtf8("图片视频或音频(%1)").arg(pattern)});
    // With nothing remembered, the dialog opens in the current directory.
    EXPECT_EQ(folders, QStringList{QDir(QStringLiteral(".")).absolutePath()});

    // The next import opens where the last one was; a cancel keeps it.
    answer({});
    panel.importFiles();
    // The handler notes the directory before it answers, so even a cancelled import shows where it
    // opened.
    EXPECT_EQ(folders.last(), folder);
    EXPECT_EQ(Settings::string(kFolderKey, {}), folder);

    // A first file of no media type is refused, its folder still kept.
    const QString other = kytest::qtPath(temp.file("other"));
    QDir().mkpath(other);
    int told = 0;
    UserNotice::setSink([&told](QWidget*, const QString&, const QString&) { ++told; });
    // The two files lie in different folders, which shows that the first one sets the remembered
    // folder even though it is refused itself.
    answer({other + "/x.txt", files[1]});
    panel.importFiles();
    // The picture was imported before and gets a second tile: a path already in the list is not
    // skipped.
    EXPECT_EQ(paths(panel.allList()), demo + files + QStringList{files[1]});
    EXPECT_EQ(Settings::string(kFolderKey, {}), other);
    EXPECT_EQ(told, 1);
}

TEST_F(AssetPanelTest, ARecordingEndsTheAllAndAudioLists) {
    AssetPanel panel;
    const QString wav = widgetFixture("widgets_tone.wav");
    // Sending the dialog's own signal stands for a finished recording, so no microphone is needed.
    emit panel.microphoneDialog()->signal_recordFinished(wav);
    EXPECT_EQ(paths(panel.allList()).last(), wav);
    EXPECT_EQ(paths(panel.audioList()).last(), wav);
    // Row 1 follows the single demo sound in row 0.
    EXPECT_EQ(panel.audioList()->itemData(panel.audioList()->model()->index(1, 0)).kind, 2);
}

namespace {

// Bytes of no format: the same everywhere, from a seeded generator.
std::string noise(size_t size) {
    // The C++ standard fixes the sequence mt19937 gives for a seed, so a failure can be repeated
    // on another platform.
    std::mt19937 generator(57);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

}  // namespace

// Each file the engine cannot read is refused: no tile in any list, a log
// line naming it and why, and, after the readable files are in, one box
// naming every refused file and why.
TEST_F(AssetPanelTest, AnImportRefusesUnreadableFilesWithOneMessageAfterTheOthersAreIn) {
    kytest::TempDir temp;
    // Each with the start of the cause the box gives; FFmpeg's own words
    // follow where it opened nothing.
    struct Refused {
        const char* name;
        std::string bytes;
        const char* cause;
    };
    // An empty file, noise under a video and a sound name, and text under a picture name. For the
    // song the expected text stops at the opening bracket, which leaves the words inside it free.
    const Refused refused[] = {
        {"clip.mp4", "", "文件是空的"},
        {"noise.mov", noise(300 * 1024),
         "不是能读的视频、音频或图片（Invalid data found when processing input）"},
        {"song.mp3", noise(4096), "不是能读的视频、音频或图片（"},
        {"picture.png", "not a picture", "其中没有能读的画面"},
    };
    QStringList files;
    for (const Refused& r : refused) files << kytest::qtPath(temp.write(r.name, r.bytes));
    const QString good = kytest::qtPath(temp.file("v.MOV"));
    QFile::copy(widgetFixture("widgets_10s.mp4"), good);
    // The readable file goes between refused ones, so the import has to carry on after a refusal
    // and still refuse what comes later.
    files.insert(2, good);
    // This path is never written, which makes it the case of a missing file.
    files << kytest::qtPath(temp.file("gone.mp4"));

    AssetPanel panel;
    const QStringList demo = paths(panel.allList());
    const int images = panel.imageList()->rowCount();
    const int sounds = panel.audioList()->rowCount();
    QStringList told;
    // Stays at -1 if no box is shown, which no row count can equal.
    int rowsWhenTold = -1;
    UserNotice::setSink([&](QWidget* parent, const QString& title, const QString& text) {
        // The comparison prints as 1 when the panel is the box's parent, which is the 1 that opens
        // the expected first line.
        told << QStringLiteral("%1 %2\n%3").arg(parent == &panel).arg(title, text);
        // Counted while the box is being shown, because afterwards the order of the two events
        // could no longer be told.
        rowsWhenTold = panel.allList()->rowCount();
    });
    answer(files);
    kytest::QtMessages log;
    panel.importFiles();

    EXPECT_EQ(paths(panel.allList()), demo + QStringList{good});
    EXPECT_EQ(paths(panel.videoList()).last(), good);
    EXPECT_EQ(panel.imageList()->rowCount(), images);
    EXPECT_EQ(panel.audioList()->rowCount(), sounds);
    EXPECT_EQ(rowsWhenTold, demo.size() + 1) << "the box comes after the readable file is in";
    ASSERT_EQ(told.size(), 1);
    const QStringList lines = told.front().split('\n');
    // Title, introduction, the four refused files and the missing one make 7 lines. The check is
    // fatal because the lines are read by index below.
    ASSERT_EQ(lines.size(), 3 + static_cast<int>(std::size(refused))) << told.front().toStdString();
    EXPECT_EQ(lines[0], QString::fromUtf8("1 文件无法读取"));
    EXPECT_EQ(lines[1], QString::fromUtf8("以下文件无法读取，没有加入："));
    for (size_t i = 0; i < std::size(refused); ++i) {
        const QString start =
            QString::fromUtf8("%1：%2").arg(refused[i].name, QString::fromUtf8(refused[i].cause));
        // Refused files keep their order and the readable one has no line, so entry i of the table
        // stands two lines further down.
        EXPECT_TRUE(lines[2 + static_cast<int>(i)].startsWith(start))
            << lines[2 + static_cast<int>(i)].toStdString();
    }
    EXPECT_EQ(lines.last(), QString::fromUtf8("gone.mp4：文件不存在"));
    const QStringList warnings = log.lines(QtWarningMsg);
    for (const QString& file : files) {
        if (file == good) continue;
        // The full path is searched for, so a warning about one file cannot count for another.
        EXPECT_EQ(warnings.filter(file + QStringLiteral(" cannot be read")).size(), 1)
            << file.toStdString() << " in\n"
            << warnings.join('\n').toStdString();
    }

    // An import of readable files alone says nothing.
    told.clear();
    answer({good});
    panel.importFiles();
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(paths(panel.allList()).last(), good);
}

// New tiles go at the end of the lists: after an import the list in view
// shows the first of them, scrolled to it.
// Where a file's content and its name disagree, the content decides: a
// movie with sound named as a song is a video with its picture, a still
// named as a movie an image, a sound named as a movie a sound; each is
// imported without a word into the list of what it holds.
TEST_F(AssetPanelTest, AWronglyNamedFileIsImportedAsItsContentSays) {
    kytest::TempDir temp;
    struct Kind {
        const char* fixture;
        const char* name;
        int type;  // 1 image, 2 video, 3 audio
    };
    const Kind kinds[] = {{"kind_talk.mp4", "talk.mp3", 2},
                          {"kind_still.png", "still.mp4", 1},
                          {"kind_song.m4a", "song.mov", 3},
                          {"kind_photo.jpg", "photo.wav", 1}};
    AssetPanel panel;
    QStringList told;
    UserNotice::setSink([&](QWidget*, const QString& title, const QString& text) { told << title + text; });
    QStringList files;
    for (const Kind& k : kinds) {
        files << kytest::qtPath(temp.file(k.name));
        // Only the name changes in the copy; a fixture that cannot be copied stops the case here
        // instead of showing up as a refused file.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KY_FIXTURE_DIR "/") + k.fixture, files.last())) << k.fixture;
    }
    answer(files);
    const QStringList waveforms = loadedWhile([&] { panel.importFiles(); });
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    // Indexed by the type number; the null entry fills place 0, since types start at 1.
    AssetList* const lists[] = {nullptr, panel.imageList(), panel.videoList(), panel.audioList()};
    for (int i = 0; i < files.size(); ++i) {
        const Kind& k = kinds[i];
        SCOPED_TRACE(k.name);
        EXPECT_EQ(fileTypeOf(files[i]), k.type);
        // Looks in all three lists, so a file that also landed in a wrong one is caught.
        for (int type = 1; type <= 3; ++type)
            EXPECT_EQ(paths(lists[type]).contains(files[i]), type == k.type);
        AssetList* list = lists[k.type];
        for (int row = 0; row < list->rowCount(); ++row) {
            const AssetItemData tile = list->itemData(list->model()->index(row, 0));
            // Demo tiles share the list, so the imported tile is found by its path.
            if (tile.path != files[i]) continue;
            EXPECT_EQ(tile.mediaType, k.type);
            EXPECT_FALSE(tile.thumbnail.isNull()) << "the tile shows a picture";
            if (k.type == 2) {
                EXPECT_GT(tile.durationFrames, 20) << "about a second of the movie";
            }
        }
        // Only the sound may reach the waveform view. The movie named talk.mp3 must not, although
        // it has sound and a sound's suffix.
        EXPECT_EQ(waveforms.contains(files[i]), k.type == 3);
    }
}

TEST_F(AssetPanelTest, AfterAnImportTheListShowsItsFirstNewTile) {
    kytest::TempDir temp;
    QStringList files;
    // Twelve tiles on top of the demo files are more than the small panel below can show at once.
    for (int i = 0; i < 12; ++i) {
        files << kytest::qtPath(temp.file("p" + std::to_string(i) + ".png"));
        QFile::copy(widgetFixture("widgets_1080p.png"), files.back());
    }
    AssetPanel panel;
    panel.resize(400, 300);
    panel.show();
    // Tile rectangles and scroll ranges depend on the laid out window, so the case waits until it
    // is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    AssetList& list = *panel.allList();
    // New tiles are appended, so the row count before the import is the row of the first new one.
    const int first = list.rowCount();
    auto shown = [&list](int row) {
        // True as soon as part of the tile lies in the viewport.
        return list.viewport()->rect().intersects(list.visualRect(list.model()->index(row, 0)));
    };
    answer(files);
    panel.importFiles();
    // Lets layout and scrolling that were put off to the event loop take place before positions
    // are read.
    QCoreApplication::processEvents();
    // If the whole list fitted, the checks below would pass without any scrolling.
    ASSERT_GT(list.verticalScrollBar()->maximum(), 0) << "the list must be too long for its view";
    EXPECT_TRUE(shown(first)) << "the first new tile is out of sight";
    // Stricter than shown(): the tile's upper left corner has to be in view, not just its lower
    // edge.
    EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(list.model()->index(first, 0)).topLeft()));
}

// Every kind the engine reads that the import dialog offers beyond the
// first ones: each is in the dialog's filter in both cases, is imported
// into the list of its kind without a word, and its tile shows its picture
// (a still or a video's first frame), whatever the case of its name. A
// name of another kind is refused with the import's message, which names
// it and why, as is a kind the engine does not read after all.
TEST_F(AssetPanelTest, EveryOfferedKindIsImportedAndAFileOfAnotherKindIsRefusedWithTheMessage) {
    kytest::TempDir temp;
    struct Kind {
        const char* fixture;
        const char* name;
        int type;  // 1 image, 2 video, 3 audio
    };
    // Some fixtures serve two rows or take a name in capitals, so the same content is tried with
    // both spellings of a suffix.
    const Kind kinds[] = {
        {"kind_clip.mkv", "clip.mkv", 2},     {"kind_clip.mkv", "CLIP.MKV", 2},
        {"kind_clip.webm", "clip.webm", 2},   {"kind_clip.m4v", "clip.m4v", 2},
        {"kind_clip.ts", "clip.ts", 2},       {"kind_clip.mts", "clip.mts", 2},
        {"kind_clip.m2ts", "clip.m2ts", 2},   {"kind_clip.mpg", "clip.mpg", 2},
        {"kind_clip.mpeg", "clip.mpeg", 2},   {"kind_clip.flv", "clip.flv", 2},
        {"kind_clip.wmv", "clip.wmv", 2},     {"kind_clip.3gp", "clip.3gp", 2},
        {"kind_song.m4a", "song.m4a", 3},     {"kind_song.aac", "song.aac", 3},
        {"kind_song.flac", "song.FLAC", 3},   {"kind_song.ogg", "song.ogg", 3},
        {"kind_song.oga", "song.oga", 3},     {"kind_song.opus", "song.opus", 3},
        {"kind_still.tif", "still.tif", 1},   {"kind_still.tiff", "still.TIFF", 1},
        {"kind_still.webp", "still.webp", 1}, {"kind_photo.jpg", "PHOTO.JPEG", 1},
    };
    AssetPanel panel;
    QStringList told;
    UserNotice::setSink([&](QWidget* parent, const QString& title, const QString& text) {
        told << QStringLiteral("%1 %2\n%3").arg(parent == &panel).arg(title, text);
    });
    QStringList files;
    for (const Kind& k : kinds) {
        files << kytest::qtPath(temp.file(k.name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KY_FIXTURE_DIR "/") + k.fixture, files.last())) << k.fixture;
    }
    answer(files);
    panel.importFiles();
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    // The case has opened one dialog so far. Should there be none, value(0) gives an empty string
    // and the checks fail without a crash.
    const QString filter = filters.value(0);
    for (int i = 0; i < files.size(); ++i) {
        const Kind& k = kinds[i];
        SCOPED_TRACE(k.name);
        const QString suffix = QFileInfo(files[i]).suffix();
        // The space after the entry marks its end; without it, *.tif would also be found inside
        // *.tiff.
        for (const QString& entry : {suffix.toLower(), suffix.toUpper()})
            EXPECT_TRUE(filter.contains(QStringLiteral("*.%1 ").arg(entry))) << entry.toStdString();
        AssetList* list = k.type == 1   ? panel.imageList()
                          : k.type == 2 ? panel.videoList()
                                        : panel.audioList();
        EXPECT_TRUE(paths(list).contains(files[i]));
        EXPECT_TRUE(paths(panel.allList()).contains(files[i]));
        for (int row = 0; row < list->rowCount(); ++row) {
            const AssetItemData tile = list->itemData(list->model()->index(row, 0));
            if (tile.path != files[i]) continue;
            EXPECT_EQ(tile.mediaType, k.type);
            EXPECT_FALSE(tile.thumbnail.isNull()) << "the tile shows a picture";
            if (k.type == 2) {
                EXPECT_GT(tile.durationFrames, 0);
            }
        }
    }

    // Taken after the good import, so the refused files below must leave it as it is.
    const int rows = panel.allList()->rowCount();
    // The length of 8 is given because the text holds zero bytes: four letters, three zeros and a
    // 6.
    const QString midi = QString::fromStdString(temp.write("song.midi", std::string("MThd\0\0\0\6", 8)));
    answer({kytest::qtPath(temp.write("notes.txt", "words")), kytest::qtPath(temp.write("README", "words")),
            midi});
    panel.importFiles();
    EXPECT_EQ(panel.allList()->rowCount(), rows);
    ASSERT_EQ(told.size(), 1);
    const QStringList lines = told.front().split('\n');
    // Title, introduction and one line for each of the three files. The missing box of the first
    // import shows here too, since told then holds just this one entry.
    ASSERT_EQ(lines.size(), 5) << told.front().toStdString();
    EXPECT_EQ(lines[0], QString::fromUtf8("1 文件无法读取"));
    // The first two files are turned down for their names, and the cause quotes the suffix or says
    // there is none. The third gets the cause for content that cannot be read, so its name was
    // accepted.
    EXPECT_EQ(lines[2], QString::fromUtf8("notes.txt：不是图片、视频或音频文件（不支持 .txt 文件）"));
    EXPECT_EQ(lines[3], QString::fromUtf8("README：不是图片、视频或音频文件（文件名没有后缀）"));
    EXPECT_TRUE(lines[4].startsWith(QString::fromUtf8("song.midi：不是能读的视频、音频或图片（")))
        << lines[4].toStdString();
}
