/*
 * Lets a test on the GUI thread drive a player widget and observe what its render thread did. The
 * handler overrides and the lock observer write to StandInCalls, the overrides before they pass
 * the call on, so the log keeps the order in which calls began. The waiting helpers build on each
 * other: a redraw is requested, the renderer's event queue is drained, and the render mutex is
 * taken once so that its results are visible here.
 */
#include "tests/support/editor/PlayerHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTest>

#include "editor/preview/GLVideoPlayer.h"
#include "editor/preview/GLVideoPlayerRenderer.h"
#include "editor/preview/PlayerTexture.h"
#include "tests/support/editor/StandInCalls.h"

namespace kytest {

using KYZUVideoEngine::Cutbench::GLVideoPlayer;

KYEdit::KYZUEditManager* RecordingHandler::createRenderContext(bool flag, unsigned int texture, int width,
                                                               int height, int fps) {
    // The flag and the texture are left out of the text, so a test matches on size and rate alone,
    // for example "(160, 90, 25)".
    StandInCalls::record(QStringLiteral("GLVideoPlayerHandler::createRenderContext(%1, %2, %3)")
                             .arg(width)
                             .arg(height)
                             .arg(fps));
    return TemplateGLVideoPlayerHandler::createRenderContext(flag, texture, width, height, fps);
}

void RecordingHandler::draw() {
    StandInCalls::record(QStringLiteral("GLVideoPlayerHandler::draw"));
    TemplateGLVideoPlayerHandler::draw();
}

void RecordingHandler::seek(uint64_t frame) {
    StandInCalls::record(QStringLiteral("GLVideoPlayerHandler::seek(%1)").arg(frame));
    TemplateGLVideoPlayerHandler::seek(frame);
}

void recordEngineLocks(GLVideoPlayer& player) {
    player.setLockObserver([](bool locked) {
        StandInCalls::record(locked ? QStringLiteral("GLVideoPlayer::lockEditManager")
                                    : QStringLiteral("GLVideoPlayer::unlockEditManager"));
    });
}

bool showPlayer(GLVideoPlayer& player, QSize size) {
    player.resize(size);
    player.show();
    if (!QTest::qWaitForWindowExposed(&player, 5000)) return false;
    // An exposed window need not have a context yet, so it is polled for up to five more seconds;
    // qWait keeps events running meanwhile.
    QElapsedTimer clock;
    clock.start();
    while (!player.renderer()->hasContext() && clock.elapsed() < 5000) QTest::qWait(5);
    return player.renderer()->hasContext();
}

void drainRenderThread(GLVideoPlayer& player) {
    // The empty call queues behind what was already posted to the renderer, and this thread sleeps
    // until it has run. Calling this from the renderer's own thread would deadlock.
    QMetaObject::invokeMethod(
        player.renderer(), [] {}, Qt::BlockingQueuedConnection);
    // What the render thread did, it did under the render mutex: taking it
    // once shows all of it here (a thread sanitizer sees no hand-over in the
    // blocking call itself).
    player.renderer()->lock();
    player.renderer()->unlock();
    QCoreApplication::processEvents();
}

void redrawAndWait(GLVideoPlayer& player) {
    player.requestRedraw();
    drainRenderThread(player);
}

bool playOn(GLVideoPlayer& player) {
    if (!player.play()) return false;
    player.renderer()->lock();
    player.renderer()->unlock();
    emit player.renderRequested(0);
    return true;
}

QSize outputTextureSize(GLVideoPlayer& player) {
    // The texture comes with a reference that this function must give back, so the size is copied
    // out before deref().
    KYZUVideoEngine::Cutbench::PlayerTexture* texture = player.renderer()->takeTexture();
    if (!texture) return QSize();
    const QSize size(texture->width(), texture->height());
    // The renderer keeps its own reference: this one is never the last.
    texture->deref();
    return size;
}

}  // namespace kytest
