#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include "editor/preview/PlayerNotifier.h"

namespace KYZUVideoEngine::Cutbench {
class GLVideoPlayer;
}

namespace kytest {

// The export dialogs of a player in a test's place: the boxes are recorded
// as "information(hasParent, title, text)" and "critical(overProgress,
// title, text)", overProgress 1 when the box's parent is the progress
// dialog and that is shown; the progress dialog runs until it hides. With
// cancelAt set (before the export), the user presses cancel as the
// progress reaches it: the export waits on the render thread until the
// press is done, and the press hides the dialog, which ends the run at once
// while the export still unwinds. The hand-over between the threads goes
// through a mutex of its own, which a thread sanitizer sees.
class ExportNotifier : public KYZUVideoEngine::Cutbench::PlayerNotifier {
public:
    explicit ExportNotifier(KYZUVideoEngine::Cutbench::GLVideoPlayer& player);
    ~ExportNotifier() override;

    void runProgress(QProgressDialog& dialog) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void critical(QWidget* parent, const QString& title, const QString& text) override;

    int cancelAt = -1;
    std::atomic<int> cancelledAt{-1};
    int progressRuns = 0;
    QStringList boxes;

private:
    // Render thread: asks for the press and waits until it is done.
    void progressed(int percent);

    QMetaObject::Connection mProgress;
    std::mutex mPressMutex;
    std::condition_variable mPressed;
    bool mPressAsked = false;
    bool mPressDone = false;
};

// Exports through the player (its notifier set by the caller) and waits for
// the end the render thread reports and for what it queued; true when the
// movie was written.
bool exportAndWait(KYZUVideoEngine::Cutbench::GLVideoPlayer& player, const QString& path);

}  // namespace kytest
