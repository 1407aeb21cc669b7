/*
 * Runs real exports through the preview player and judges them from outside: by the boxes the
 * notifier recorded, by the files in a temporary folder, and by the finished movie as FFProbe and
 * FFTestDecoder read it. The fixture first shows the player, then installs a notifier on it; a
 * test starts an engine, adds clips and calls exportTo, which gives back whether the export
 * succeeded. Boxes pile up in the notifier, so a test with several exports clears them or installs
 * a fresh notifier in between.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <QAudioFormat>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "editor/model/AudioManager.h"
#include "tests/editor/preview/gl/PreviewFixture.h"
#include "tests/support/FFProbe.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/ExportNotifier.h"
#include "tests/support/editor/MemoryAudioSink.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

class GLVideoPlayerExport : public kytest::PreviewFixture {
protected:
    void SetUp() override {
        kytest::PreviewFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so control still
        // comes back here; the notifier can be built on an existing player only.
        if (!mPlayer) return;
        mNotifier = std::make_unique<kytest::ExportNotifier>(*mPlayer);
        player().setNotifier(mNotifier.get());
    }

    bool exportTo(const QString& path) { return kytest::exportAndWait(player(), path); }
    // A notifier that has pressed nothing yet.
    void freshNotifier() {
        // The new notifier is installed before the move destroys the old one, so the player is
        // never left with a pointer to a freed notifier.
        auto next = std::make_unique<kytest::ExportNotifier>(*mPlayer);
        player().setNotifier(next.get());
        mNotifier = std::move(next);
    }

    // The player is given a raw pointer to this. TearDown destroys the player before the fixture's
    // members go, so the notifier outlives it.
    std::unique_ptr<kytest::ExportNotifier> mNotifier;
    kytest::ExportNotifier& notifier() { return *mNotifier; }
    kytest::TempDir folder;
};

// A box as the notifier records it: the kind, then a number, the title and the text in
// parentheses. The test compares the whole string.
const QString kWarning = QString::fromUtf8("information(1, 导出警告, 你还未添加素材，无法导出!)");

}  // namespace

// The first call meets an empty project, the second one of exactly 0.01 s, so the limit itself is
// still refused. Both warnings land in the same notifier, hence the list of two, and no progress
// run may have begun.
TEST_F(GLVideoPlayerExport, AProjectOfAtMostAHundredthOfASecondIsNotExported) {
    const QString path = QString::fromStdString(folder.file("short.mp4"));
    startEngine();
    player().exportVideo(path);
    addStill(0.01);
    player().exportVideo(path);
    EXPECT_EQ(notifier().boxes, QStringList({kWarning, kWarning}));
    EXPECT_EQ(notifier().progressRuns, 0);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A cancel ends without a failure box: a new movie is not there, and a file
// the export was to replace is as it was.
TEST_F(GLVideoPlayerExport, ACancelLeavesTheTargetAsItWasWithoutAFailureBox) {
    startEngine();
    addStill(2.0);
    const QString fresh = QString::fromStdString(folder.file("cancelled.mp4"));
    const QByteArray old("an older movie of the same name");
    const QString replaced = QString::fromStdString(folder.write("older.mp4", old.toStdString()));
    for (const QString& path : {fresh, replaced}) {
        SCOPED_TRACE(path.toStdString());
        // Without a fresh notifier the 40 left in cancelledAt by the first path would satisfy the
        // check for the second.
        freshNotifier();
        notifier().cancelAt = 40;
        EXPECT_FALSE(exportTo(path));
        EXPECT_EQ(notifier().cancelledAt.load(), 40);
        EXPECT_TRUE(notifier().boxes.isEmpty()) << notifier().boxes.join('\n').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));
    QFile kept(replaced);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);
    // Hidden files are listed too, so a partial file left beside the target under another name
    // would also show up here.
    EXPECT_EQ(QDir(QString::fromStdString(folder.path().string())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("older.mp4")});
}

// The failure box says what failed and why: the engine's cause in the
// system's words, and what to do. It stands over the progress window, or,
// when the export failed once it had reported its end (100 %, which closes
// the progress window), over the preview. A file whose writing failed half
// way goes.
TEST_F(GLVideoPlayerExport, AFailedExportSaysWhatFailedAndWhyOverTheProgressWindow) {
    const QString notAFolder = QString::fromStdString(folder.write("plain.txt", "a file, not a folder"));
    const QString full = QString::fromStdString(folder.file("full.mp4"));
    // Writes to /dev/full fail with ENOSPC, so a link to it acts as a movie on a full disk without
    // filling one.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
    const QString still = QString::fromStdString(folder.file("red still.png"));
    // The cases below rename the still and put a folder in its place, so they work on a copy and
    // leave the shared fixture file alone.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KY_FIXTURE_DIR "/editor_still.png"), still));
    const QString system = QStringLiteral("（%1）");
    const QString cut = QString::fromStdString(folder.file("cut.mp4"));
    // What becomes of the clip's file before the export: it stays, it is moved away, or a folder
    // takes its name, which opens but cannot be read as a file (EISDIR).
    enum Source { kThere, kGone, kFolder };
    struct Case {
        const char* what;
        QString path;
        Source source;
        QString start;          // the box's text begins so
        QString cause;          // and holds this
        bool cutShort = false;  // files may grow to 2 KiB only
        // The number expected in the recorded box: 1 over the progress window, 0 over the preview.
        // Only the write cut short at 2 KiB expects 0.
        int overProgress = 1;
    } cases[] = {
        {"a file where the folder should be", notAFolder + "/movie.mp4", kThere,
         QString::fromUtf8("无法在文件夹“%1”中写入视频文件").arg(notAFolder),
         system.arg(QString::fromLocal8Bit(std::strerror(ENOTDIR)))},
        {"a full disk", full, kThere, QString::fromUtf8("磁盘空间已满，视频文件没有写完"),
         system.arg(QString::fromLocal8Bit(std::strerror(ENOSPC)))},
        {"a source that went missing", QString::fromStdString(folder.file("movie.mp4")), kGone,
         QString::fromUtf8("素材文件“%1”找不到了").arg(still), QString::fromUtf8("视频没有导出")},
        {"a source that cannot be read", QString::fromStdString(folder.file("movie.mp4")), kFolder,
         QString::fromUtf8("素材文件“%1”无法读取").arg(still),
         system.arg(QString::fromLocal8Bit(std::strerror(EISDIR)))},
        {"a write that fails half way", cut, kThere, QString::fromUtf8("写入视频文件“%1”失败").arg(cut),
         system.arg(QString::fromLocal8Bit(std::strerror(EFBIG))), true, 0},
    };
    // Each case starts a new engine, so the clip of the case before is gone from the project.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEngine();
        addStill(1.0, still.toStdString());
        // The source is taken away after the clip was added, so it is the export, not the adding,
        // that meets the missing or unreadable file.
        if (c.source != kThere) {
            ASSERT_TRUE(QFile::rename(still, still + ".moved"));
        }
        if (c.source == kFolder) {
            ASSERT_TRUE(QDir().mkdir(still));
        }
        notifier().boxes.clear();
        {
            // The limit object lives for the export alone; the checks and the putting back of
            // files run after it is gone. RLIM_INFINITY stands for no limit in the other cases.
            const kytest::FileSizeLimit limit(c.cutShort ? 2048 : RLIM_INFINITY);
            EXPECT_FALSE(exportTo(c.path));
        }
        ASSERT_EQ(notifier().boxes.size(), 1);
        const QString prefix = QString::fromUtf8("critical(%1, 导出失败, ").arg(c.overProgress);
        EXPECT_TRUE(notifier().boxes.front().startsWith(prefix + c.start))
            << notifier().boxes.front().toStdString();
        EXPECT_TRUE(notifier().boxes.front().contains(c.cause)) << notifier().boxes.front().toStdString();
        // The folder has to go first: QFile::rename does not overwrite, so the still could not get
        // its name back while the folder holds it.
        if (c.source == kFolder) {
            ASSERT_TRUE(QDir().rmdir(still));
        }
        if (c.source != kThere) {
            ASSERT_TRUE(QFile::rename(still + ".moved", still));
        }
        // For the full disk the link itself may remain: isFile follows it to a device, which is no
        // regular file.
        EXPECT_FALSE(QFileInfo(c.path).isFile()) << "no movie without its pictures, and no broken one";
    }
}

// A clip whose file went while the preview showed it, and that the export
// refused, shows again once the file is put back: in the paused preview
// and in the next movie, with its sound.
TEST_F(GLVideoPlayerExport, AClipWhoseFileIsPutBackShowsAgainInThePreviewAndTheMovie) {
    const QString clip = QString::fromStdString(folder.file("clip.mp4"));
    const QString original = QStringLiteral(KY_FIXTURE_DIR "/editor_av_clip.mp4");
    ASSERT_TRUE(QFile::copy(original, clip));
    startEngine();
    addStill(4.0, clip.toStdString());
    ASSERT_TRUE(QFile::remove(clip));
    // Dark on black: nothing is shown while the file is gone.
    const auto shown = [this] {
        // The three channels add up to at most 765; a sum over 90 counts as a picture, and black
        // gives 0.
        const QColor middle = pixel(grab(), 0.5, 0.5);
        return middle.red() + middle.green() + middle.blue() > 90;
    };
    player().seekAndRedraw(25);
    kytest::drainRenderThread(player());
    EXPECT_FALSE(shown());
    const QString movie = QString::fromStdString(folder.file("movie.mp4"));
    EXPECT_FALSE(exportTo(movie));
    ASSERT_EQ(notifier().boxes.size(), 1);
    EXPECT_TRUE(notifier().boxes.front().contains(QString::fromUtf8("找不到了")));
    notifier().boxes.clear();

    ASSERT_TRUE(QFile::copy(original, clip));
    // The same frame is asked for again, so only the file's return can make the difference.
    player().seekAndRedraw(25);
    kytest::drainRenderThread(player());
    EXPECT_TRUE(shown()) << "the paused frame, as the file is back";
    EXPECT_TRUE(exportTo(movie));
    EXPECT_TRUE(notifier().boxes.isEmpty()) << notifier().boxes.join('\n').toStdString();
    const kytest::FFProbe probe(movie.toStdString());
    ASSERT_NE(probe.first("video"), nullptr);
    // 4 s at 25 frames a second make 100 frames; the first, a middle and the last one (0, 50, 99)
    // are looked at below.
    EXPECT_EQ(probe.first("video")->frames, 100);
    EXPECT_NE(probe.first("audio"), nullptr) << "with its sound";
    const std::vector<kytest::FFTestDecoder::Picture> pictures =
        kytest::FFTestDecoder::decodeVideo(movie.toStdString());
    ASSERT_EQ(pictures.size(), 100u);
    for (size_t frame : {0u, 50u, 99u}) {
        const uint8_t* middle = pictures[frame].pixel(pictures[frame].width / 2, pictures[frame].height / 2);
        EXPECT_GT(middle[0] + middle[1] + middle[2], 90) << "frame " << frame;
    }
}

TEST_F(GLVideoPlayerExport, AMovieIsWrittenWhilePlaybackAndSoundStopAndThePreviewShowsItsFrameAgain) {
    startEngine();
    addStill(2.0);
    player().setBackgroundColor(QColor(0, 0, 255));
    player().seekAndRedraw(10);
    // The drain lets frame 10 be drawn before it is grabbed; the last line compares this image
    // with the view after the export.
    kytest::drainRenderThread(player());
    const QImage before = grab();
    // The folder's name holds a space and Chinese characters, so the path must survive its way to
    // the file writer unharmed.
    const QString chosen = QString::fromStdString(folder.path().string()) + QString::fromUtf8("/导出 视频");
    ASSERT_TRUE(QDir().mkpath(chosen));
    const QString path = chosen + QStringLiteral("/2021-03-03-14-05-09.mp4");

    // The sink is shared between the test and the factory, so the test can still ask it whether
    // sound runs after the audio side has let it go.
    auto sound = std::make_shared<kytest::MemoryAudioSink>();
    AudioManager& audio = *model().audioManager();
    audio.setSinkFactory(kytest::sharedSinkFactory(sound));
    player().play();
    audio.start();
    audio.waitForAudioThread();
    ASSERT_TRUE(sound->started());
    EXPECT_TRUE(exportTo(path));
    EXPECT_FALSE(player().isPlaying());
    audio.waitForAudioThread();
    EXPECT_FALSE(sound->started()) << "the sound stopped before the export read the mix";
    // The audio manager belongs to the project model, a single instance that outlasts this test,
    // so the factory must not stay behind.
    audio.setSinkFactory(nullptr);
    EXPECT_TRUE(notifier().boxes.isEmpty()) << notifier().boxes.join('\n').toStdString();

    const kytest::FFProbe probe(path.toStdString());
    ASSERT_TRUE(probe.ok());
    ASSERT_NE(probe.first("video"), nullptr);
    EXPECT_EQ(probe.first("video")->codecName, "h264");
    EXPECT_EQ(probe.first("video")->width, 320);
    // 2 s at 25 frames a second, counted from the start although the preview stood at frame 10.
    EXPECT_EQ(probe.first("video")->frames, 50)
        << "the whole content, though no frame was played after the edit";
    EXPECT_EQ(grab(), before);
}
