#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUColor.h"
#include "Render/Edit/KYZUComposite.h"
#include "Render/Edit/KYZUExportError.h"
#include "Render/Edit/KYZUExportVideoState.h"
#include "Render/Edit/KYZUOptions.h"

namespace KYEdit {

class KYEditManagerInternal;
class KYZUAudioManager;

// What a host creates to edit and play one project: the project's root
// composite, with the project's own operations. Every call goes to the
// project behind it. The host calls it on its own threads: creation,
// drawing, export, resizing and destruction on the thread whose GL context
// is current; structural edits and time changes between waitDrawLock and
// signalDrawLock; values, seeks and reads from its editing thread (many
// from any thread) while frames draw. docs/architecture.md ("Which thread
// may call what") gives the rule of every exported call.
class KYEDIT_EXPORT KYZUEditManager : public KYZUComposite {
public:
    // The output pass draws into targetTexture (0: none) or targetFramebuffer
    // (-1: none), flipped vertically with flip. A size or rate that is not
    // positive gives a project that draws nothing.
    KYZUEditManager(const KYZUOptions& options, bool flip, unsigned int targetTexture, int targetFramebuffer);
    // The project of a project JSON text, at the options' size where they
    // give one (the stored size otherwise); text that does not parse gives
    // an empty project, with a warning.
    KYZUEditManager(const KYZUOptions& options, const std::string& json, bool flip,
                    unsigned int targetTexture, int targetFramebuffer);
    // With the host's GL context current.
    ~KYZUEditManager() override;

    KYZUEditManager* editManager() override;
    int width() const override;
    int height() const override;
    int fps() const override;
    int64_t frames() const override;
    double duration() const override;
    double contentMaxTime(bool flag) override;
    std::string uuid() override;
    KYZUTrackGroup* addGroupAtIndex(int index) override;
    KYZUTrackGroup* group(const std::string& uuid) override;
    KYZUTrackGroup* groupAtIndex(int index) override;
    void moveGroupTo(const std::string& uuid, int index) override;
    void deleteGroup(const std::string& uuid) override;
    const std::vector<KYZUTrackGroup*>& groups() const override;
    void setDurationInFrame(int64_t frames) override;
    void setDuration(double seconds) override;
    // Stores the frame the next draw shows, clamped into the project.
    bool setCurrentTime(double seconds) override;
    bool setCurrentFrame(int64_t frame) override;
    bool isComeToEnd() override;
    bool stepForward() override;
    int64_t currentFrame() override;
    // Under the draw lock from the start: seeks, runs the deferred tasks,
    // then draws the current frame into the target; on the thread with the
    // GL context current.
    void draw() override;
    int outputTexture() override;
    KYZUMediaTrack* createMediaTrack(const KYZUResource& resource, double duration,
                                     KYZU_ERROR_CODE* error) override;
    KYZUMediaTrack* createMediaTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) override;
    KYZUStickerTrack* createStickerTrack(const KYZUResource& resource, double duration,
                                         KYZU_ERROR_CODE* error) override;
    KYZUStickerTrack* createStickerTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) override;
    KYZUTextTrack* createTextTrack(double duration, KYZU_ERROR_CODE* error) override;
    KYZUAudioTrack* createAudioTrack(const KYZUResource& resource, double duration,
                                     KYZU_ERROR_CODE* error) override;
    KYZUAudioTrack* createAudioTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) override;
    void deleteTrack(const std::string& uuid) override;
    KYZUTrack* cloneTrack(KYZUTrack* track) override;
    KYZUTrack* cloneTrack(const std::string& uuid) override;
    KYZUTrack* track(const std::string& uuid) override;
    const std::map<std::string, KYZUTrack*>& tracks() override;
    KYZUTrack* hitTest(float x, float y, KYZUTrackType type) override;
    KYZUTrack* hitTest(float x, float y) override;
    std::vector<KYZUTrack*> hitTestEx(float x, float y, KYZUTrackType type) override;
    std::vector<KYZUTrack*> hitTestEx(float x, float y) override;

    // The project's mix; null when audio is switched off.
    KYZUAudioManager* audioManager();
    void setBackgroundColor(const KYZUColor& color);
    const KYZUOptions& options();
    // Rebuilds the project at the new size through its JSON, positions and
    // scales of the tracks rescaled to it; false, with nothing changed, at
    // the current size unless forced. With the GL context current.
    bool resetEditSize(int width, int height, bool force);
    // Between the two the framebuffer holding the last frame is bound, for
    // the host to read; nothing for a project that draws nothing.
    void beginReadContent();
    void endReadContent();
    // While the host holds the draw lock, draw waits. Every wait needs one
    // signal; an extra signal is ignored with a warning. The lock is not
    // re-entrant: the thread that holds it is refused a draw, an export or
    // a second wait, which return at once with an error line.
    void waitDrawLock();
    void signalDrawLock();
    void setOutputTexture(int texture);
    void setDrawToTextureFirst(bool enabled);
    // An opaque pointer of the host, kept and handed back.
    void setGLContext(void* context);
    void* getGLContext();
    // Renders the project into an MP4 (H.264, and AAC when the project has
    // audio tracks) at bitsPerPixel bits per pixel and frame, on this
    // thread with the GL context current, reporting to the export callback.
    // True when the whole project was written. The movie is written under
    // a temporary name in the path's folder and takes the path's name only
    // when whole: after a cancel or a failure the file at the path is as it
    // was before (none, or the old one untouched).
    bool exportVideo(const std::string& path, float bitsPerPixel);
    // Why the last export failed (KYZUExportErrorNone after one that wrote
    // the whole project, and before any), and its detail: the file it is
    // about and the system's words for the cause ("/out: Read-only file
    // system"); empty with no error. Drawing thread, after exportVideo.
    KYZUExportError lastExportError() const;
    std::string lastExportErrorDetail() const;
    // A callback that returns true cancels an export.
    void setExportVideoCallback(std::function<bool(float percent, KYZUExportVideoState state)> callback);
    // A child composite of its own size at the project's rate (-1 and null
    // for a size that is not positive), or one that follows the project.
    KYZUComposite* createComposite(int width, int height, int64_t frames, KYZU_ERROR_CODE* error);
    KYZUComposite* createComposite(int64_t frames, KYZU_ERROR_CODE* error);
    KYZUComposite* composite(const std::string& uuid);
    // Gone at once, freed at the next draw.
    void deleteComposite(const std::string& uuid);

    KYEditManagerInternal* internal() const { return mInternal; }

private:
    KYEditManagerInternal* mInternal;
};

}  // namespace KYEdit
