#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/Semaphore.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Audio {
class AudioTrackManager;
}

namespace KYVideoEngine::Core {

class AVSource;
class Config;
class GLFrameBufferManager;
class SourceManager;
class TemplateReplacer;
class VideoSequenceDelegate;
struct DynamicConstructResult;

// The root of a render graph: the outermost composition of a project or
// template, built from its configuration, and the owner of what the graph
// shares: the source pool (every media source by key), the composition
// registry (every other composition by name), the render lock, the
// framebuffer manager, its own copy of the render settings, the optional
// decoded-frame cache and audio engine, and the blank texture. Every object
// of the graph reaches it through RenderLayer::rootManager.
//
// A root whose configuration has no size or no frame rate is invalid: it
// keeps its composition part and answers lookups, but makes, adds and
// registers nothing.
class RenderManager : public RenderComp {
public:
    // config must outlive the root and is not owned.
    RenderManager(Config* config, bool flip, int targetTexture, int targetFbo);
    RenderManager(Config* config, VideoSequenceDelegate* delegate, bool flip, int targetTexture,
                  int targetFbo);
    // Detaches the root's own layers, deletes every registered composition
    // and every pooled source, then the managers it owns.
    ~RenderManager() override;

    // Scaled: the configuration's scaled size.
    int width(bool scaled) const override;
    int height(bool scaled) const override;
    GLFrameBufferManager* frameBufferManager() override;
    RenderManager* rootManager() override;
    // The root holds no construction results of dynamic templates.
    virtual DynamicConstructResult* replaceableAsset(size_t index);

    // A hook for the edit layer after the source manager started.
    virtual void initialize();
    // Makes and starts the decoded-frame cache when the root is valid, has
    // none and its settings switch it on.
    void startSourceManager();

    bool isValid() const { return mValid; }
    Config* config() const { return mConfig; }
    // The root's own copy.
    RenderSettings* renderSettings() { return &mRenderSettings; }
    Semaphore* renderLock() { return &mRenderLock; }
    SourceManager* sourceManager() const { return mSourceManager; }
    TemplateReplacer* templateReplacer() const { return mTemplateReplacer; }
    GLTexture blankTexture() { return mBlankTexture; }
    void setVideoSequenceDelegate(VideoSequenceDelegate* delegate) { mSequenceDelegate = delegate; }
    VideoSequenceDelegate* videoSequenceDelegate() const { return mSequenceDelegate; }
    // Off: every compositing pass of the graph samples plainly.
    bool resamplingEnabled() const { return mResamplingEnabled; }
    void setResamplingEnabled(bool enabled) { mResamplingEnabled = enabled; }

    // ---- source pool ----
    // Pools the source under its key unless the key is taken (the first
    // source under a key stays); false when it was not pooled.
    bool addSource(AVSource* source);
    AVSource* findSource(const std::string& key);
    // Takes the source out of the pool, deleting it with destroy; its layers
    // forget their pointer to it and keep the key. An empty key does nothing.
    void removeSource(const std::string& key, bool destroy);
    // A copy of the source under a new unique key; "" when there is none.
    std::string copySource(const std::string& key);
    // Each makes a source under key and returns the key; "" on an invalid
    // root. A key already pooled keeps its source, which the key then finds.
    std::string addTextureSource(GLTexture texture, int pixelFormat, int width, int height,
                                 const std::string& key);
    std::string addSolidSource(const Color& color, int width, int height, const std::string& key,
                               const std::string& assetJson);
    std::string addCompSource(RenderComp* comp, const std::string& key, const std::string& assetJson);
    // The pool itself, without the lock: no other thread may add or remove
    // sources while it is walked.
    const std::map<std::string, AVSource*>& sources() const { return mSources; }

    // ---- composition registry ----
    // Registers the composition under its name unless the name is taken;
    // false when it was not registered.
    bool registerComp(RenderComp* comp);
    RenderComp* findComp(const std::string& name);
    void removeComp(const std::string& name, bool destroy);
    // A registered copy of the composition (of its own dynamic kind) under a
    // new unique name, which is returned; "" on an invalid root or for a
    // composition that shows itself. The key-map form deep-clones: the
    // sources of its layers are copied once each through the map.
    std::string cloneComp(RenderComp* comp);
    std::string cloneComp(RenderComp* comp, KeyMap& keyMap);
    std::string cloneComp(const std::string& name);
    std::string cloneComp(const std::string& name, KeyMap& keyMap);

private:
    void construct();
    // Deletes a source that the pool did not take.
    std::string keepPooled(AVSource* made, const std::string& key);
    std::string cloneOf(RenderComp* comp, KeyMap* keyMap);

    Audio::AudioTrackManager* mAudioTrackManager = nullptr;
    RenderSettings mRenderSettings;
    Semaphore mRenderLock{1};
    bool mValid = false;
    Config* mConfig;
    VideoSequenceDelegate* mSequenceDelegate = nullptr;
    GLFrameBufferManager* mFrameBufferManager = nullptr;
    TemplateReplacer* mTemplateReplacer = nullptr;
    SourceManager* mSourceManager = nullptr;
    std::map<std::string, RenderComp*> mComps;
    std::map<std::string, AVSource*> mSources;
    std::mutex mSourceMutex;
    std::mutex mCompMutex;
    bool mResamplingEnabled = true;
    GLTexture mBlankTexture;
    // Compositions being cloned right now: one that shows itself would
    // otherwise be cloned for ever.
    std::set<const RenderComp*> mCloning;
};

}  // namespace KYVideoEngine::Core
