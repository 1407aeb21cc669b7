#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

#include <QAudioFormat>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>

#include "editor/model/AudioManager.h"
#include "editor/preview/GLVideoPlayerRenderer.h"
#include "editor/preview/PlayerNotifier.h"
#include "tests/editor/preview/gl/PreviewFixture.h"
#include "tests/support/FFProbe.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/MemoryAudioSink.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Records the boxes; runs the progress dialog until it hides. With cancelAt
// set, the user presses cancel as the progress reaches it: the export
// waits on the render thread until the cancel is done.
class RecordingNotifier : public PlayerNotifier {
public:
    explicit RecordingNotifier(GLVideoPlayer& player) : mPlayer(player) {}

    void runProgress(QProgressDialog& dialog) override {
        ++progressRuns;
        QMetaObject::Connection cancelling = QObject::connect(
            &mPlayer, &GLVideoPlayer::signal_exportProgress, &dialog,
            [this, &dialog](int percent) {
                if (cancelAt < 0 || percent < cancelAt || cancelledAt >= 0) return;
                cancelledAt = percent;
                QMetaObject::invokeMethod(
                    &dialog, [&dialog] { emit dialog.canceled(); }, Qt::BlockingQueuedConnection);
            },
            Qt::DirectConnection);
        dialog.show();
        QElapsedTimer clock;
        clock.start();
        while (dialog.isVisible() && clock.elapsed() < 60000) QTest::qWait(2);
        QObject::disconnect(cancelling);
    }
    void information(QWidget* parent, const QString& title, const QString& text) override {
        boxes << QStringLiteral("information(%1, %2, %3)").arg(parent != nullptr).arg(title, text);
    }
    void critical(const QString& title, const QString& text) override {
        boxes << QStringLiteral("critical(%1, %2)").arg(title, text);
    }

    int cancelAt = -1;
    std::atomic<int> cancelledAt{-1};
    int progressRuns = 0;
    QStringList boxes;

private:
    GLVideoPlayer& mPlayer;
};

class GLVideoPlayerExport : public kytest::PreviewFixture {
protected:
    void SetUp() override {
        kytest::PreviewFixture::SetUp();
        if (!mPlayer) return;
        mNotifier = std::make_unique<RecordingNotifier>(*mPlayer);
        player().setNotifier(mNotifier.get());
    }

    // Exports and waits for the end the render thread reports.
    bool exportTo(const QString& path) {
        QSignalSpy ended(player().renderer(), &GLVideoPlayerRenderer::signal_exportEnd);
        player().exportVideo(path);
        if (ended.isEmpty() && !ended.wait(60000)) return false;
        QCoreApplication::processEvents();
        kytest::drainRenderThread(player());
        return ended.first().at(1).toBool();
    }

    std::unique_ptr<RecordingNotifier> mNotifier;
    RecordingNotifier& notifier() { return *mNotifier; }
    kytest::TempDir folder;
};

const QString kWarning = QString::fromUtf8("information(1, 导出警告, 你还未添加素材，无法导出!)");
const QString kFailure = QString::fromUtf8("critical(导出失败, 导出视频失败，请重新导出！)");

}  // namespace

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

TEST_F(GLVideoPlayerExport, ACancelRemovesTheFileWithoutAFailureBox) {
    startEngine();
    addStill(2.0);
    notifier().cancelAt = 40;
    const QString path = QString::fromStdString(folder.file("cancelled.mp4"));
    EXPECT_FALSE(exportTo(path));
    EXPECT_EQ(notifier().cancelledAt.load(), 40);
    EXPECT_TRUE(notifier().boxes.isEmpty()) << notifier().boxes.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(GLVideoPlayerExport, AFolderThatCannotBeWrittenShowsTheFailureBox) {
    startEngine();
    addStill(1.0);
    const std::string notAFolder = folder.write("plain.txt", "a file, not a folder");
    EXPECT_FALSE(exportTo(QString::fromStdString(notAFolder) + QStringLiteral("/movie.mp4")));
    EXPECT_EQ(notifier().boxes, QStringList({kFailure}));
}

TEST_F(GLVideoPlayerExport, AMovieIsWrittenWhilePlaybackAndSoundStopAndThePreviewShowsItsFrameAgain) {
    startEngine();
    addStill(2.0);
    player().setBackgroundColor(QColor(0, 0, 255));
    player().seekAndRedraw(10);
    kytest::drainRenderThread(player());
    const QImage before = grab();
    const QString chosen = QString::fromStdString(folder.path().string()) + QString::fromUtf8("/导出 视频");
    ASSERT_TRUE(QDir().mkpath(chosen));
    const QString path = chosen + QStringLiteral("/2021-03-03-14-05-09.mp4");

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
    audio.setSinkFactory(nullptr);
    EXPECT_TRUE(notifier().boxes.isEmpty()) << notifier().boxes.join('\n').toStdString();

    const kytest::FFProbe probe(path.toStdString());
    ASSERT_TRUE(probe.ok());
    ASSERT_NE(probe.first("video"), nullptr);
    EXPECT_EQ(probe.first("video")->codecName, "h264");
    EXPECT_EQ(probe.first("video")->width, 320);
    EXPECT_EQ(probe.first("video")->frames, 50)
        << "the whole content, though no frame was played after the edit";
    EXPECT_EQ(grab(), before);
}
