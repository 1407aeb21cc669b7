#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Semaphore.h"
#include "Render/Media/BaseVideoSourceProvider.h"
#include "Render/Media/KYPixelData.h"
#include "Render/Media/MediaFailure.h"
#include "Render/Media/VideoSequenceData.h"

namespace KYVideoEngine::Core {

class RotateRenderPass;
class VideoSequenceDelegate;

// The decoded-frame cache's record of one piece of media (a file, a file
// list, a video sequence or encoded image bytes), shared by every media
// source that shows it. Made by the first source registered for it and kept
// until the cache goes, also when its last user left (it is then unloaded:
// no frames, no decoders), so a later source of the same media reuses what
// was learnt about it.
//
// Guards: the cache lock covers mFrames, each frame's fill and loading mark,
// mUsers and the registration fields; the cache's list lock covers mWanted and
// mPriority; mPoolLock covers mPoolProvider, mSyncLock covers mSyncProvider,
// and a change of mSequenceDelegate holds both. The fields that describe the
// media are set at registration and read freely afterwards.
struct SourceData {
    // Media kinds (the numbers of AVSource::mediaType).
    static constexpr int32_t kVideo = 1;
    static constexpr int32_t kImage = 2;
    static constexpr int32_t kImageSequence = 3;
    static constexpr int32_t kGif = 4;
    static constexpr int32_t kVideoSequence = 5;

    SourceData();
    // Deletes the pool provider, the rotate pass and the sync provider, in
    // that order.
    ~SourceData();
    SourceData(const SourceData&) = delete;
    SourceData& operator=(const SourceData&) = delete;

    const std::string& firstPath() const;

    // Keys of the media sources that use the record (the value is always 1).
    std::map<std::string, int32_t> mUsers;
    int32_t mKind = 0;
    // One path for video, image and GIF; the frame files of an image
    // sequence; "videos_" + first item path + item count for a video
    // sequence; "no_path_image_data_" + number for encoded image bytes.
    std::vector<std::string> mPaths;
    // Decoded frames by time key: the source time in whole microseconds
    // (64 bits, so hours of media never collide); key 0 for still images,
    // file index * 1000000 for image sequences.
    std::map<int64_t, std::shared_ptr<KYPixelData>> mFrames;
    // The time keys the last priority pass wants decoded, ascending.
    std::vector<int64_t> mWanted;
    // The weight of the last priority pass.
    int64_t mPriority = 0;
    // False when the media could not be inspected: never decoded.
    bool mValid = true;
    // The unrotated size in pixels.
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    double mDuration = 0.0;
    float mPixelAspect = 1.0f;
    // The encoded bytes of an in-memory image: the record's own copy, so a
    // decode never depends on the source that registered them.
    std::vector<uint8_t> mImageData;
    Semaphore mPoolLock{1};
    Semaphore mSyncLock{1};
    // A decoding task is working through the wanted frames (video, GIF,
    // video sequence).
    std::atomic<bool> mLoading{false};
    // An unload found the pool decoder busy: the task holding the pool lock
    // lets it go, instead of the unload waiting for the decode.
    std::atomic<bool> mPoolProviderStale{false};
    // The key a pool task is decoding now, and the last key of that task (-1
    // when no task runs): a frame between the two is on its way.
    std::atomic<int64_t> mDecodingKey{-1};
    std::atomic<int64_t> mTaskLastKey{-1};
    // The frames of a newer play window, left by a task that found the pool
    // decoder busy with an older one: the running task decodes them next
    // (under the cache lock).
    std::vector<int64_t> mWaitingKeys;
    bool mKeysWaiting = false;
    // A source takes its frames as Y'CbCr planes where they come so.
    std::atomic<bool> mPlanesWanted{false};
    // A source takes its RGBA frames with the bottom row first (GL's way up)
    // where its provider lays them so.
    std::atomic<bool> mRowsBottomUpWanted{false};
    // Pixel-format code of decoded frames: 1 RGB, 2 RGBA.
    int32_t mPixelFormat = 0;
    // Bytes of the last frame stored (0 before the first).
    std::atomic<int64_t> mFrameBytes{0};
    // The decoder of the pool threads, and a second one of the same media
    // for the synchronous decode on the rendering thread.
    std::unique_ptr<BaseVideoSourceProvider> mPoolProvider;
    std::unique_ptr<BaseVideoSourceProvider> mSyncProvider;
    // A decoder that could not open the media, with the file's state then:
    // said once, and made again once the file changed (under the decoder's
    // lock). The inspection's likewise (under the cache lock).
    MediaFailure mPoolFailure;
    MediaFailure mSyncFailure;
    MediaFailure mInspectFailure;
    // Turns rotated video upright: the media sources make their own passes
    // of its size and turns.
    std::unique_ptr<RotateRenderPass> mRotatePass;
    // The record's own copy of a video sequence's items.
    std::unique_ptr<VideoSequenceData> mSequence;
    // The delegate of a video sequence, borrowed from a source that uses the
    // record (the one named by mDelegateLender); the decoders made with it are
    // dropped before that source goes.
    VideoSequenceDelegate* mSequenceDelegate = nullptr;
    std::string mDelegateLender;
    // The delegate each user of a video-sequence record came with.
    std::map<std::string, VideoSequenceDelegate*> mUserDelegates;
};

}  // namespace KYVideoEngine::Core
