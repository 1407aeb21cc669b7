#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/Semaphore.h"
#include "Render/Core/Vec2.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/ReplaceConfigApplier.h"

namespace KYVideoEngine::Audio {
class AudioTrackManager;
}

namespace KYVideoEngine::Core {

class AVSource;
class BaseVideoSourceProvider;
class Config;
class GLFrameBufferManager;
class SourceManager;
class TemplateReplacer;
class TextSourceProvider;
class VideoSequenceDelegate;
struct AssetConfig;
struct DynamicConstructResult;
struct VideoSequenceData;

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
    // Stops the decoded-frame cache first (its threads may still be reading
    // sources), frees the GL objects of the graph, detaches the layers,
    // deletes every registered composition and every pooled source, then the
    // managers it owns and the blank texture.
    ~RenderManager() override;

    // Scaled: the configuration's scaled size.
    int width(bool scaled) const override;
    int height(bool scaled) const override;
    GLFrameBufferManager* frameBufferManager() override;
    RenderManager* rootManager() override;
    // Takes the time, then updates and draws the whole graph under the
    // render lock.
    void render(GLTexture input, const TimeUnit& time) override;
    // True while the calling thread renders a frame of this root, and so
    // holds its render lock: the lock is not reentrant, so anything that
    // takes it must refuse such a caller instead of waiting for ever. Safe
    // to ask from any thread.
    bool isRenderingOnThisThread() const { return mRenderingThread.load() == std::this_thread::get_id(); }
    // One frame at the current time (render through its slot), then the
    // cache is asked to decode what the next frame needs. An invalid root
    // only makes the blank texture.
    virtual void renderFrame(GLTexture input);
    // The root holds no construction results of dynamic templates.
    virtual DynamicConstructResult* replaceableAsset(size_t index);
    // Hands the configuration's replace text, the keys of every pooled
    // source and the callback to the replace-configuration applier.
    virtual void applyReplaceConfig(TextImageCallback callback);

    // A hook for the edit layer after the source manager started.
    virtual void initialize();
    // Makes and starts the decoded-frame cache when the root is valid, has
    // none and its settings switch it on.
    void startSourceManager();
    // The 10 x 10 transparent texture, made on the first frame.
    void ensureDefaultTextures();
    // True when invalid or when the next frame lies past the frame count.
    bool isAtLastFrame();
    // One frame on or back (clamped); false when invalid or clamped.
    bool stepForward();
    bool stepBackward();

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
    std::string addFileSource(const std::string& path, const std::string& key, double fps,
                              const std::string& assetJson);
    std::string addImageSequenceSource(const std::vector<std::string>& files, const std::string& key,
                                       double fps, const std::string& assetJson);
    std::string addMemoryImageSource(const unsigned char* bytes, size_t size, const std::string& key,
                                     const std::string& assetJson);
    std::string addVideoSequenceSource(const VideoSequenceData& sequence, const std::string& key,
                                       VideoSequenceDelegate* delegate);
    std::string addTextSource(const std::string& path, bool upgradedTemplate, const std::string& key,
                              const std::string& assetJson);
    // The providers stay their callers'.
    std::string addTextProviderSource(TextSourceProvider* provider, const std::string& key,
                                      const std::string& assetJson);
    std::string addFrameProviderSource(BaseVideoSourceProvider* provider, const std::string& key, double fps);
    // The replacement takes the old source's key and every layer that
    // showed it; the old source is deleted.
    void replaceSource(AVSource* old, AVSource* replacement);
    // Deletes every source no layer shows (with withComps also the
    // compositions of such composition sources).
    void purgeUnusedSources(bool withComps);
    // Frees the source's GL objects (a composition source's composition's too).
    void releaseSource(AVSource* source);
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
    using RenderComp::findLayersByUiKey;
    // Every registered composition whose ui key is uiKey, in name order
    // (the root itself is not searched).
    void findLayersByUiKey(const std::string& uiKey, std::vector<RenderComp*>& out);
    // A new registered composition set up at the rate, or a dynamic source
    // composition at the root's rate; its name, or "" on an invalid root.
    std::string createComp(int width, int height, uint64_t frameCount, double fps, const std::string& name);
    std::string createDynamicSourceComp(int width, int height, int frameCount, int style,
                                        const std::string& name);
    std::string createDynamicSourceComp(int width, int height, const TimeUnit& duration, int style,
                                        const std::string& name);

    // ---- the root's own media layers ----
    // A layer of a new file source (an image sequence for several paths)
    // above everything else, at position and scale (composition pixels),
    // visible from times.x for times.y seconds (the whole composition for
    // a length of 1 ms or less); the source's key, "" for no path.
    std::string addMediaLayer(const std::string& path, Vec2 position, Vec2 times, Vec2 scale);
    std::string addMediaLayer(const std::vector<std::string>& paths, Vec2 position, Vec2 times, Vec2 scale);
    // Deletes the first layer of the root that shows the key, and the source.
    void removeMediaLayer(const std::string& sourceKey);

    // ---- templates and audio ----
    // One source per asset of the configuration, by kind; the keys made.
    std::vector<std::string> loadAssets(Config* config);
    // The source of one asset of the configuration, by its kind; its key,
    // "" for a kind that makes none.
    std::string addAssetSource(const AssetConfig& asset, Config* config);
    // Made on first use while the settings switch audio on; null otherwise.
    Audio::AudioTrackManager* audioTrackManager();
    // Hands the configuration's audio entries to the audio engine.
    void addAudioTrack();
    // Hands the sound of the videos that the root's layers show (inside
    // compositions too) to the audio engine, one track per distinct
    // stretch; appends the ids made.
    void addVideoAudio(std::vector<std::string>& ids);

protected:
    // Runs draw with the render lock held and face culling off, marking the
    // calling thread as the one rendering (isRenderingOnThisThread). A root
    // that draws its frame in its own way renders through this.
    template <class Draw>
    void drawUnderRenderLock(Draw draw) {
        beginLockedFrame();
        draw();
        endLockedFrame();
    }

private:
    void beginLockedFrame();
    void endLockedFrame();
    void construct();
    // Deletes a source that the pool did not take.
    std::string keepPooled(AVSource* made, const std::string& key);
    std::string cloneOf(RenderComp* comp, KeyMap* keyMap);
    // The keys of the pool, copied under its lock.
    std::vector<std::string> sourceKeys();

    Audio::AudioTrackManager* mAudioTrackManager = nullptr;
    RenderSettings mRenderSettings;
    // Binary: an unbalanced extra signal is refused instead of letting two
    // holders in.
    Semaphore mRenderLock{1, 1};
    // The thread holding the render lock for a frame; none between frames.
    std::atomic<std::thread::id> mRenderingThread{};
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
};

}  // namespace KYVideoEngine::Core
