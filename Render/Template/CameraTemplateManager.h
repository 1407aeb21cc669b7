#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/Semaphore.h"
#include "Render/Core/TimeUnit.h"

namespace KYVideoEngine::Core {

class BaseVideoSourceProvider;
class CameraChromaKey;
class Config;
class FaceTouch;
class RenderAVLayer;
class RenderAdjustmentLayer;
class RenderComp;
class RenderManager;

// Camera templates of a template-player root: a live camera picture from a
// frame provider the host hands in, shown full-frame as a preview and inside
// a chosen camera template (type bit 0x100) whose "camera_Key" layers show
// it, fitted by the template's "filling". The template's main composition
// runs through the template's loop settings. On request a face-touch
// adjustment layer covers everything and every camera layer gets a chroma
// key.
//
// Threads: a template chosen on any thread (setTemplate) is shown from the
// root's next update, which runs on the rendering thread before the frame
// takes the render lock. enableFaceTouch takes the render lock, which is not
// reentrant: the thread that is rendering a frame is refused (see there).
// setCameraProvider, the chroma settings, enableChromaKey, disableChromaKey
// and setCameraSourceKey take no lock: call them on the rendering thread
// between frames.
class CameraTemplateManager {
public:
    static constexpr int32_t kTypeCamera = 0x100;
    static constexpr const char* kCameraSourceKey = "camera_source";

    explicit CameraTemplateManager(RenderManager* root);
    ~CameraTemplateManager();
    CameraTemplateManager(const CameraTemplateManager&) = delete;
    CameraTemplateManager& operator=(const CameraTemplateManager&) = delete;

    // The provider stays the caller's and must outlive the manager (or the
    // next call), which takes its source out of the root. With showPreview the camera covers
    // the root in the camera-feed group. A second provider replaces the
    // first and its preview.
    void setCameraProvider(BaseVideoSourceProvider* provider, bool showPreview);
    // Chooses the template shown from the next update on (a copy of config
    // is kept); onShown runs once when it is. A null, invalid or non-camera
    // configuration removes the shown template at the next update instead
    // and gives false, as does a missing provider ("no camera provider").
    bool setTemplate(Config* config, std::function<void()> onShown);
    // Carries out the template choice, then the chroma keys.
    void update();
    // The frame of the composition for time t by the template's loop
    // settings, set as its current time; always true.
    bool mapTime(RenderComp* comp, const TimeUnit& time);

    // Shows the face-touch layer, building it under the root's render lock
    // the first time. Call it from any thread but not from the one that is
    // rendering a frame of the root (a layer, effect or provider callback):
    // that thread holds the lock, which is not reentrant, so such a call logs
    // an error and builds nothing. Between frames, and from the camera
    // template's shown callback, which runs before the frame takes the lock,
    // it is fine.
    void enableFaceTouch();
    void disableFaceTouch();
    FaceTouch* faceTouchEffect() const { return mFaceTouchEffect; }
    RenderAdjustmentLayer* faceTouchLayer() const { return mFaceTouchLayer; }

    void enableChromaKey();
    void disableChromaKey();
    // The key of the active template's camera layer at index, or null.
    CameraChromaKey* chromaKeyAt(int index) const;
    Color keyColor() const { return mKeyColor; }
    void setKeyColor(const Color& color);
    // Each clamps to 1..1000.
    float similarity() const { return mSimilarity; }
    void setSimilarity(float value);
    float smoothness() const { return mSmoothness; }
    void setSmoothness(float value);
    float spillReduce() const { return mSpillReduce; }
    void setSpillReduce(float value);

    std::map<std::string, std::vector<RenderAVLayer*>> cameraLayers() const { return mCameraLayers; }
    // Points every camera layer at the source under key and fits it again.
    void setCameraSourceKey(const std::string& key);

    const std::string& cameraSourceKey() const { return mCameraSourceKey; }
    RenderAVLayer* previewLayer() const { return mPreviewLayer; }
    RenderAVLayer* templateLayer() const { return mTemplateLayer; }
    Config* activeConfig() const { return mActiveConfig.get(); }
    // The blurred copy behind a camera layer, or null.
    RenderAVLayer* blurredCopyOf(RenderAVLayer* cameraLayer) const;

private:
    void unload();
    void activate();
    void loadTemplate();
    void setupCameraLayer(RenderComp* comp, RenderAVLayer* layer);
    void replaceBlurredCopy(RenderComp* comp, RenderAVLayer* layer, float cover);
    void applyChromaSettings();
    const std::vector<RenderAVLayer*>* activeCameraLayers() const;
    CameraChromaKey* keyOf(RenderAVLayer* layer) const;
    void removeRootLayer(RenderAVLayer*& layer);

    RenderManager* mRoot;
    std::unique_ptr<Config> mActiveConfig;
    std::unique_ptr<Config> mPendingConfig;
    std::string mCameraSourceKey;
    std::map<std::string, std::vector<RenderComp*>> mTemplateComps;
    std::map<std::string, std::vector<std::string>> mTemplateSources;
    std::map<std::string, std::vector<RenderAVLayer*>> mCameraLayers;
    std::map<RenderAVLayer*, RenderAVLayer*> mBlurredCopies;
    RenderAVLayer* mPreviewLayer = nullptr;
    RenderAVLayer* mTemplateLayer = nullptr;
    Semaphore mLock{1};
    bool mUnloadRequested = false;
    std::map<std::string, std::unique_ptr<CameraChromaKey>> mChromaKeys;
    RenderAdjustmentLayer* mFaceTouchLayer = nullptr;
    FaceTouch* mFaceTouchEffect = nullptr;
    Color mKeyColor{0.0f, 1.0f, 0.0f, 1.0f};
    float mSimilarity = 70.0f;
    float mSmoothness = 50.0f;
    float mSpillReduce = 50.0f;
    bool mChromaEnabled = false;
    std::function<void()> mOnTemplateShown;
};

}  // namespace KYVideoEngine::Core
