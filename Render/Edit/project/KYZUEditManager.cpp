/*
 * Public front of a project: apart from construction, destruction and editManager, each method
 * makes one call on the KYEditManagerInternal object behind mInternal. Arguments go on without a
 * check or conversion, and so do null pointers and out-of-range indexes; what they lead to is
 * decided there. No lock is taken here either, except where the host asks for the draw lock
 * through waitDrawLock. A new method belongs in the internal class first, with its forwarder here.
 */
#include "Render/Edit/KYZUEditManager.h"

#include <utility>

#include "Render/Edit/project/KYEditManagerInternal.h"

namespace KYEdit {

KYZUEditManager::KYZUEditManager(const KYZUOptions& options, bool flip, unsigned int targetTexture,
                                 int targetFramebuffer)
    : mInternal(new KYEditManagerInternal(options, flip, targetTexture, targetFramebuffer)) {
    // The internal object learns of its facade only once its constructor has returned, so code run
    // by that constructor cannot rely on having one.
    mInternal->setFacade(this);
}

KYZUEditManager::KYZUEditManager(const KYZUOptions& options, const std::string& json, bool flip,
                                 unsigned int targetTexture, int targetFramebuffer)
    : mInternal(new KYEditManagerInternal(options, json, flip, targetTexture, targetFramebuffer)) {
    // The same order holds with stored JSON: the constructor has been given the text before the
    // facade is set.
    mInternal->setFacade(this);
}

KYZUEditManager::~KYZUEditManager() {
    // Both constructors create this object with new, and it ends here; the facade must outlive
    // each use of the internal object through it.
    delete mInternal;
}

KYZUEditManager* KYZUEditManager::editManager() {
    // Answers with the facade itself, not with the internal object, so callers stay on the public
    // type.
    return this;
}

int KYZUEditManager::width() const {
    return mInternal->width();
}

int KYZUEditManager::height() const {
    return mInternal->height();
}

int KYZUEditManager::fps() const {
    return mInternal->fps();
}

int64_t KYZUEditManager::frames() const {
    return mInternal->frames();
}

double KYZUEditManager::duration() const {
    return mInternal->duration();
}

double KYZUEditManager::contentMaxTime(bool flag) {
    // The flag is passed on as it is; in a KYTrackGroupImpl it has no effect on the result.
    return mInternal->contentMaxTime(flag);
}

std::string KYZUEditManager::uuid() {
    return mInternal->uuid();
}

KYZUTrackGroup* KYZUEditManager::addGroupAtIndex(int index) {
    return mInternal->addGroupAtIndex(index);
}

KYZUTrackGroup* KYZUEditManager::group(const std::string& uuid) {
    return mInternal->group(uuid);
}

KYZUTrackGroup* KYZUEditManager::groupAtIndex(int index) {
    return mInternal->groupAtIndex(index);
}

void KYZUEditManager::moveGroupTo(const std::string& uuid, int index) {
    mInternal->moveGroupTo(uuid, index);
}

void KYZUEditManager::deleteGroup(const std::string& uuid) {
    // The destructor of a KYTrackGroupImpl clears the group id in its tracks and deletes none of
    // them. The host's pointer to a deleted group must not be used again.
    mInternal->deleteGroup(uuid);
}

const std::vector<KYZUTrackGroup*>& KYZUEditManager::groups() const {
    // Hands on a reference, not a snapshot: copy the vector before adding or deleting groups while
    // walking it.
    return mInternal->groups();
}

void KYZUEditManager::setDurationInFrame(int64_t frames) {
    // Counts frames where setDuration takes seconds: at 25 fps, 50 frames stand for 2 seconds. The
    // conversion is left to the internal object.
    mInternal->setDurationInFrame(frames);
}

void KYZUEditManager::setDuration(double seconds) {
    mInternal->setDuration(seconds);
}

bool KYZUEditManager::setCurrentTime(double seconds) {
    return mInternal->setCurrentTime(seconds);
}

bool KYZUEditManager::setCurrentFrame(int64_t frame) {
    return mInternal->setCurrentFrame(frame);
}

bool KYZUEditManager::isComeToEnd() {
    return mInternal->isComeToEnd();
}

bool KYZUEditManager::stepForward() {
    return mInternal->stepForward();
}

int64_t KYZUEditManager::currentFrame() {
    return mInternal->currentFrame();
}

void KYZUEditManager::draw() {
    // Starts a whole frame of the project, whereas ZuEditRender::render, reached inside such a
    // frame, draws only the root composite.
    mInternal->draw();
}

int KYZUEditManager::outputTexture() {
    return mInternal->outputTexture();
}

KYZUMediaTrack* KYZUEditManager::createMediaTrack(const KYZUResource& resource, double duration,
                                                  KYZU_ERROR_CODE* error) {
    return mInternal->createMediaTrack(resource, duration, error);
}

KYZUMediaTrack* KYZUEditManager::createMediaTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) {
    // Without a duration the choice of length is the internal object's; no default is filled in
    // here.
    return mInternal->createMediaTrack(resource, error);
}

KYZUStickerTrack* KYZUEditManager::createStickerTrack(const KYZUResource& resource, double duration,
                                                      KYZU_ERROR_CODE* error) {
    return mInternal->createStickerTrack(resource, duration, error);
}

KYZUStickerTrack* KYZUEditManager::createStickerTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) {
    return mInternal->createStickerTrack(resource, error);
}

KYZUTextTrack* KYZUEditManager::createTextTrack(double duration, KYZU_ERROR_CODE* error) {
    return mInternal->createTextTrack(duration, error);
}

KYZUAudioTrack* KYZUEditManager::createAudioTrack(const KYZUResource& resource, double duration,
                                                  KYZU_ERROR_CODE* error) {
    // KYAudioManagerImpl refuses an invalid resource, or one that is neither an audio file nor a
    // sequence, with null and an error code. Test the returned pointer before use.
    return mInternal->createAudioTrack(resource, duration, error);
}

KYZUAudioTrack* KYZUEditManager::createAudioTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) {
    return mInternal->createAudioTrack(resource, error);
}

void KYZUEditManager::deleteTrack(const std::string& uuid) {
    mInternal->deleteTrack(uuid);
}

KYZUTrack* KYZUEditManager::cloneTrack(KYZUTrack* track) {
    return mInternal->cloneTrack(track);
}

KYZUTrack* KYZUEditManager::cloneTrack(const std::string& uuid) {
    return mInternal->cloneTrack(uuid);
}

KYZUTrack* KYZUEditManager::track(const std::string& uuid) {
    return mInternal->track(uuid);
}

const std::map<std::string, KYZUTrack*>& KYZUEditManager::tracks() {
    // Keyed by track id, and a reference like groups(): creating or deleting a track while
    // iterating can invalidate the iterator.
    return mInternal->tracks();
}

KYZUTrack* KYZUEditManager::hitTest(float x, float y, KYZUTrackType type) {
    return mInternal->hitTest(x, y, type);
}

KYZUTrack* KYZUEditManager::hitTest(float x, float y) {
    return mInternal->hitTest(x, y);
}

std::vector<KYZUTrack*> KYZUEditManager::hitTestEx(float x, float y, KYZUTrackType type) {
    return mInternal->hitTestEx(x, y, type);
}

std::vector<KYZUTrack*> KYZUEditManager::hitTestEx(float x, float y) {
    return mInternal->hitTestEx(x, y);
}

KYZUAudioManager* KYZUEditManager::audioManager() {
    return mInternal->audioManager();
}

void KYZUEditManager::setBackgroundColor(const KYZUColor& color) {
    mInternal->setBackgroundColor(color);
}

const KYZUOptions& KYZUEditManager::options() {
    return mInternal->options();
}

bool KYZUEditManager::resetEditSize(int width, int height, bool force) {
    return mInternal->resetEditSize(width, height, force);
}

void KYZUEditManager::beginReadContent() {
    mInternal->beginReadContent();
}

void KYZUEditManager::endReadContent() {
    mInternal->endReadContent();
}

void KYZUEditManager::waitDrawLock() {
    // Takes the render lock under which ZuEditRender prepares and renders a frame. Until
    // signalDrawLock gives it back, no frame runs, so several edits made in between appear
    // together in the next one. Each wait needs its signal, on early returns too, or drawing stays
    // blocked.
    mInternal->waitDrawLock();
}

void KYZUEditManager::signalDrawLock() {
    mInternal->signalDrawLock();
}

void KYZUEditManager::setOutputTexture(int texture) {
    mInternal->setOutputTexture(texture);
}

void KYZUEditManager::setDrawToTextureFirst(bool enabled) {
    mInternal->setDrawToTextureFirst(enabled);
}

void KYZUEditManager::setGLContext(void* context) {
    // The pointer goes on as void*, neither cast, dereferenced nor freed here; its lifetime stays
    // with the host.
    mInternal->setGLContext(context);
}

void* KYZUEditManager::getGLContext() {
    return mInternal->getGLContext();
}

bool KYZUEditManager::exportVideo(const std::string& path, float bitsPerPixel) {
    return mInternal->exportVideo(path, bitsPerPixel);
}

KYZUExportError KYZUEditManager::lastExportError() const {
    // Error and detail come from two separate requests for the failure record. Read both before
    // starting another export, so that they describe the same failure.
    return mInternal->lastExportFailure().error;
}

std::string KYZUEditManager::lastExportErrorDetail() const {
    return mInternal->lastExportFailure().detail;
}

void KYZUEditManager::setExportVideoCallback(std::function<bool(float, KYZUExportVideoState)> callback) {
    // The callback arrived by value, so moving it on spares a second copy of what it captured.
    mInternal->setExportVideoCallback(std::move(callback));
}

KYZUComposite* KYZUEditManager::createComposite(int width, int height, int64_t frames,
                                                KYZU_ERROR_CODE* error) {
    return mInternal->createComposite(width, height, frames, error);
}

KYZUComposite* KYZUEditManager::createComposite(int64_t frames, KYZU_ERROR_CODE* error) {
    return mInternal->createComposite(frames, error);
}

KYZUComposite* KYZUEditManager::composite(const std::string& uuid) {
    return mInternal->composite(uuid);
}

void KYZUEditManager::deleteComposite(const std::string& uuid) {
    mInternal->deleteComposite(uuid);
}

}  // namespace KYEdit
