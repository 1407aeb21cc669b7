/*
 * Runs one edit project, being at once its root composite and the owner of the render root, the
 * configuration, the audio mix and the child composites. Host calls store a frame number, a colour
 * or a task; draw() then applies them in one callback given to the render root: colour first, then
 * the seek, then the queued tasks. The queue, the colour and the making of the mix have a mutex
 * each. The draw lock is a semaphore of the render root, and the thread that waited for it is
 * noted so that a second wait from it is refused. release() empties the queue, then frees content,
 * then the renderer.
 */
#include "Render/Edit/project/KYEditManagerInternal.h"

#include <cmath>
#include <limits>
#include <utility>

#include "Render/Core/Color.h"
#include "Render/Core/Semaphore.h"
#include "Render/Core/TimeFunctions.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYAudioManagerImpl.h"
#include "Render/Edit/values/KYValueConversions.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Media/SourceManager.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// The name of the project's render configuration, and so the root's uuid.
constexpr const char* kProjectName = "ky_edit_manager_2111";
// The render configuration's type bits of an edit project.
constexpr int kProjectConfigType = 8;
// 64 bits wide, so that the product with the cache size is too: 4096 megabytes are 4294967296
// bytes, past the range of a 32-bit int.
constexpr int64_t kBytesPerMegabyte = 1048576;
// A task may post tasks; the queue is emptied in rounds at release, and a
// queue that keeps refilling itself is given up after this many.
constexpr int kReleaseRounds = 64;

// The 0.001 of a frame makes up for times that fall just short of a frame's start: 0.033333 s at
// 30 fps is 0.99999 and still gives frame 1, while 0.03 s is 0.9 and gives frame 0. Negative times
// give negative frames, which setCurrentFrame() turns into 0.
int64_t frameOfSeconds(double seconds, int fps) {
    return saturateToInt64(std::floor(seconds * fps + 0.001));
}

}  // namespace

// The base gets this object as its own owner; comparing the two is how the shared composite code
// tells the root from a child.
KYEditManagerInternal::KYEditManagerInternal(const KYZUOptions& options, bool flip, unsigned targetTexture,
                                             int targetFramebuffer)
    : KYCompositeImpl(this),
      mFlip(flip),
      mTargetTexture(targetTexture),
      mTargetFramebuffer(targetFramebuffer),
      mOptions(options) {
    init();
}

KYEditManagerInternal::~KYEditManagerInternal() {
    release();
    // The tracks left the mix with the content; the mix goes last.
    delete mAudioManager.exchange(nullptr);
}

void KYEditManagerInternal::init() {
    logInfo("Init KYEditManagerInternal, w: %d, h: %d, fps : %d", mOptions.width(false),
            mOptions.height(false), mOptions.fps());
    mConfig =
        std::make_unique<Config>(mOptions.width(false), mOptions.height(false),
                                 static_cast<double>(mOptions.fps()), 1, kProjectName, kProjectConfigType);
    RenderSettings* settings = mConfig->renderSettings();
    if (mOptions.sourceManagerEnabled()) {
        settings->setSourceManagerEnabled(true);
        // The options count megabytes, the render settings bytes.
        const int64_t megabytes = std::max(mOptions.sourceManagerCacheSize(), 0);
        settings->setCacheBytes(megabytes * kBytesPerMegabyte);
    }
    // A static setting, shared by all projects of the process; an empty option leaves the font set
    // before.
    if (!mOptions.defaultFont().empty()) RenderSettings::setDefaultFont(mOptions.defaultFont());
    // The project's sound is mixed by the edit layer, not by the render root.
    settings->setAudioEnabled(false);
    // The root borrows the configuration, so mConfig has to outlive it.
    mRenderRoot = new ZuEditRender(this, mConfig.get(), mFlip, mTargetTexture, mTargetFramebuffer);
    setRenderComp(mRenderRoot);
    mRenderRoot->setHostContext(mContext);
    {
        // applyBackgroundColor() does nothing while the flag is down, so it is raised to give the
        // new root its first colour. The block ends the lock before that call, which takes the
        // same mutex.
        std::lock_guard<std::mutex> lock(mBackgroundMutex);
        mBackgroundDirty = true;
    }
    applyBackgroundColor();
    if (mOptions.sourceManagerEnabled()) mRenderRoot->startSourceManager();
    mPredictor = std::make_unique<KYTimeSeekPredictor>(static_cast<float>(mOptions.fps()), 0, false);
}

void KYEditManagerInternal::release() {
    logDebug("KYEditManagerInternal release");
    // A round runs what is queued at its start, and tasks posted meanwhile wait for the next: a
    // task that posts a second, which posts a third, needs three rounds.
    for (int round = 0; round < kReleaseRounds && pendingTaskCount() > 0; ++round) runPendingTasks();
    if (pendingTaskCount() > 0) {
        logWarn("KYEditManagerInternal: dropping %d tasks that keep posting tasks",
                static_cast<int>(pendingTaskCount()));
        // Locked only after the warning, since pendingTaskCount() takes this mutex as well.
        std::lock_guard<std::mutex> lock(mTaskMutex);
        mTasks.clear();
    }
    KYCompositeImpl::release();
    std::map<std::string, KYCompositeImpl*> children;
    children.swap(mComposites);
    // A media track of one child may show another child, so the tracks of all children go before
    // the first child is deleted.
    for (auto& entry : children) entry.second->releaseTracks();
    for (auto& entry : children) delete entry.second;
    // The children may have queued the deletion of what they held.
    runPendingTasks();
    delete mRenderRoot;
    mRenderRoot = nullptr;
    mConfig.reset();
    mPredictor.reset();
}

// ---- time ----

void KYEditManagerInternal::setDurationInFrame(int64_t frames) {
    // The predictor is null until the end of init() and after release(). A negative count is
    // raised to 0 first, as the unsigned cast would make a huge length of it.
    if (mPredictor) mPredictor->setFrames(static_cast<uint64_t>(std::max<int64_t>(frames, 0)));
    KYCompositeImpl::setDurationInFrame(frames);
}

bool KYEditManagerInternal::setCurrentTime(double seconds) {
    return setCurrentFrame(frameOfSeconds(seconds, fps()));
}

// Only stores the number; the seek follows in draw(). A frame outside the project is moved to the
// nearest end and reported as false: of 100 frames, 120 stores 99 and -5 stores 0. An empty
// project stores 0 and returns false for any frame.
bool KYEditManagerInternal::setCurrentFrame(int64_t frame) {
    const int64_t count = frames();
    if (frame < 0) {
        mCurrentFrame.store(0);
        return false;
    }
    if (frame >= count) {
        mCurrentFrame.store(std::max<int64_t>(count - 1, 0));
        return false;
    }
    mCurrentFrame.store(frame);
    return true;
}

bool KYEditManagerInternal::stepForward() {
    const int64_t current = currentFrame();
    // On the last frame this stays put and returns false, which can end a playback loop. The test
    // for the largest value avoids a signed overflow.
    return setCurrentFrame(current == std::numeric_limits<int64_t>::max() ? current : current + 1);
}

int64_t KYEditManagerInternal::currentFrame() {
    return mCurrentFrame.load();
}

// ---- drawing ----

void KYEditManagerInternal::prefetchFrame(int64_t frame) {
    if (SourceManager* cache = mRenderRoot->sourceManager()) {
        cache->setCurrentFrame(frame);
        // The sample goes in before predict(), so that the prediction counts the frame about to be
        // drawn.
        mPredictor->addSample(static_cast<uint64_t>(frame));
        int mode = KYTimeSeekPredictor::kModeNone;
        uint64_t predicted = 0;
        mPredictor->predict(&mode, &predicted);
        cache->setPlayMode(mode);
        // Capped before the cast, or a prediction past the signed range would turn negative.
        cache->setPredictedFrame(static_cast<int64_t>(
            std::min<uint64_t>(predicted, static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))));
    }
    // The base version is named on purpose: the one of this class would just store the number
    // again.
    KYCompositeImpl::setCurrentFrame(frame);
}

void KYEditManagerInternal::draw() {
    if (!mRenderRoot || refusedUnderOwnDrawLock("draw")) return;
    // A host edit under the draw lock never meets the seek, the tasks or the
    // cache's look-ahead, which all read what it changes.
    mRenderRoot->drawFrame([this] {
        applyBackgroundColor();
        prefetchFrame(mCurrentFrame.load());
        // Deletions posted by other calls happen here, on the drawing thread. A task posted by one
        // of these tasks waits for the next frame.
        runPendingTasks();
    });
}

void KYEditManagerInternal::postTask(std::function<void()> task) {
    // Calling an empty function would throw in the middle of a frame.
    if (!task) return;
    std::lock_guard<std::mutex> lock(mTaskMutex);
    mTasks.push_back(std::move(task));
}

void KYEditManagerInternal::runPendingTasks() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mTaskMutex);
        // The tasks are moved out so that they run without the mutex; one that calls postTask()
        // would otherwise block on it forever.
        due.swap(mTasks);
    }
    for (auto& task : due) task();
}

size_t KYEditManagerInternal::pendingTaskCount() {
    std::lock_guard<std::mutex> lock(mTaskMutex);
    return mTasks.size();
}

// ---- the host's side ----

KYZUAudioManager* KYEditManagerInternal::audioManager() {
    return audioManagerImpl(true);
}

// The first load spares the lock once the mix exists; the second, under the lock, finds a mix that
// another thread made in between. Callers that only remove or copy pass false, so they don't
// create one. Null is a normal result when the options turn audio off.
KYAudioManagerImpl* KYEditManagerInternal::audioManagerImpl(bool create) {
    KYAudioManagerImpl* made = mAudioManager.load();
    if (made || !create) return made;
    std::lock_guard<std::mutex> lock(mAudioMutex);
    made = mAudioManager.load();
    if (!made && mOptions.audioManagerEnabled()) {
        made = new KYAudioManagerImpl(this);
        mAudioManager.store(made);
    }
    return made;
}

void KYEditManagerInternal::setBackgroundColor(const KYZUColor& color) {
    // The output pass reads the colour while it draws: the next frame takes it.
    std::lock_guard<std::mutex> lock(mBackgroundMutex);
    mBackgroundColor = color;
    mBackgroundDirty = true;
}

void KYEditManagerInternal::applyBackgroundColor() {
    KYZUColor color;
    {
        std::lock_guard<std::mutex> lock(mBackgroundMutex);
        if (!mBackgroundDirty) return;
        // Copied out so that the renderer is called without the mutex. A colour set after this
        // point raises the flag again and is taken by the next frame.
        color = mBackgroundColor;
        mBackgroundDirty = false;
    }
    if (mRenderRoot) mRenderRoot->setBackgroundColor(toEngine(color));
}

void KYEditManagerInternal::beginReadContent() {
    if (!mRenderRoot || !mRenderRoot->isValid()) return;
    FullScreenRenderPass* output = mRenderRoot->backgroundPass();
    GLRenderDestination* destination = nullptr;
    // The finished picture is in the output pass's target only if that pass is on and draws to an
    // external target; otherwise it is read from the root's own destination.
    if (output && mRenderRoot->isOutputPassEnabled() && output->hasExternalTarget()) {
        destination = output->destination();
    } else {
        destination = mRenderRoot->destination();
    }
    if (!destination) return;
    mRenderRoot->frameBufferManager()->push(destination);
    mReadBound = true;
}

void KYEditManagerInternal::endReadContent() {
    // The flag tells that beginReadContent() did push a destination; without it the pop would take
    // off an entry that belongs to someone else.
    if (!mRenderRoot || !mReadBound) return;
    mRenderRoot->frameBufferManager()->pop(false);
    mReadBound = false;
}

Semaphore* KYEditManagerInternal::drawSemaphore() {
    return mRenderRoot ? mRenderRoot->renderLock() : nullptr;
}

void KYEditManagerInternal::waitDrawLock() {
    Semaphore* lock = drawSemaphore();
    if (!lock || refusedUnderOwnDrawLock("waitDrawLock")) return;
    lock->wait();
    // Noted only once the wait is over, so the id is that of a thread that got the lock, not of
    // one still queuing for it.
    mDrawLockHolder.store(std::this_thread::get_id());
}

void KYEditManagerInternal::signalDrawLock() {
    Semaphore* lock = drawSemaphore();
    if (!lock) return;
    // Any thread may signal the wait it pairs with.
    const std::thread::id holder = mDrawLockHolder.exchange(std::thread::id{});
    // The holder is cleared before the signal: a waiting thread may wake at once and store its own
    // id, which a later clearing would wipe out. If the signal is refused, the old id is put back.
    if (lock->signal(1)) return;
    mDrawLockHolder.store(holder);
    logWarn("KYZUEditManager: signalDrawLock without waitDrawLock ignored");
}

bool KYEditManagerInternal::refusedUnderOwnDrawLock(const char* call) const {
    // With no holder the stored id is the default one, which equals that of no running thread, so
    // nothing is refused. Other threads pass too and wait their turn.
    if (mDrawLockHolder.load() != std::this_thread::get_id()) return false;
    logError(
        "KYZUEditManager: %s refused: this thread holds the draw lock (waitDrawLock), which draw and "
        "exportVideo take themselves and which is not re-entrant; signalDrawLock first (a host that draws "
        "and edits on one thread needs no lock)",
        call);
    return true;
}

void KYEditManagerInternal::setOutputTexture(int texture) {
    if (!mRenderRoot) return;
    mTargetTexture = static_cast<unsigned>(texture);
    if (FullScreenRenderPass* output = mRenderRoot->backgroundPass()) output->setTargetTexture(texture);
}

void KYEditManagerInternal::setDrawToTextureFirst(bool enabled) {
    if (mRenderRoot) mRenderRoot->setDrawToTextureFirst(enabled);
}

void KYEditManagerInternal::setGLContext(void* context) {
    // Kept even while there is no render root, since init() hands it to the root it makes.
    mContext = context;
    if (mRenderRoot) mRenderRoot->setHostContext(context);
}

void* KYEditManagerInternal::getGLContext() {
    return mRenderRoot ? mRenderRoot->hostContext() : nullptr;
}

void KYEditManagerInternal::setExportVideoCallback(ExportCallback callback) {
    mExportCallback = std::move(callback);
}

// ---- child composites ----

KYCompositeImpl* KYEditManagerInternal::addComposite(KYCompositeImpl* composite) {
    // The project owns the composite from here on, until deleteComposite() or release() frees it.
    // Media tracks find their child by this key.
    mComposites[composite->uuid()] = composite;
    return composite;
}

KYZUComposite* KYEditManagerInternal::createComposite(int width, int height, int64_t frames,
                                                      KYZU_ERROR_CODE* error) {
    if (width <= 0 || height <= 0) {
        setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    return addComposite(new KYCompositeImpl(this, width, height, static_cast<double>(fps()), frames));
}

KYZUComposite* KYEditManagerInternal::createComposite(int64_t frames, KYZU_ERROR_CODE* /*error*/) {
    return addComposite(new KYCompositeImpl(this, frames));
}

KYZUComposite* KYEditManagerInternal::composite(const std::string& uuid) {
    const auto found = mComposites.find(uuid);
    return found == mComposites.end() ? nullptr : found->second;
}

void KYEditManagerInternal::deleteComposite(const std::string& uuid) {
    const auto found = mComposites.find(uuid);
    if (found == mComposites.end()) return;
    KYCompositeImpl* removed = found->second;
    // Taken out first, so that lookups by id no longer find it and the loop below skips it.
    mComposites.erase(found);
    // Tracks that show it would draw a freed composite at the next frame.
    unbindTracksShowing(removed);
    for (auto& entry : mComposites) entry.second->unbindTracksShowing(removed);
    // The object stays alive until the queue runs, in a later draw() or in release(), because it
    // may hold GL objects that belong to the drawing thread.
    postTask([removed] { delete removed; });
}

}  // namespace KYEdit
