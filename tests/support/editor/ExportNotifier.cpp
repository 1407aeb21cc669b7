/*
 * Records the boxes a player shows around an export and can cancel that export at a chosen
 * percentage. progressed() blocks the thread that reports progress, while the loop in
 * runProgress() polls for the request, emits the dialog's cancel and wakes it. mPressAsked and
 * mPressDone carry this hand-over and are touched only under mPressMutex.
 */
#include "tests/support/editor/ExportNotifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>

#include "editor/preview/GLVideoPlayer.h"
#include "editor/preview/GLVideoPlayerRenderer.h"
#include "tests/support/editor/PlayerHarness.h"

namespace kytest {

using KYZUVideoEngine::Cutbench::GLVideoPlayer;
using KYZUVideoEngine::Cutbench::GLVideoPlayerRenderer;

// The direct connection runs progressed() in the emitting thread, so its wait holds up the export
// itself. A queued one would block the thread that has to press cancel.
ExportNotifier::ExportNotifier(GLVideoPlayer& player) {
    mProgress = QObject::connect(
        &player, &GLVideoPlayer::signal_exportProgress, &player, [this](int percent) { progressed(percent); },
        Qt::DirectConnection);
}

ExportNotifier::~ExportNotifier() {
    QObject::disconnect(mProgress);
}

void ExportNotifier::progressed(int percent) {
    // Only the first report at or past cancelAt asks for a press: with cancelAt 50 and reports 48,
    // 52, 55, cancelledAt becomes 52 and 55 returns at once.
    if (cancelAt < 0 || percent < cancelAt || cancelledAt >= 0) return;
    cancelledAt = percent;
    std::unique_lock<std::mutex> hold(mPressMutex);
    mPressAsked = true;
    mPressed.wait(hold, [this] { return mPressDone; });
}

void ExportNotifier::runProgress(QProgressDialog& dialog) {
    ++progressRuns;
    dialog.show();
    QElapsedTimer clock;
    clock.start();
    while (dialog.isVisible() && clock.elapsed() < 60000) {
        QTest::qWait(2);
        std::lock_guard<std::mutex> hold(mPressMutex);
        if (!mPressAsked || mPressDone) continue;
        // What the dialog's cancel button sends; the dialog hides.
        emit dialog.canceled();
        mPressDone = true;
        mPressed.notify_all();
    }
}

void ExportNotifier::information(QWidget* parent, const QString& title, const QString& text) {
    boxes << QStringLiteral("information(%1, %2, %3)").arg(parent != nullptr).arg(title, text);
}

void ExportNotifier::critical(QWidget* parent, const QString& title, const QString& text) {
    const bool overProgress = qobject_cast<QProgressDialog*>(parent) && parent->isVisible();
    boxes << QStringLiteral("critical(%1, %2, %3)").arg(overProgress).arg(title, text);
}

bool exportAndWait(GLVideoPlayer& player, const QString& path) {
    QSignalSpy ended(player.renderer(), &GLVideoPlayerRenderer::signal_exportEnd);
    player.exportVideo(path);
    // The end may already have arrived inside exportVideo(); waiting then would be for a second
    // signal.
    if (ended.isEmpty() && !ended.wait(60000)) return false;
    QCoreApplication::processEvents();
    drainRenderThread(player);
    return ended.first().at(1).toBool();
}

}  // namespace kytest
