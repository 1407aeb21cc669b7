#include "Render/Graph/RenderManager.h"

#include <utility>
#include <vector>

#include "Render/Audio/AudioTrackManager.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/SourceManager.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicComp.h"
#include "Render/Template/DynamicSegmentComp.h"
#include "Render/Template/DynamicSourceComp.h"
#include "Render/Template/TemplateReplacer.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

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

void RenderManager::construct() {
    mFrameBufferManager = new GLFrameBufferManager();
    mTemplateReplacer = new TemplateReplacer(this);
    if (!mConfig) {
        logError("RenderManager: no configuration, the root stays invalid");
        return;
    }
    mRenderSettings = *mConfig->renderSettings();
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
    // The root's own layers let go of their sources first.
    detachSources();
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
}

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
    if (!mValid || mSourceManager || !mRenderSettings.sourceManagerEnabled()) return;
    mSourceManager = new SourceManager(mRenderSettings.cacheBytes());
    mSourceManager->start(this);
}

// ---- source pool ----

bool RenderManager::addSource(AVSource* source) {
    if (!mValid || !source) return false;
    std::lock_guard<std::mutex> lock(mSourceMutex);
    return mSources.emplace(source->key(), source).second;
}

AVSource* RenderManager::findSource(const std::string& key) {
    std::lock_guard<std::mutex> lock(mSourceMutex);
    const auto it = mSources.find(key);
    return it == mSources.end() ? nullptr : it->second;
}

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
    const std::string copyKey = copy->key();
    if (findSource(copyKey) != copy) {
        delete copy;
        return {};
    }
    return copyKey;
}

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

// ---- composition registry ----

bool RenderManager::registerComp(RenderComp* comp) {
    if (!mValid || !comp) return false;
    std::lock_guard<std::mutex> lock(mCompMutex);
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
    if (destroy) delete comp;
}

std::string RenderManager::cloneOf(RenderComp* comp, KeyMap* keyMap) {
    if (!mValid || !comp) return {};
    if (!mCloning.insert(comp).second) {
        logWarn("RenderManager: composition %s shows itself; it is not cloned again inside its own clone",
                comp->name().c_str());
        return {};
    }
    RenderComp* copy = nullptr;
    if (auto* dynamic = comp->isDynamic() ? dynamic_cast<DynamicComp*>(comp) : nullptr) {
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
    mCloning.erase(comp);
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
