// A close of the program's window while it exports: the window asks
// whether to stop the export and quit. No goes on exporting, the window
// open; yes stops the export, leaves the file it was to replace as it was
// and closes the window, which ends the program.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/app/EditorStartup.h"
#include "editor/app/MainWindow.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/GLVideoPlayer.h"
#include "tests/support/FFProbe.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/PlayerHarness.h"

#include <sys/stat.h>

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Holds the export at its first frame until the close has been answered,
// so that the close comes while it runs, whatever the machine's speed.
class ExportGate {
public:
    explicit ExportGate(GLVideoPlayer& player) {
        mConnection = QObject::connect(
            &player, &GLVideoPlayer::signal_exportProgress, &player, [this](int) { hold(); },
            Qt::DirectConnection);
    }
    ~ExportGate() {
        release();
        QObject::disconnect(mConnection);
    }
    bool reached() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mReached;
    }
    void release() {
        std::lock_guard<std::mutex> lock(mMutex);
        mReleased = true;
        mChanged.notify_all();
    }

private:
    // Render thread.
    void hold() {
        std::unique_lock<std::mutex> lock(mMutex);
        mReached = true;
        mChanged.wait(lock, [this] { return mReleased; });
    }

    QMetaObject::Connection mConnection;
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mReached = false;
    bool mReleased = false;
};

// Once the export is held, clicks a button in the window (which the export
// keeps from it), asks the window to close as its close button does,
// answers the question that comes with the button given, and lets the
// export go on; what the question said is kept.
class CloseAndAnswer : public QObject {
public:
    CloseAndAnswer(MainWindow& window, QPushButton& button, ExportGate& gate,
                   QMessageBox::StandardButton answer)
        : mWindow(window), mButton(button), mGate(gate), mAnswer(answer) {
        connect(&mTimer, &QTimer::timeout, this, [this] { step(); });
        mTimer.start(5);
        mClock.start();
    }
    std::string question;

private:
    void step() {
        if (mClock.elapsed() > 20000) return finish();
        if (!mClosed) {
            if (!mGate.reached()) return;
            QTest::mouseClick(&mButton, Qt::LeftButton);
            const QString script = QStringLiteral(KY_SOURCE_DIR "/tests/program/close-window.py");
            mClosed = true;
            EXPECT_EQ(
                QProcess::execute(QStringLiteral("python3"), {script, QString::number(mWindow.winId())}), 0);
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        question = (box->windowTitle() + QLatin1Char('|') + box->text()).toStdString();
        box->button(mAnswer)->click();
        finish();
    }
    void finish() {
        mTimer.stop();
        mGate.release();
    }

    MainWindow& mWindow;
    QPushButton& mButton;
    ExportGate& mGate;
    QMessageBox::StandardButton mAnswer;
    QTimer mTimer;
    QElapsedTimer mClock;
    bool mClosed = false;
};

class CloseDuringExport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sConfiguration = new kytest::TempDir();
        const std::string folder = sConfiguration->path().string();
        ::chmod(folder.c_str(), 0700);
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder + "/config"));
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder));
        static int argc = 1;
        static char name[] = "Reelwick";
        static char* argv[] = {name, nullptr};
        sSession = startEditor(argc, argv).release();
    }
    static void TearDownTestSuite() {
        delete sSession;
        delete sConfiguration;
    }

    MainWindow& window() { return sSession->mainWindow(); }
    GLVideoPlayer* player() { return dynamic_cast<GLVideoPlayer*>(ProjectModel::instance()->player()); }

    // A red still of a second, the project's content.
    void addStill() {
        EditManagerLock lock(*ProjectModel::instance());
        ASSERT_NE(lock.editManager(), nullptr);
        const KYEdit::KYZUResource still(KYEdit::KYZUResourceTypeMediaFile,
                                         KY_FIXTURE_DIR "/editor_still.png");
        KYEdit::KYZUMediaTrack* track = lock.editManager()->createMediaTrack(still, 1.0, nullptr);
        ASSERT_NE(track, nullptr);
        lock.editManager()->addGroupAtIndex(0)->addTrackById(track->uuid(), 0.0);
    }

    static kytest::TempDir* sConfiguration;
    static EditorSession* sSession;
};

kytest::TempDir* CloseDuringExport::sConfiguration = nullptr;
EditorSession* CloseDuringExport::sSession = nullptr;

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The exports run from the application's event loop, as the export
// button's click runs them in the program: the program has ended when that
// loop returns.
TEST_F(CloseDuringExport, TheWindowAsksAndNoGoesOnExportingWhileYesStopsAndQuits) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    ASSERT_NE(player(), nullptr);
    // The engine comes with the preview's first render.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            kytest::redrawAndWait(*player());
            return player()->currentEditManager() != nullptr;
        },
        20000));
    ASSERT_NO_FATAL_FAILURE(addStill());
    const kytest::TempDir folder;
    const std::string asked = "正在导出|视频正在导出，是否停止导出并退出？";
    QPushButton button(&window());
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button.show();
    const QString kept = QString::fromStdString(folder.file("kept.mp4"));
    const QByteArray old("the movie made before, to be replaced");
    const QString replaced = QString::fromStdString(folder.write("replaced.mp4", old.toStdString()));
    std::string askedFirst;
    std::string askedThen;
    int clicksAfterNo = -1;
    bool openAfterNo = false;
    bool endedByYes = false;
    QTimer::singleShot(0, [&] {
        {
            ExportGate gate(*player());
            CloseAndAnswer no(window(), button, gate, QMessageBox::No);
            player()->exportVideo(kept);
            askedFirst = no.question;
        }
        // The export's end, queued to this thread, comes before the next.
        QCoreApplication::processEvents();
        kytest::drainRenderThread(*player());
        QCoreApplication::processEvents();
        openAfterNo = window().isVisible() && !player()->isExporting();
        QTest::mouseClick(&button, Qt::LeftButton);
        clicksAfterNo = clicks;
        ExportGate gate(*player());
        CloseAndAnswer yes(window(), button, gate, QMessageBox::Yes);
        player()->exportVideo(replaced);
        askedThen = yes.question;
        endedByYes = true;
    });
    bool timedOut = false;
    QTimer::singleShot(60000, [&] {
        timedOut = true;
        QApplication::quit();
    });
    QApplication::exec();

    EXPECT_EQ(askedFirst, asked);
    EXPECT_TRUE(openAfterNo) << "no keeps the window open";
    EXPECT_EQ(clicksAfterNo, 1) << "the window takes input again after the export, and not during it";
    EXPECT_EQ(clicks, 1);
    const kytest::FFProbe movie(kept.toStdString());
    ASSERT_NE(movie.first("video"), nullptr) << "the export went on";
    EXPECT_EQ(movie.first("video")->frames, 25) << "the whole movie";

    EXPECT_EQ(askedThen, asked);
    EXPECT_TRUE(endedByYes);
    EXPECT_FALSE(timedOut) << "yes ends the program";
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(contentOf(replaced), old) << "the export stopped and left its target as it was";
}
