#pragma once

#include <map>
#include <memory>
#include <string>

#include "Render/Media/BaseVideoSourceProvider.h"
#include "Render/Media/VideoSequenceData.h"
#include "Render/Media/VideoSequenceDelegate.h"
#include "Render/Media/VideoSourceProvider.h"

namespace KYVideoEngine::Core {

// Plays the files of a video sequence one after the other as one video. One
// item is open at a time; before an item is opened the delegate (not owned,
// may be null) makes it ready, and the item left is released through it.
// Every item is drawn into the provider's own texture.
class VideoSequenceProvider : public BaseVideoSourceProvider {
public:
    VideoSequenceProvider(const VideoSequenceData& sequence, void* contextHandle,
                          VideoSequenceDelegate* delegate);
    ~VideoSequenceProvider() override;

    bool isValid() const override { return mValid; }
    // The file of the item being played.
    std::string path() const override { return mCurrentPath; }
    bool nextFrame(RenderManager* context) override;
    bool seekTo(RenderManager* context, const TimeUnit& time) override;
    bool uploadTexture(RenderManager* context, GLTexture& texture) override;
    bool ownsTexture() const override { return true; }
    uint8_t* copyPixels() override;
    TimeUnit currentTime() const override;
    int32_t pixelFormat() const override;

    void setSequenceDelegate(VideoSequenceDelegate* delegate) { mDelegate = delegate; }
    // The metadata of the item being played (its frames come at its own
    // size), or null when no item is open.
    const VideoSourceMetadata* itemMetadata() const { return mCurrent ? mCurrent->metadata() : nullptr; }

private:
    bool prepare();
    bool seekToSeconds(RenderManager* context, double seconds);
    void openItem(const VideoData& item, double offset);
    bool prepareOwnTexture(int width, int height);

    void* mContextHandle;
    VideoSequenceData mSequence;
    bool mValid = false;
    double mCurrentTime = -1.0;
    // The path opened for the current item (the delegate may have changed
    // it) and the item's own path.
    std::string mCurrentPath;
    std::string mCurrentItemPath;
    std::unique_ptr<VideoSourceProvider> mCurrent;
    std::map<double, VideoData> mItemStarts;
    GLTexture mTexture;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
    VideoSequenceDelegate* mDelegate;
};

}  // namespace KYVideoEngine::Core
