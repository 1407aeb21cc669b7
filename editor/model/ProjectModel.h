#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include <QObject>
#include <QSize>

#include "editor/helper/ProjectFrameRate.h"
#include "editor/model/GLVideoPlayerRendererFrameHandler.h"

namespace KYEdit {
class KYZUEditManager;
}

namespace KYZUVideoEngine::Cutbench {

class AudioManager;
class EditResizer;
class ItemModel;
class ProjectPreview;
class ProjectTimeline;
class ProjectWindow;
class TrackSettingListWidget;

// The editor's one edit model, where everything that changes the project
// meets: it knows the main window (and through it the canvas, the setting
// column and the tool bar), the preview player that owns the engine, the
// timeline's clip controller and header column, and the audio playback;
// it holds the project's frame rate (25), edit size (1920 x 1080) and the
// frame the editor last moved to. It sees the window, the preview and the
// timeline only through the interfaces they implement (ProjectWindow,
// ProjectPreview, ProjectTimeline); the header column it only keeps for the
// timeline's classes.
//
// Threads: the GUI thread uses it; the render thread reads the rate and the
// size, the audio thread takes and releases the engine lock. Those values
// are atomics. The engine lock is the preview's render mutex, which is not
// recursive: its holder must not seek, pause, redraw or resize (the model
// skips such a call with an error line instead of deadlocking), and a
// nested lock on the holder's thread gives null without a second hold.
// Prefer EditManagerLock to the bare lock and unlock calls.
class ProjectModel : public QObject, public GLVideoPlayerRendererFrameHandler, public ProjectFrameRate {
    Q_OBJECT

public:
    // Made on the first call, never destroyed.
    static ProjectModel* instance();

    // The main window (not owned), which registers itself; null without one.
    void setMainWindow(ProjectWindow* window);
    ProjectWindow* mainWindow() const;
    void setTrackSettingListWidget(TrackSettingListWidget* list);
    TrackSettingListWidget* trackSettingListWidget() const;
    // Stores the preview (not owned) and becomes its frame handler.
    void setPlayer(ProjectPreview* player);
    ProjectPreview* player() const;
    // The timeline (not owned), which registers itself when it is made;
    // null before. GUI thread.
    void setTimeline(ProjectTimeline* timeline);
    ProjectTimeline* timeline() const;
    AudioManager* audioManager() const;

    // The source of ProjectFrameRate from the model's first use on.
    int fps() const override;
    void setFps(int fps);
    int editWidth() const;
    int editHeight() const;
    // The frame the time pointer shows: a seek stores it, and so does a
    // playback move of the pointer (setCurrentFrame), so that a redraw
    // after playing shows where playback stopped.
    int currentFrame() const;
    // Stores the frame without a seek. GUI thread.
    void setCurrentFrame(int frame);
    // The project's length in frames (moving the engine's duration to the
    // content, under the render mutex); 0 without an engine.
    int64_t totalFrames() const;

    // Locks the render mutex and returns the engine, null while there is
    // none; without a player it holds nothing. Pair every call with one
    // unlockEditManager on the same thread.
    KYEdit::KYZUEditManager* lockEditManager();
    void unlockEditManager();
    // The engine without locking, for look-ups; null without player or engine.
    KYEdit::KYZUEditManager* editManager() const;
    // Whether the calling thread holds the engine lock.
    bool holdsEditManagerLock() const;

    // Stores the frame; with an engine seeks the preview there, pauses and
    // updates the tool buttons.
    void seekToFrame(int frame);
    void refreshCurrentFrame();
    // Resizes the project: clears the canvas editor, rebuilds the engine's
    // project at the size under the lock and lays the visual clips on the
    // new canvas (CanvasRefit) in the same hold, gives the preview a new
    // texture, redraws, shows the selected clip's frame again and reloads
    // the open page. When the engine cannot be rebuilt the previous size
    // stays.
    void setEditSize(QSize size);
    // Tests put in a resizer of their own; null restores the engine's.
    void setEditResizer(EditResizer* resizer);

    void clearCanvasEditor();
    // A null model only clears the canvas editor.
    void showTransformEditor(ItemModel* model);
    void showMaskEditor(ItemModel* model);
    Q_INVOKABLE void updateCanvasEditor();

    void showSettingPanel(int index);
    // The setting page of a clip kind and its canvas editor; any other kind
    // returns to the library and leaves the canvas alone.
    void showSettingPanelForType(int contentType);
    Q_INVOKABLE void refreshSettingPanel();
    // The open page is reloaded again after the next draw, which lays the
    // clips' key-framed values on them: asked before the redraw.
    void refreshSettingPanelAfterDraw();
    // Nothing selected: no canvas editor, the library tab.
    void selectionChanged(bool selected);

    // Ids 1 delete, 2 split, 3 copy, 4 add key frame, 5 freeze frame.
    void setToolButtonEnabled(int id, bool enabled);
    void updateToolButtons();

    void beforeDraw(KYEdit::KYZUEditManager* manager) override;
    // After the first draw that follows a seek or redraw the model asked,
    // the canvas editor is read again, and the open page when asked
    // (queued to the GUI thread).
    void afterDraw(KYEdit::KYZUEditManager* manager) override;

private:
    ProjectModel();

    // True, with an error line, when the calling thread holds the engine lock.
    bool refusedWhileLocked(const char* operation) const;
    ProjectWindow* mMainWindow = nullptr;
    TrackSettingListWidget* mTrackSettingListWidget = nullptr;
    ProjectTimeline* mTimeline = nullptr;
    std::atomic<ProjectPreview*> mPlayer{nullptr};
    AudioManager* mAudioManager = nullptr;
    std::atomic<int> mCurrentFrame{0};
    std::atomic<int> mFps{25};
    std::atomic<int> mEditWidth{1920};
    std::atomic<int> mEditHeight{1080};
    // Set by the GUI thread before it asks for a redraw, taken by the render
    // thread after the draw.
    std::atomic<bool> mCanvasAwaitsDraw{false};
    std::atomic<bool> mPageAwaitsDraw{false};
    EditResizer* mEditResizer = nullptr;
    // The thread holding the engine lock; the depth and the locked player
    // change only on that thread, while it holds the lock.
    std::atomic<std::thread::id> mLockHolder{};
    int mLockDepth = 0;
    ProjectPreview* mLockedPlayer = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
