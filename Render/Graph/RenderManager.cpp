/*
 * Builds the root composition from a configuration and owns what the compositions below it share:
 * the pool of sources by key, the registry of compositions by name and the decode cache. The
 * creating methods construct an object and then look it up; if the map does not return that same
 * object, it is deleted. Each map has its own mutex, held only for the map access, while deletions
 * run with it released. A frame goes from renderFrame to render, which sets the time and draws
 * under the render lock, and then the cache learns the next frame. Pool and registry changes are
 * refused while mValid is false.
 */
#include "Render/Graph/RenderManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "Render/Audio/AudioTrackManager.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/SourceManager.h"
#include "Render/Media/TextureUpload.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicComp.h"
#include "Render/Template/DynamicSegmentComp.h"
#include "Render/Template/DynamicSourceComp.h"
#include "Render/Template/TemplateReplacer.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Called from the initialiser lists, before construct() has tested the configuration, so it has to
// cope with null itself.
std::string mainCompName(const Config* config) {
    return config ? config->mainCompName() : std::string();
}

}  // namespace

RenderManager::RenderManager(Config* config, bool flip, int targetTexture, int targetFbo)
    : RenderComp(nullptr, mainCompName(config), flip, targetTexture, targetFbo), mConfig(config) {
    construct();
}

RenderManager::RenderManager(Config* config, VideoSequenceDelegate* delegate, bool flip, int targetTexture,
                             int targetFbo)
    : RenderComp(nullptr, mainCompName(config), flip, targetTexture, targetFbo),
      mConfig(config),
      mSequenceDelegate(delegate) {
    construct();
}

// Shared by both constructors. The two helpers are made before the configuration is tested, so
// they exist on an invalid root too.
void RenderManager::construct() {
    mFrameBufferManager = new GLFrameBufferManager();
    mTemplateReplacer = new TemplateReplacer(this);
    if (!mConfig) {
        logError("RenderManager: no configuration, the root stays invalid");
        return;
    }
    mRenderSettings = *mConfig->renderSettings();
    // Set ahead of setup(), because addSource and registerComp refuse everything while it is
    // false. A size of 1920 by 1080 with 0 fps gives an invalid root, as does a zero width or
    // height.
    mValid = mConfig->width() != 0 && mConfig->height() != 0 && mConfig->fps() > 0.0;
    setSize(mConfig->width(), mConfig->height());
    setFrameCount(mConfig->durationFrames());
    setFrameRate(mConfig->fps());
    setBackgroundColor(mConfig->backgroundColor());
    setup();
}

RenderManager::~RenderManager() {
    // The cache's decode threads read sources: they stop before any source
    // goes. The cache itself stays until the sources are gone, which tell it
    // as they go.
    if (mSourceManager) mSourceManager->stop();
    RenderComp::release();
    // The root's own layers let go of their sources first.
    detachSources();
    // The maps are emptied under their locks and the objects deleted from these local copies with
    // no lock held. A destructor that calls back into the registry or the pool then finds it
    // empty, instead of waiting on a held mutex or deleting an entry twice.
    std::map<std::string, RenderComp*> comps;
    std::map<std::string, AVSource*> sources;
    {
        std::lock_guard<std::mutex> lock(mCompMutex);
        comps.swap(mComps);
    }
    {
        std::lock_guard<std::mutex> lock(mSourceMutex);
        sources.swap(mSources);
    }
    // Every registered composition's layers too, so that no layer reaches
    // into a source or a composition deleted before it.
    for (auto& entry : comps) entry.second->detachSources();
    for (auto& entry : comps) delete entry.second;
    for (auto& entry : sources) delete entry.second;
    delete mFrameBufferManager;
    mFrameBufferManager = nullptr;
    delete mTemplateReplacer;
    delete mAudioTrackManager;
    delete mSourceManager;
    mSourceManager = nullptr;
    // The texture name can be deleted only with a ready GL suite; the handle is reset in either
    // case.
    if (mBlankTexture.id() != 0) {
        if (OpenGLSuite* gl = readyOpenGLSuite()) {
            const GLuint name = mBlankTexture.id();
            gl->glDeleteTextures(1, &name);
        }
        mBlankTexture = GLTexture();
    }
}

// The scaled size comes from the configuration. Without one, or when unscaled is asked, it is the
// size set in construct().
int RenderManager::width(bool scaled) const {
    return scaled && mConfig ? mConfig->scaledWidth() : RenderPass::width(false);
}

int RenderManager::height(bool scaled) const {
    return scaled && mConfig ? mConfig->scaledHeight() : RenderPass::height(false);
}

GLFrameBufferManager* RenderManager::frameBufferManager() {
    return mFrameBufferManager;
}

RenderManager* RenderManager::rootManager() {
    return this;
}

DynamicConstructResult* RenderManager::replaceableAsset(size_t /*index*/) {
    return nullptr;
}

void RenderManager::initialize() {}

void RenderManager::startSourceManager() {
    // Calling it again is harmless: a cache that exists is kept. Nothing starts on an invalid root
    // or when the settings turn the cache off.
    if (!mValid || mSourceManager || !mRenderSettings.sourceManagerEnabled()) return;
    mSourceManager = new SourceManager(mRenderSettings.cacheBytes());
    mSourceManager->start(this);
}

// ---- frames ----

void RenderManager::ensureDefaultTextures() {
    // Made once. When no GL suite is ready or the creation fails, the id stays 0 and the next
    // frame tries again.
    if (mBlankTexture.id() != 0) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    const uint32_t name = createBlankTexture(10, 10, true);
    if (name == 0) return;
    // 10 by 10 pixels of 4 bytes are 400 zero bytes, which is transparent black.
    const std::vector<uint8_t> zeros(10 * 10 * 4, 0);
    // A row is 40 bytes, so it fits an alignment of 4 without padding. On the way out the
    // alignment is left at 1, texture unit 0 stays active and nothing is bound to its 2D target.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, name);
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 10, 10, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    mBlankTexture = GLTexture(name, false);
}

// Draws the current time and then prepares the cache. It does not advance the time; the caller
// does that with stepForward or setCurrentTime.
void RenderManager::renderFrame(GLTexture input) {
    ensureDefaultTextures();
    if (!mValid) return;
    const TimeUnit time = currentTime();
    render(input, time);
    // Outside the lock: the cache starts decoding what the next frame needs.
    if (mSourceManager && !isAtLastFrame()) mSourceManager->setCurrentFrame(currentTime().frame() + 1);
}

void RenderManager::render(GLTexture input, const TimeUnit& time) {
    setCurrentTime(time);
    drawUnderRenderLock([&] { RenderComp::render(input, time); });
}

// The thread id is stored only once the wait is over, so it names the thread that holds the lock.
// Each call needs a matching endLockedFrame, or the next wait does not return.
void RenderManager::beginLockedFrame() {
    mRenderLock.wait();
    mRenderingThread.store(std::this_thread::get_id());
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDisable(GL_CULL_FACE);
}

void RenderManager::endLockedFrame() {
    // Cleared before the signal. A thread let in by the signal stores its own id at once, and a
    // later clear could wipe it.
    mRenderingThread.store(std::thread::id());
    mRenderLock.signal(1);
}

bool RenderManager::isAtLastFrame() {
    if (!mValid) return true;
    // Frames count from 0: with 100 frames, frame 99 gives 100 >= 100 and is the last. An empty
    // composition is at its end from frame 0. An invalid root also answers true, so a loop that
    // runs until the last frame ends.
    return static_cast<uint64_t>(currentTime().frame() + 1) >= frameCount();
}

bool RenderManager::stepForward() {
    if (!mValid) return false;
    // The new time is built from a whole frame number at the root's rate, so from frame 41 it is
    // exactly frame 42. The result is whatever setCurrentTime reports.
    return setCurrentTime(TimeUnit(currentTime().frame() + 1, frameRate()));
}

bool RenderManager::stepBackward() {
    if (!mValid) return false;
    return setCurrentTime(TimeUnit(currentTime().frame() - 1, frameRate()));
}

// ---- source pool ----

bool RenderManager::addSource(AVSource* source) {
    if (!mValid || !source) return false;
    std::lock_guard<std::mutex> lock(mSourceMutex);
    // emplace leaves an existing entry alone, so the first source under a key stays and the second
    // gets false. A pooled source is deleted by the root's destructor unless it is removed before.
    return mSources.emplace(source->key(), source).second;
}

AVSource* RenderManager::findSource(const std::string& key) {
    std::lock_guard<std::mutex> lock(mSourceMutex);
    const auto it = mSources.find(key);
    return it == mSources.end() ? nullptr : it->second;
}

// With destroy false the source only leaves the pool, and the caller must hold its pointer and
// take over the ownership. An unknown key is ignored.
void RenderManager::removeSource(const std::string& key, bool destroy) {
    if (!mValid || key.empty()) return;
    AVSource* source = nullptr;
    {
        std::lock_guard<std::mutex> lock(mSourceMutex);
        const auto it = mSources.find(key);
        if (it == mSources.end()) return;
        source = it->second;
        mSources.erase(it);
    }
    if (!destroy) return;
    // Deleted outside the lock: a source's destructor talks to the decode
    // cache, whose threads look sources up here.
    for (RenderLayer* user : source->users()) {
        if (auto* layer = dynamic_cast<RenderAVLayer*>(user)) layer->forgetSource();
    }
    delete source;
}

// Expects the source to be in the pool already when its constructor returns, and checks that by
// comparing pointers. The key is returned in both cases, since it leads to a pooled source even
// when this one was refused.
std::string RenderManager::keepPooled(AVSource* made, const std::string& key) {
    if (findSource(key) != made) {
        // Refused (the key was taken meanwhile): nobody else would own it.
        delete made;
    }
    return key;
}

std::string RenderManager::copySource(const std::string& key) {
    if (!mValid) return {};
    AVSource* source = findSource(key);
    if (!source) return {};
    auto* copy = new AVSource(*source);
    // The copy has its own key, set during its construction. Unlike keepPooled, a refusal gives an
    // empty string, because no other source stands for the copy.
    const std::string copyKey = copy->key();
    if (findSource(copyKey) != copy) {
        delete copy;
        return {};
    }
    return copyKey;
}

// Like the other add methods below, it returns an empty string on an invalid root. When the key is
// taken it returns the key with the older source behind it, and the arguments are not used.
std::string RenderManager::addTextureSource(GLTexture texture, int pixelFormat, int width, int height,
                                            const std::string& key) {
    if (!mValid) return {};
    if (findSource(key)) {
        logWarn("RenderManager: a source is pooled under %s already, it stays", key.c_str());
        return key;
    }
    return keepPooled(new AVSource(key, this, texture, pixelFormat, width, height), key);
}

std::string RenderManager::addSolidSource(const Color& color, int width, int height, const std::string& key,
                                          const std::string& assetJson) {
    if (!mValid) return {};
    if (findSource(key)) {
        logWarn("RenderManager: a source is pooled under %s already, it stays", key.c_str());
        return key;
    }
    auto* source = new AVSource(key, this, color, width, height);
    source->setAssetJson(assetJson);
    return keepPooled(source, key);
}

std::string RenderManager::addCompSource(RenderComp* comp, const std::string& key,
                                         const std::string& assetJson) {
    if (!mValid) return {};
    if (findSource(key)) {
        logWarn("RenderManager: a source is pooled under %s already, it stays", key.c_str());
        return key;
    }
    auto* source = new AVSource(key, this, comp);
    source->setAssetJson(assetJson);
    return keepPooled(source, key);
}

std::string RenderManager::addFileSource(const std::string& path, const std::string& key, double fps,
                                         const std::string& assetJson) {
    if (!mValid) return {};
    if (findSource(key)) {
        logWarn("RenderManager: a source is pooled under %s already, it stays", key.c_str());
        return key;
    }
    auto* source = new AVSource(key, this, path, fps);
    source->setAssetJson(assetJson);
    return keepPooled(source, key);
}

std::string RenderManager::addImageSequenceSource(const std::vector<std::string>& files,
                                                  const std::string& key, double fps,
                                                  const std::string& assetJson) {
    if (!mValid) return {};
    if (findSource(key)) {
        logWarn("RenderManager: a source is pooled under %s already, it stays", key.c_str());
        return key;
    }
    auto* source = new AVSource(key, this, files, fps);
    source->setAssetJson(assetJson);
    return keepPooled(source, key);
}

std::string RenderManager::addMemoryImageSource(const unsigned char* bytes, size_t size,
                                                const std::string& key, const std::string& assetJson) {
    if (!mValid) return {};
    if (findSource(key)) {
        logWarn("RenderManager: a source is pooled under %s already, it stays", key.c_str());
        return key;
    }
    auto* source = new AVSource(key, this, bytes, size);
    source->setAssetJson(assetJson);
    return keepPooled(source, key);
}

std::string RenderManager::addVideoSequenceSource(const VideoSequenceData& sequence, const std::string& key,
                                                  VideoSequenceDelegate* delegate) {
    if (!mValid) return {};
    if (findSource(key)) {
        logWarn("RenderManager: a source is pooled under %s already, it stays", key.c_str());
        return key;
    }
    return keepPooled(new AVSource(key, this, sequence, delegate), key);
}

std::string RenderManager::addTextSource(const std::string& path, bool upgradedTemplate,
                                         const std::string& key, const std::string& assetJson) {
    if (!mValid) return {};
    if (findSource(key)) {
        logWarn("RenderManager: a source is pooled under %s already, it stays", key.c_str());
        return key;
    }
    // The call in addFileSource has the same first three argument types and a double in fourth
    // place. The cast to uint8_t is what makes this one pick the text constructor.
    auto* source = new AVSource(key, this, path, static_cast<uint8_t>(upgradedTemplate ? 1 : 0));
    source->setAssetJson(assetJson);
    return keepPooled(source, key);
}

std::string RenderManager::addTextProviderSource(TextSourceProvider* provider, const std::string& key,
                                                 const std::string& assetJson) {
    if (!mValid) return {};
    if (findSource(key)) {
        logWarn("RenderManager: a source is pooled under %s already, it stays", key.c_str());
        return key;
    }
    auto* source = new AVSource(key, this, provider);
    source->setAssetJson(assetJson);
    return keepPooled(source, key);
}

std::string RenderManager::addFrameProviderSource(BaseVideoSourceProvider* provider, const std::string& key,
                                                  double fps) {
    if (!mValid) return {};
    if (findSource(key)) {
        logWarn("RenderManager: a source is pooled under %s already, it stays", key.c_str());
        return key;
    }
    return keepPooled(new AVSource(key, this, provider, fps), key);
}

// Returns a copy in ascending key order, so the caller can remove sources while going through it
// without holding the lock.
std::vector<std::string> RenderManager::sourceKeys() {
    std::lock_guard<std::mutex> lock(mSourceMutex);
    std::vector<std::string> keys;
    keys.reserve(mSources.size());
    for (const auto& entry : mSources) keys.push_back(entry.first);
    return keys;
}

// Puts replacement into the pool under old's key and deletes old, so both pointers must be valid
// on entry and old must not be used afterwards.
void RenderManager::replaceSource(AVSource* old, AVSource* replacement) {
    if (!old || !replacement || old == replacement) return;
    const std::string oldKey = old->key();
    const std::string replacementKey = replacement->key();
    // The cache is addressed by key, so it has to drop the replacement before the key changes
    // below.
    if (mSourceManager) mSourceManager->removeSource(replacementKey);
    // Both leave the pool under their present keys before the keys are swapped. An entry left
    // under oldKey would make addSource refuse the replacement, as it never overwrites.
    removeSource(oldKey, false);
    removeSource(replacementKey, false);
    replacement->setKey(oldKey);
    old->setKey(replacementKey);
    addSource(replacement);
    if (mSourceManager) {
        mSourceManager->sourceData(replacement);
        mSourceManager->refreshQueue();
    }
    // The layers are told after the pool holds the replacement, so a lookup of oldKey already
    // finds the new source, and before old is deleted.
    for (RenderLayer* user : old->users()) {
        if (auto* layer = dynamic_cast<RenderAVLayer*>(user)) layer->setSourceKey(oldKey, true);
    }
    delete old;
}

void RenderManager::purgeUnusedSources(bool withComps) {
    // Over a copy of the keys, each found again: nothing is walked that a
    // removal changed.
    bool again = true;
    while (again) {
        again = false;
        for (const std::string& key : sourceKeys()) {
            AVSource* source = findSource(key);
            // The key list is a snapshot, so a source may have gone since it was taken; one that
            // still has users stays.
            if (!source || !source->hasNoUsers()) continue;
            RenderComp* comp =
                withComps && source->sourceType() == AVSource::kTypeComp ? source->comp() : nullptr;
            // Copied while the composition still exists, since removeComp needs the name after the
            // source is gone. Say "a" is a clip used only inside a composition and "b" is that
            // composition's unused source: the first pass skips "a" and removes "b", and the
            // second can then remove "a".
            const std::string compName = comp ? comp->name() : std::string();
            removeSource(key, true);
            if (comp) {
                removeComp(compName, true);
                // The composition's own layers may have been the last users
                // of other sources: start over.
                again = true;
                break;
            }
        }
    }
}

void RenderManager::releaseSource(AVSource* source) {
    if (source) source->release(true);
}

// ---- composition registry ----

bool RenderManager::registerComp(RenderComp* comp) {
    if (!mValid || !comp) return false;
    std::lock_guard<std::mutex> lock(mCompMutex);
    // The first composition under a name stays; a second gets false and remains with its caller.
    // Registered ones are deleted by removeComp or by the root's destructor.
    return mComps.emplace(comp->name(), comp).second;
}

RenderComp* RenderManager::findComp(const std::string& name) {
    std::lock_guard<std::mutex> lock(mCompMutex);
    const auto it = mComps.find(name);
    return it == mComps.end() ? nullptr : it->second;
}

void RenderManager::removeComp(const std::string& name, bool destroy) {
    if (!mValid || name.empty()) return;
    RenderComp* comp = nullptr;
    {
        std::lock_guard<std::mutex> lock(mCompMutex);
        const auto it = mComps.find(name);
        if (it == mComps.end()) return;
        comp = it->second;
        mComps.erase(it);
    }
    // Deleted after the lock is released, because a composition's destructor that asked the
    // registry would wait forever on the std::mutex its own thread holds.
    if (destroy) delete comp;
}

void RenderManager::findLayersByUiKey(const std::string& uiKey, std::vector<RenderComp*>& out) {
    // An empty key would match every composition that has none. Matches are appended in name
    // order, and out is not cleared first.
    if (uiKey.empty()) return;
    std::lock_guard<std::mutex> lock(mCompMutex);
    for (const auto& entry : mComps) {
        if (entry.second->uiKey() == uiKey) out.push_back(entry.second);
    }
}

std::string RenderManager::createComp(int width, int height, uint64_t frameCount, double fps,
                                      const std::string& name) {
    if (!mValid) return {};
    auto* comp = new RenderComp(this, width, height, frameCount, name);
    // As with sources, the object must be registered by the end of its construction. If another
    // one holds the name, the new one is deleted and the name returned, so the caller gets the
    // older composition with its own size and rate.
    if (findComp(name) != comp) {
        logWarn("RenderManager: a composition is registered under %s already, it stays", name.c_str());
        delete comp;
        return name;
    }
    comp->setFrameRate(fps);
    comp->setup();
    return name;
}

std::string RenderManager::createDynamicSourceComp(int width, int height, int frameCount, int style,
                                                   const std::string& name) {
    if (!mValid) return {};
    // A negative count becomes 0 before the cast; -1 cast directly to uint64_t would be
    // 18446744073709551615 frames.
    auto* comp = new DynamicSourceComp(this, width, height,
                                       static_cast<uint64_t>(frameCount > 0 ? frameCount : 0), name);
    if (findComp(name) != comp) {
        logWarn("RenderManager: a composition is registered under %s already, it stays", name.c_str());
        delete comp;
        return name;
    }
    comp->setStyle(style);
    comp->setFrameRate(frameRate());
    comp->setup();
    return name;
}

std::string RenderManager::createDynamicSourceComp(int width, int height, const TimeUnit& duration, int style,
                                                   const std::string& name) {
    const int64_t frames = duration.frameAtRate(frameRate());
    // The duration is turned into frames at the root's rate, 2 seconds at 30 fps being 60, and
    // held between 0 and INT32_MAX, since the overload takes an int.
    return createDynamicSourceComp(width, height, static_cast<int>(std::clamp<int64_t>(frames, 0, INT32_MAX)),
                                   style, name);
}

// All cloneComp overloads end here. A null composition, such as an unknown name looked up by
// findComp, gives an empty string, and without a key map the plain copy constructors are used.
std::string RenderManager::cloneOf(RenderComp* comp, KeyMap* keyMap) {
    if (!mValid || !comp) return {};
    // A composition that shows itself is not copied again inside its own copy.
    const CompWalkGuard walk(*comp, CompWalk::Clone);
    if (!walk) return {};
    RenderComp* copy = nullptr;
    if (auto* dynamic = comp->isDynamic() ? dynamic_cast<DynamicComp*>(comp) : nullptr) {
        // Copy constructors are not virtual, so the concrete type has to be chosen by hand.
        // Copying a segment composition as a plain DynamicComp would lose its derived part, and a
        // new dynamic type with its own data needs its own case here.
        switch (dynamic->dynamicType()) {
            case DynamicComp::kTypeSource: {
                const auto& source = static_cast<const DynamicSourceComp&>(*dynamic);
                copy = keyMap ? new DynamicSourceComp(source, *keyMap) : new DynamicSourceComp(source);
                break;
            }
            case DynamicComp::kTypeSegment: {
                const auto& segment = static_cast<const DynamicSegmentComp&>(*dynamic);
                copy = keyMap ? new DynamicSegmentComp(segment, *keyMap) : new DynamicSegmentComp(segment);
                break;
            }
            default:
                copy = keyMap ? new DynamicComp(*dynamic, *keyMap) : new DynamicComp(*dynamic);
                break;
        }
    } else {
        copy = keyMap ? new RenderComp(*comp, *keyMap) : new RenderComp(*comp);
    }
    // The copy's name is read from the copy, not from the original. A copy that the registry does
    // not hold under that name has no owner and is deleted.
    const std::string name = copy->name();
    if (findComp(name) != copy) {
        delete copy;
        return {};
    }
    return name;
}

std::string RenderManager::cloneComp(RenderComp* comp) {
    return cloneOf(comp, nullptr);
}

std::string RenderManager::cloneComp(RenderComp* comp, KeyMap& keyMap) {
    return cloneOf(comp, &keyMap);
}

std::string RenderManager::cloneComp(const std::string& name) {
    return cloneOf(findComp(name), nullptr);
}

std::string RenderManager::cloneComp(const std::string& name, KeyMap& keyMap) {
    return cloneOf(findComp(name), &keyMap);
}

}  // namespace KYVideoEngine::Core
