#pragma once

#include <cstdint>
#include <functional>

class QColor;
class QString;

namespace KYEdit {
class KYZUEditManager;
}

namespace KYZUVideoEngine::Cutbench {

class GLVideoPlayerRendererFrameHandler;

// The preview as the project model and the rest of the editor reach it
// through ProjectModel::player(): the owner of the engine, with its render
// mutex as the engine lock, and the playback, background and export the
// panels and bars ask of it. The preview player implements it; the model
// never sees the player itself. Nobody deletes a preview through this
// interface. Calls run on the GUI thread unless said otherwise.
class ProjectPreview {
public:
    // The engine without locking; null without one. Any thread.
    virtual KYEdit::KYZUEditManager* currentEditManager() const = 0;
    // Locks the render mutex, then returns the engine, or null without one;
    // every call is paired with one unlockEditManager. Any thread.
    virtual KYEdit::KYZUEditManager* lockEditManager() = 0;
    virtual void unlockEditManager() = 0;
    // Runs work on the render thread with the engine's GL context current
    // and returns once it ran; the caller holds the render mutex.
    virtual void runOnRenderThread(const std::function<void()>& work) = 0;
    // The project's length in frames, which moves the engine's duration to
    // the content's end: lockedTotalFrames takes the render mutex (the caller
    // must not hold it), totalFrames is for a caller that holds it. 0 without
    // an engine. Any thread.
    virtual uint64_t lockedTotalFrames() = 0;
    virtual uint64_t totalFrames() = 0;

    // Seeks at once (to 0 for an empty project) and redraws when not playing.
    virtual void seekAndRedraw(int frame) = 0;
    virtual void pause() = 0;
    // Any thread.
    virtual bool isPlaying() const = 0;
    // A new output texture at the project model's edit size.
    virtual void updateOutputTexture() = 0;
    // Called around every draw on the render thread; not owned.
    virtual void setFrameHandler(GLVideoPlayerRendererFrameHandler* handler) = 0;

    virtual void setBackgroundColor(const QColor& color) = 0;
    virtual void setBackgroundImage(const QString& path) = 0;
    // Exports the project to the path (an MP4 file) behind a progress dialog.
    virtual void exportVideo(const QString& path) = 0;
    // Whether an export runs, from its start until it has unwound. GUI thread.
    virtual bool isExporting() const = 0;
    // Stops a running export as the progress dialog's cancel does (the target
    // stays as it was); exportVideo returns once it has unwound. GUI thread.
    virtual void cancelExport() = 0;

protected:
    ~ProjectPreview() = default;
};

}  // namespace KYZUVideoEngine::Cutbench
