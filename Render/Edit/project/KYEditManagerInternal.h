#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Render/Edit/KYZUColor.h"
#include "Render/Edit/KYZUExportVideoState.h"
#include "Render/Edit/KYZUOptions.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/export/KYVideoExporter.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYTimeSeekPredictor.h"

namespace KYVideoEngine::Core {
class Config;
class Semaphore;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYAudioManagerImpl;
class KYZUAudioManager;
class KYZUEditManager;
class ZuEditRender;

// The project behind an edit manager: its root composite, which also owns
// the options, the render configuration, the render root (ZuEditRender),
// the child composites, the frame-time predictor and the queue of deferred
// tasks. Nothing here starts a thread: the host's drawing thread, with its
// GL context current, draws and runs the deferred tasks; objects that hold
// GL resources are deleted only there.
class KYEditManagerInternal : public KYCompositeImpl {
public:
    // The project JSON's format version, written as its "version". A
    // document without one is of version 1. Version 2 is the first whose
    // speed curves last their material at the curve's mean speed; version
    // 1's last the sum of their material frames' times at their speeds.
    static constexpr int32_t kProjectVersion = 2;
    static constexpr int32_t kUnversionedProject = 1;
    static constexpr int32_t kMeanSpeedCurvesVersion = 2;
    // The project size and format version stored in a project being read
    // (the size stays after the reading; the version is this engine's again,
    // for tracks read on their own).
    struct LoadContext {
        int32_t width = 0;
        int32_t height = 0;
        int32_t version = kProjectVersion;
    };
    using ExportCallback = std::function<bool(float, KYZUExportVideoState)>;

    KYEditManagerInternal(const KYZUOptions& options, bool flip, unsigned targetTexture,
                          int targetFramebuffer);
    // The project of a project JSON text (KYProjectJson.cpp); text that does
    // not parse into an object gives an empty project of the options, with
    // the warning "KYZUEditManager:parse json failed!".
    KYEditManagerInternal(const KYZUOptions& options, const std::string& json, bool flip,
                          unsigned targetTexture, int targetFramebuffer);
    // Runs what is still queued and frees every GL object: the host's
    // context must be current.
    ~KYEditManagerInternal() override;

    // Also tells the predictor the frame count.
    void setDurationInFrame(int64_t frames) override;
    // frame = floor(seconds x fps + 0.001), in 64 bits and held to range.
    bool setCurrentTime(double seconds) override;
    // Clamps into the project and stores the frame the next draw shows:
    // below 0 gives 0, at or past the end the last frame (0 for an empty
    // project); both answer false.
    bool setCurrentFrame(int64_t frame) override;
    bool stepForward() override;
    int64_t currentFrame() override;
    // The project JSON: "options", the child composites in id order under
    // "composite", and the root composite under "base".
    void toJson(KYJsonWriter& writer) override;
    // Releases the whole project and rebuilds it from the document: the
    // options take the stored size and rate only where theirs are 0, the
    // load context the stored size (from which tracks rescale), then the
    // render root is made again, the children are read, then the root.
    void fromJson(const rapidjson::Value& project) override;
    // The project JSON as text.
    std::string projectJson();
    // Under the draw lock, from the start: feeds the predictor and the
    // cache, moves the root to the current frame, runs the deferred tasks,
    // then renders. Drawing thread only.
    void draw() override;

    // ---- the exported edit manager's own operations ----
    // Made on the first call when the options switch audio on; null while
    // they do not.
    KYZUAudioManager* audioManager();
    // Any thread; the next frame shows it.
    void setBackgroundColor(const KYZUColor& color);
    const KYZUOptions& options() const { return mOptions; }
    KYZUOptions& options() { return mOptions; }
    // Binds the framebuffer that holds the last output so the host can read
    // it; nothing for an invalid render root.
    void beginReadContent();
    void endReadContent();
    KYVideoEngine::Core::Semaphore* drawSemaphore();
    // The host's hold of the draw lock, whose thread is noted: that thread's
    // own draw, export or second wait, which would wait for it for ever, is
    // refused with an error line instead.
    void waitDrawLock();
    // An extra signal is ignored with a warning: the lock stays binary.
    void signalDrawLock();
    void setOutputTexture(int texture);
    void setDrawToTextureFirst(bool enabled);
    // An opaque pointer of the host, kept by the render root.
    void setGLContext(void* context);
    void* getGLContext();
    void setExportVideoCallback(ExportCallback callback);
    const ExportCallback& exportVideoCallback() const { return mExportCallback; }
    // Renders the whole project into a movie (KYVideoExporter) with the
    // output turned over for the read-back, and upright again afterwards.
    bool exportVideo(const std::string& path, float bitsPerPixel);
    // Where the time of the last export went.
    const KYVideoExporter::Times& lastExportTimes() const { return mLastExportTimes; }
    // Why the last export failed; none after one that wrote the whole
    // project.
    const KYVideoExporter::Failure& lastExportFailure() const { return mLastExportFailure; }
    // True, with an error line naming the rule, when the calling thread
    // holds the draw lock, which what it asks for would take again.
    bool refusedUnderOwnDrawLock(const char* call) const;

    // A child of its own size (-1 and null for a size that is not
    // positive), or one that follows the project.
    KYZUComposite* createComposite(int width, int height, int64_t frames, KYZU_ERROR_CODE* error);
    KYZUComposite* createComposite(int64_t frames, KYZU_ERROR_CODE* error);
    KYZUComposite* composite(const std::string& uuid);
    // Gone from composite() at once, freed at the next draw.
    void deleteComposite(const std::string& uuid);
    const std::map<std::string, KYCompositeImpl*>& composites() const { return mComposites; }
    // A child read from its composite object and registered under its id;
    // an element that is no object, and one whose id is empty or the
    // project has already, is dropped (-1 and null).
    KYCompositeImpl* compositeFromJson(const rapidjson::Value& composite, KYZU_ERROR_CODE* error);
    // Rebuilds the project at the new size through its JSON: false, with
    // nothing changed, at the current size without force or when the text
    // does not read back.
    bool resetEditSize(int width, int height, bool force);
    // While the project is read again (resetEditSize): the resource that a
    // track showed of the file of that type and path, as
    // it was read when the file could be; null at any other time. A file
    // that cannot be read at that moment keeps its track.
    const KYZUResource* keptFileResource(int type, const std::string& path) const;

    // ---- what the rest of the edit layer uses ----
    // Queues work for the next draw's thread; safe from any thread.
    void postTask(std::function<void()> task);
    // Runs what is queued, in order, outside the queue's lock: a task that
    // posts a task does not block, and the new one runs at the next draw.
    void runPendingTasks();
    size_t pendingTaskCount();
    ZuEditRender* renderManager() const { return mRenderRoot; }
    // The audio manager, made first when create is set (and audio is on);
    // without create, only one that exists.
    KYAudioManagerImpl* audioManagerImpl(bool create);
    KYTimeSeekPredictor* predictor() const { return mPredictor.get(); }
    LoadContext& loadContext() { return mLoadContext; }
    KYZUEditManager* facade() const { return mFacade; }
    void setFacade(KYZUEditManager* facade) { mFacade = facade; }

    // Builds the render configuration, the render root, the source cache
    // (when switched on) and the predictor from the options.
    void init();
    // Runs the queued tasks, then frees the root content, the children, the
    // render root, the configuration and the predictor.
    void release();

private:
    void prefetchFrame(int64_t frame);
    void applyBackgroundColor();
    void writeOptionsJson(KYJsonWriter& writer);
    void readOptionsJson(const rapidjson::Value& project);
    KYCompositeImpl* addComposite(KYCompositeImpl* composite);
    // A child made from the own members of its composite object and
    // registered, its tracks and groups not read yet; null as in
    // compositeFromJson.
    KYCompositeImpl* storedComposite(const rapidjson::Value& composite, KYZU_ERROR_CODE* error);
    // The file resources of the root's and the children's media tracks and
    // of the sound of their videos, before the project is read again.
    void keepFileResources();
    void keepFileResourcesOf(KYZUComposite& composite);

    LoadContext mLoadContext;
    // Only during resetEditSize, by resource type and path.
    std::map<std::pair<int, std::string>, KYZUResource> mKeptFileResources;
    KYZUEditManager* mFacade = nullptr;
    std::unique_ptr<KYVideoEngine::Core::Config> mConfig;
    ZuEditRender* mRenderRoot = nullptr;
    void* mContext = nullptr;
    // The host's background colour, handed to the render root on the drawing
    // thread at the start of a frame.
    std::mutex mBackgroundMutex;
    KYZUColor mBackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool mBackgroundDirty = false;
    bool mFlip;
    unsigned mTargetTexture;
    int mTargetFramebuffer;
    std::map<std::string, KYCompositeImpl*> mComposites;
    KYZUOptions mOptions;
    std::atomic<int64_t> mCurrentFrame{0};
    // The thread that holds the draw lock through waitDrawLock (none when
    // no host holds it).
    std::atomic<std::thread::id> mDrawLockHolder{};
    ExportCallback mExportCallback;
    KYVideoExporter::Times mLastExportTimes;
    KYVideoExporter::Failure mLastExportFailure;
    std::unique_ptr<KYTimeSeekPredictor> mPredictor;
    std::mutex mTaskMutex;
    std::vector<std::function<void()>> mTasks;
    // Made once, from any thread; it outlives release and goes with the
    // project.
    std::mutex mAudioMutex;
    std::atomic<KYAudioManagerImpl*> mAudioManager{nullptr};
    // Whether beginReadContent bound something that endReadContent unbinds.
    bool mReadBound = false;
};

}  // namespace KYEdit
