#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QAudioFormat>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "editor/model/AudioManager.h"
#include "tests/editor/preview/gl/PreviewFixture.h"
#include "tests/support/FFProbe.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/ExportNotifier.h"
#include "tests/support/editor/MemoryAudioSink.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

class GLVideoPlayerExport : public kytest::PreviewFixture {
protected:
    void SetUp() override {
        kytest::PreviewFixture::SetUp();
        if (!mPlayer) return;
        mNotifier = std::make_unique<kytest::ExportNotifier>(*mPlayer);
        player().setNotifier(mNotifier.get());
    }

    bool exportTo(const QString& path) { return kytest::exportAndWait(player(), path); }

    std::unique_ptr<kytest::ExportNotifier> mNotifier;
    kytest::ExportNotifier& notifier() { return *mNotifier; }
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
