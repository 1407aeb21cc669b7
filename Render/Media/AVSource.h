#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec2.h"
#include "Render/GL/GLBase.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"
#include "Render/Media/CacheSourceInfo.h"
#include "Render/Media/MediaFailure.h"
#include "Render/Media/VideoSequenceData.h"
#include "Render/Media/VideoSourceMetadata.h"
#include "Render/Media/ZuReplaceableAssetInfo.h"

namespace KYVideoEngine::Core {

class BaseVideoSourceProvider;
class RenderComp;
class RenderLayer;
class RenderManager;
class RenderSettings;
class RotateRenderPass;
class SourcePlanes;
class SourceManager;
class TextChangeSet;
class TextSourceProvider;
class VideoSequenceDelegate;
class KYPixelData;

// One entry of a render root's source pool: the picture that one or more
// layers show, with its key, source type and (for files) media kind, its
// size, validity, users and playing settings, and the GL texture of its
// current frame. Every constructor registers the source with its root under
// its key; the pool owns it.
class AVSource : public GLBase {
public:
    // Source types.
    static constexpr int32_t kTypeFile = 1;
    static constexpr int32_t kTypeTexture = 2;
    static constexpr int32_t kTypeComp = 3;
    static constexpr int32_t kTypeSolid = 4;
    static constexpr int32_t kTypeProvider = 5;
    static constexpr int32_t kTypeText = 6;
    // Media kinds of file sources.
    static constexpr int32_t kMediaNone = 0;
    static constexpr int32_t kMediaVideo = 1;
    static constexpr int32_t kMediaImage = 2;
    static constexpr int32_t kMediaImageSequence = 3;
    static constexpr int32_t kMediaGif = 4;
    static constexpr int32_t kMediaVideoSequence = 5;

    // Encoded image bytes held in a copy.
    AVSource(const std::string& key, RenderManager* root, const unsigned char* bytes, size_t size);
    // A media file; fps overrides the file's rate when not 0.
    AVSource(const std::string& key, RenderManager* root, const std::string& path, double fps);
    // A text source from a text-property file.
    AVSource(const std::string& key, RenderManager* root, const std::string& textPropertyPath,
             uint8_t textMode);
    // A text source over a provider it does not own.
    AVSource(const std::string& key, RenderManager* root, TextSourceProvider* provider);
    // An outside frame provider, not owned.
    AVSource(const std::string& key, RenderManager* root, BaseVideoSourceProvider* provider, double fps);
    // An image sequence, one file per frame.
    AVSource(const std::string& key, RenderManager* root, const std::vector<std::string>& files, double fps);
    // An outside texture (not owned).
    AVSource(const std::string& key, RenderManager* root, GLTexture texture, int pixelFormat, int width,
             int height);
    // The output of a composition.
    AVSource(const std::string& key, RenderManager* root, RenderComp* comp);
    // One colour at a size.
    AVSource(const std::string& key, RenderManager* root, const Color& color, int width, int height);
    // A video sequence over an own copy of the data.
    AVSource(const std::string& key, RenderManager* root, const VideoSequenceData& sequence,
             VideoSequenceDelegate* delegate);
    // A new unique key, no users and no texture; a composition source shows
    // a clone of the composition.
    AVSource(const AVSource& other);
    AVSource& operator=(const AVSource&) = delete;
    ~AVSource() override;

    // Inspects the media: kind, size, pixel format and validity.
    void open();

    bool isValid() const { return mValid; }
    std::string key() const { return mKey; }
    std::string filePath() const { return mPath; }
    int32_t sourceType() const { return mSourceType; }
    int32_t mediaType() const { return mMediaType; }
    RenderManager* renderManager() const { return mRenderManager; }
    RenderComp* comp() const { return mComp; }
    std::string assetJson() const { return mAssetJson; }
    const unsigned char* imageData() const { return mImageData.get(); }
    uint64_t imageDataSize() const { return mImageDataSize; }
    std::vector<std::string> imageFiles() const { return mImageFiles; }
    const VideoSequenceData* videoSequence() const { return mVideoSequence.get(); }
    VideoSequenceDelegate* sequenceDelegate() const { return mSequenceDelegate; }
    double frameRate() const { return mFrameRateOverride; }
    float pixelAspect() const { return mPixelAspect; }
    Color solidColor() const { return mSolidColor; }
    // Unscaled, or at the preview scale of the root's render settings.
    int width(bool scaled) const;
    int height(bool scaled) const;

    // The key the pool holds the source under; a replacement takes the key
    // of the source it replaces (RenderManager::replaceSource).
    void setKey(const std::string& key) { mKey = key; }
    // The root sets the size of an asset whose media gave none.
    void setSize(int width, int height) {
        mWidth = width;
        mHeight = height;
    }
    void setAssetJson(const std::string& json) { mAssetJson = json; }
    void setFrameRate(double fps) { mFrameRateOverride = fps; }
    void setTimeOffset(double seconds) { mTimeOffset = seconds; }
    ZuReplaceableAssetInfo* assetInfo() { return &mAssetInfo; }
    // Copies the record, then clamps its clip range to the media duration.
    void setAssetInfo(const ZuReplaceableAssetInfo& info);
    void setFilePath(const std::string& path);
    void setImageSequence(const std::vector<std::string>& files);
    void setComp(RenderComp* comp);
    void setTexture(GLTexture texture);
    void setReverse(bool reverse);

    // ---- the frame as decoded planes ----
    // A video's current frame in Y'CbCr 4:2:0 as it came from the decoder,
    // or null when the source has never taken planes.
    SourcePlanes* planes() const { return mPlanes.get(); }
    // A root that may take the next frame as planes lets it pass through its
    // preparation unconverted; it converts what it did not take.
    void setPlanesPassThrough(bool allowed);
    void convertPendingPlanes();
    // While planes pass through, a video's frame in planes from the cache
    // is held as it was decoded instead of uploaded, for a root to take
    // from memory: the texture keeps the picture before until the frame is
    // uploaded (uploadHeldFrame, or the next preparation without the pass
    // through). Null when no frame waits.
    const std::shared_ptr<const KYPixelData>& heldFrame() const { return mHeldFrame; }
    void uploadHeldFrame();
    // A root that lays this source's picture whole as the first thing of
    // its frame lets the cache's RGBA frame (bottom row first, of the
    // texture's size) pass through the preparation: it is held the same way
    // (heldFrame) for the root to upload straight into its target, or
    // uploaded into the texture the next time anything else prepares it.
    void setPicturePassThrough(bool allowed) { mPicturePassThrough = allowed; }
    // Whether the decoder is to keep this source's frames as planes (where
    // they come so); a refusal holds for good.
    void setPlanesWanted(bool wanted);
    void refusePlanes();
    // Whether the decoder is to lay this source's RGBA frames with the
    // bottom row first, as GL stores a picture, so that the texture is
    // copied onto a target as it is, without turning its rows.
    void setRowsBottomUpWanted(bool wanted);
    // A text source's provider, made on first request; null for other kinds.
    TextSourceProvider* textProvider();
    // A text source's pending changes, made empty on first request; they go
    // to the provider with the next frame. Null for other kinds.
    TextChangeSet* textData();
    // The origin of a text source's text box; (0, 0) otherwise.
    Vec2 textOrigin(bool scaled);

    std::set<RenderLayer*> users() const { return mUsers; }
    void addUser(RenderLayer* layer);
    void removeUser(RenderLayer* layer);
    bool hasNoUsers() const { return mUsers.empty(); }
    // The layer went inactive; when every user has, the source lets its
    // texture and owned provider go.
    void deactivate(RenderLayer* layer);
    // Frees the texture and owned provider (a composition source's
    // composition too with releaseComp); the next frame fetches again.
    void release(bool releaseComp);

    // The per-frame entry of a layer's update: maps the layer time to a
    // source frame and fetches, decodes or renders it when it changed.
    void prepareFrame(RenderLayer* layer, const TimeUnit& layerTime, bool render);
    // Records the source time the layer needs at layerTime under the key; a
    // composition source asks its composition's layers instead.
    void collectFrameRequests(RenderLayer* layer, const TimeUnit& layerTime, FrameRequestMap& requests);
    // What a layer draws: the current frame, or the root's blank texture.
    GLTexture texture();
    TimeUnit duration() const;
    bool isAnimated() const;
    double sourceFrameRate() const;
    // A composition source's cache of rendered frames by frame index.
    void setFrameCache(bool on);

private:
    // ---- inspection (open) ----
    void openFile();
    // A file source of a root with a decoded-frame cache takes what the
    // cache's record of its media says.
    void openFromCache();
    // The size of encoded image bytes: the cache record's, else read from
    // the bytes.
    void takeMemoryImageSize();
    // What the cache reads of the source when it registers it.
    CacheSourceInfo cacheInfo() const;
    void openVideoSequence();
    void openVideo();
    void openGif();
    void openImage();
    void openProvider();
    // Makes the pass that turns the metadata's rotation upright unless one
    // exists or the rotation needs none; true when it made one.
    bool createRotatePass(const VideoSourceMetadata& metadata);
    // The displayed size: the metadata's, exchanged for a quarter or three
    // quarters of a turn.
    void takeRotatedSize(const VideoSourceMetadata& metadata);
    // Clamps a clip range of the asset info into [0, duration].
    void clampClipRange(double duration);
    // The metadata of a video sequence: its size, rate, rotation and total
    // duration.
    VideoSourceMetadata sequenceMetadata() const;

    // ---- frame fetch ----
    void fetchFrame(RenderLayer* layer, const TimeUnit& time);
    void fetchVideoFrame(RenderLayer* layer, const TimeUnit& time);
    void fetchImageFrame(const TimeUnit& time);
    void fetchImageSequenceFrame(RenderLayer* layer, const TimeUnit& time);
    void fetchGifFrame(RenderLayer* layer, const TimeUnit& time);
    void fetchSolidFrame();
    void fetchCompFrame(RenderLayer* layer, const TimeUnit& time, bool dirty, bool render);
    void fetchProviderFrame(const TimeUnit& time);
    // Hands the pending text changes to the text provider (made on first
    // use), draws its frame and takes the text's size.
    void fetchTextFrame(RenderLayer* layer, const TimeUnit& time);
    // The provider of a text source, or null.
    TextSourceProvider* textSourceProvider() const;
    // The decoded frame of the cache at a source time, uploaded when it is
    // another than the last one (video and GIF); false when the cache had
    // none.
    bool uploadCachedFrame(double seconds, bool onlyNewTimes, uint32_t externalFormat);
    // Runs the rotate pass over the texture, keeping the bound destination.
    void renderRotated(RenderLayer* layer);
    // Renders the composition and copies its picture into target (a new
    // blank texture when empty), which becomes the current texture.
    void renderCompInto(GLTexture target);

    // ---- time mapping ----
    // The media time of a video, video-sequence or GIF source for a layer
    // time: frame-rate override, clip range, loop and reverse.
    TimeUnit mapMediaTime(RenderLayer* layer, const TimeUnit& time, VideoSourceMetadata metadata) const;
    // The file of an image sequence that shows at a layer time; -1 when
    // there is none.
    int64_t imageSequenceIndex(RenderLayer* layer, const TimeUnit& time) const;
    // A composition's time for a layer time (override, loop, reverse).
    TimeUnit mapCompTime(const TimeUnit& time) const;
    // The layer time plus the time offset, at the layer time's rate.
    TimeUnit offsetTime(const TimeUnit& layerTime) const;

    // Uploads a cached frame of Y'CbCr planes (SourcePlanes), or the
    // provider's current frame as planes when they are wanted and it comes
    // so (false otherwise).
    void uploadPlanes(const KYPixelData& pixels);
    bool uploadProviderPlanes();
    // Whether a frame of planes of the size may wait in memory (heldFrame).
    bool mayHoldPlanes(int32_t width, int32_t height) const;
    // Whether a cache's RGBA frame may wait in memory (heldFrame).
    bool mayHoldPicture(const KYPixelData& pixels, uint32_t externalFormat) const;
    // Whether the frame held may go on waiting through a preparation.
    bool mayKeepHeldFrame() const;

    // ---- a file that failed ----
    // The file whose state a failed read is kept with: the path, or a
    // video sequence's first item.
    std::string watchedPath() const;
    // A file source whose file failed to open or decode is opened again
    // once the file changed (put back, readable again); true when it did.
    bool retryChangedFile();
    // Notes a failed read of the file; true when it is a new failure, which
    // the caller logs.
    bool noteReadFailure();

    // ---- helpers ----
    RenderSettings* settings() const;
    SourceManager* cache() const;
    void deleteRotatePass();
    // Deletes the current texture's GL name (not the texture of an outside
    // source or one its provider owns) and forgets it.
    void deleteTexture();
    void clearFrameCache();
    // The file of frame index: an image sequence's (the last one past its
    // end), else the path.
    std::string pathAt(int64_t index) const;
    double rootFrameRate() const;
    // The frame-rate override, or fallback when there is none.
    double rateOr(double fallback) const;
    bool hasFrameRateOverride() const;
    void takeLoopSetting();

    std::set<RenderLayer*> mInactiveUsers;
    std::set<RenderLayer*> mUsers;
    bool mFrameCacheEnabled = false;
    std::map<int64_t, GLTexture> mFrameCache;
    bool mReverse = false;
    bool mValid = true;
    ZuReplaceableAssetInfo mAssetInfo{0.0f};
    double mTimeOffset = 0.0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    double mFrameRateOverride = 0.0;
    std::string mKey;
    std::string mPath;
    std::unique_ptr<unsigned char[]> mImageData;
    uint64_t mImageDataSize = 0;
    std::unique_ptr<TextChangeSet> mTextChanges;
    std::string mAssetJson;
    std::vector<std::string> mImageFiles;
    std::unique_ptr<VideoSequenceData> mVideoSequence;
    GLTexture mTexture;
    // A video's frame as decoded planes, made once planes are wanted or come.
    std::unique_ptr<SourcePlanes> mPlanes;
    // The cache's frame whose upload waits (heldFrame).
    std::shared_ptr<const KYPixelData> mHeldFrame;
    // Whether a cache's RGBA frame may be held (setPicturePassThrough).
    bool mPicturePassThrough = false;
    // Asked of the cache for its RGBA video frames (setRowsBottomUpWanted).
    bool mRowsBottomUpWanted = false;
    // The size of the last frame uploaded from the cache or from an image
    // file: a frame of another size (the next item of a video sequence, the
    // next file of an image sequence) gets the texture made anew at its size.
    int32_t mTextureWidth = 0;
    int32_t mTextureHeight = 0;
    int64_t mLastFrame = -1;
    double mLastTime = -1000.0;
    // The last open or read of the file failed, on this state of the file.
    MediaFailure mReadFailure;
    bool mOwnsProvider = true;
    uint8_t mTextMode = 0;
    BaseVideoSourceProvider* mProvider = nullptr;
    RotateRenderPass* mRotatePass = nullptr;
    int32_t mPixelFormat = 2;
    int32_t mMediaType = kMediaNone;
    int32_t mSourceType = kTypeFile;
    Color mSolidColor{1.0f, 1.0f, 1.0f, 1.0f};
    RenderComp* mComp = nullptr;
    float mPixelAspect = 1.0f;
    RenderManager* mRenderManager = nullptr;
    VideoSequenceDelegate* mSequenceDelegate = nullptr;
};

}  // namespace KYVideoEngine::Core
