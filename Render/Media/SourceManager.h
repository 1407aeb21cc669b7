#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Render/Core/Semaphore.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Media/CacheSourceInfo.h"
#include "Render/Media/PrefetchWindow.h"
#include "Render/Media/SourceManagerHost.h"
#include "Render/Media/ThreadPool.h"
#include "Render/Media/YuvColorSpace.h"

namespace KYVideoEngine::Core {

class AVSource;
class BaseVideoSourceProvider;
class KYPixelData;
class RenderManager;
struct SourceData;

// The decoded-frame cache of a render root: one record per media file (or
// file list) shared by every source that shows it, frames decoded ahead of
// the play position on a pool of three threads within a byte budget, and a
// synchronous decode on a miss.
//
// The thread that renders calls every public operation; the pool threads
// run the decoding tasks and the budget check that ends each of them.
// Locks, always taken in this order: the list lock (priority buckets,
// request memo, users during removal), the cache lock (frame maps, frame
// fills, usage, registration), then a record's decoder lock. Decoding never
// runs under the cache lock.
class SourceManager {
public:
    static constexpr int64_t kMinimumBudget = 52428800;  // 50 MiB
    // Requests remembered while live requests are off.
    static constexpr size_t kRequestMemoFrames = 20;

    // The budget is cacheBytes, at least 50 MiB.
    explicit SourceManager(int64_t cacheBytes);
    // Stops the pool, then deletes every record.
    ~SourceManager();
    SourceManager(const SourceManager&) = delete;
    SourceManager& operator=(const SourceManager&) = delete;

    // Binds the cache to its root and positions it at frame 0.
    void start(RenderManager* manager);
    // The same for a root seen through its host interface.
    void start(std::unique_ptr<SourceManagerHost> host);
    // The cache's record of a file source, registering it on first request;
    // null for sources the cache does not handle.
    SourceData* sourceData(AVSource* source);
    // The same for a source described by value.
    SourceData* sourceData(const CacheSourceInfo& source);
    // The frame of a source at a source time (seconds; 0 for still images;
    // the file index for image sequences), decoded before it returns, or
    // null.
    std::shared_ptr<KYPixelData> frameAt(const std::string& key, double seconds);
    // The source with this key no longer uses its record; the last user
    // leaving unloads it.
    void removeSource(const std::string& key);
    // Whether the source under the key takes its video frames as Y'CbCr
    // planes where they come so (frames decoded from then on).
    void setPlanesWanted(const std::string& key, bool wanted);
    // Whether the source under the key takes its RGBA video frames with the
    // bottom row first (frames decoded from then on).
    void setRowsBottomUpWanted(const std::string& key, bool wanted);
    // Forgets the remembered requests (only kept while live requests are off).
    void refreshQueue();
    // Positions the prefetch: the composition frame about to be or just
    // drawn, the frame the seek predictor expects next and its state.
    void setCurrentFrame(int64_t frame);
    void setPredictedFrame(int64_t frame);
    void setPlayMode(int32_t mode);
    // How many frames of the prefetch window are decoded ahead (the play
    // window's first five by default); a run that draws as fast as frames
    // come (an export) asks for more, so the decoder never idles. With
    // bytes above 0, a source whose frames are large gets only as many more
    // than the default as bytes hold.
    void setDecodeAhead(int frames, int64_t bytes = 0) {
        mDecodeAhead = frames;
        mDecodeAheadBytes = bytes;
    }
    int decodeAhead() const { return mDecodeAhead.load(); }
    int64_t decodeAheadBytes() const { return mDecodeAheadBytes.load(); }
    // Off: the requests of the last 20 frames looked at are remembered
    // instead of asked of the root again.
    void setLiveRequests(bool live);
    // Drops the queued tasks and joins the pool after the running ones end
    // (they stop after their current frame). Afterwards nothing is decoded
    // ahead; frameAt still decodes on the caller's thread. The root calls it
    // before it deletes its sources.
    void stop();
    // Whether stop() ran.
    bool isStopped() const { return mStopped.load(); }
    // Stops the pool and forgets every record; the next positioning starts
    // the pool again.
    void reset();
    // Drops every decoded frame; decoders stay open.
    void dropAllFrames();

    // The time key of a source time: whole microseconds, truncated toward 0.
    static int64_t timeKey(double seconds);

    int64_t budget() const { return mBudget; }
    int64_t reserve() const { return mReserve; }
    // Bytes of decoded pixels held by all records.
    int64_t usage() const { return mUsage.load(); }
    int64_t currentFrame() const { return mCurrentFrame.load(); }
    int64_t predictedFrame() const { return mPredictedFrame; }
    int32_t playMode() const { return mPlayMode; }

    // Inspection, from the thread that renders: the record under a record
    // name or used by a source key, and the last priority pass (priority and
    // record names, highest priority first).
    const SourceData* findRecord(const std::string& name) const;
    const SourceData* recordOfKey(const std::string& key) const;
    std::vector<std::pair<int64_t, std::vector<std::string>>> bucketNames();
    // Counts of frameAt calls answered from the cache and decoded on the
    // caller's thread, and of frames the pool threads decoded.
    int64_t hitCount() const { return mHits.load(); }
    int64_t missCount() const { return mMisses.load(); }
    int64_t poolDecodeCount() const { return mPoolDecodes.load(); }
    // Time the rendering thread spent decoding (or waiting for a decoder)
    // on misses, summed since the cache was made.
    std::chrono::nanoseconds missWaitTime() const { return std::chrono::nanoseconds(mMissWaitNanos.load()); }
    // Time spent decoding frames (seeking, decoding and laying out their
    // pixels), on every thread, summed since the cache was made.
    std::chrono::nanoseconds decodeTime() const { return std::chrono::nanoseconds(mDecodeNanos.load()); }
    int64_t pendingTaskCount() const { return mPendingTasks->load(); }
    // Waits until no task is queued or running; false after the timeout.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

private:
    using Bucket = std::vector<SourceData*>;
    // Largest priority first.
    using Buckets = std::map<int64_t, Bucket, std::greater<int64_t>>;
    using FrameRequests = SourceManagerHost::FrameRequests;

    // Registration, with the cache lock held.
    SourceData* registerSource(const CacheSourceInfo& source);
    std::unique_ptr<SourceData> createRecord(const CacheSourceInfo& source,
                                             const std::vector<std::string>& paths);
    void inspectFile(SourceData& record);
    // An invalid record whose file changed since is inspected anew.
    void inspectAgain(SourceData& record);
    // The file whose state a record's failed decoder is kept with.
    static std::string failurePath(const SourceData& record);
    // Whether a decoder of the record opened its media at the record's size.
    static bool readsAsRecorded(const SourceData& record, BaseVideoSourceProvider& provider);
    void applyVideoMetadata(SourceData& record, VideoSourceMetadata& metadata);
    void lendDelegate(SourceData& record, const std::string& key, VideoSequenceDelegate* delegate);
    void dropDelegate(SourceData& record, const std::string& key);

    // Decoders made for a record (video, GIF, video sequence).
    std::unique_ptr<BaseVideoSourceProvider> makeProvider(const SourceData& record) const;
    std::shared_ptr<KYPixelData> loadFrameNow(SourceData& record, const TimeUnit& time);
    std::shared_ptr<KYPixelData> decodeVideoNow(SourceData& record, int64_t key, const TimeUnit& time);
    std::shared_ptr<KYPixelData> decodeImageNow(SourceData& record, int64_t key);
    // A copy of the frame a record's decoder shows at the time (pixels null
    // when it has none), with its size: an item of a video sequence keeps
    // its own.
    struct DecodedFrame {
        uint8_t* pixels = nullptr;
        TimeUnit time;
        int32_t width = 0;
        int32_t height = 0;
        int32_t pixelFormat = 0;
        YuvColorSpace colour;
        bool rowsBottomUp = false;
    };
    DecodedFrame decodeWith(const SourceData& record, BaseVideoSourceProvider& provider,
                            const TimeUnit& time);
    // Stores decoded pixels under the key (with the cache lock held): the
    // frame that is there already wins and the new pixels are freed.
    std::shared_ptr<KYPixelData> storeFrame(SourceData& record, int64_t key, const DecodedFrame& decoded);
    std::shared_ptr<KYPixelData> storeFrame(SourceData& record, int64_t key, uint8_t* pixels, int32_t width,
                                            int32_t height, int32_t pixelFormat, const TimeUnit& time,
                                            bool rowsBottomUp);

    // With the cache lock held.
    void setPixelData(KYPixelData& frame, uint8_t* pixels, int32_t width, int32_t height, int32_t pixelFormat,
                      const TimeUnit& time, bool rowsBottomUp, const YuvColorSpace& colour = {});
    void addUsage(int64_t delta);
    void unloadSource(SourceData& record);
    void dropUnwantedFrames(SourceData& record, const std::vector<int64_t>& keys);

    // Prefetch (with the list lock held where noted).
    void reposition();
    void updatePriorities();  // list lock held
    // The requests of a frame, memoised unless they are live; live ones are
    // collected into the caller's scratch map.
    const FrameRequests& requestsAt(int64_t frame, FrameRequests& live);  // list lock held
    // How many frames of the prefetch window the record decodes ahead.
    size_t decodeAheadOf(const SourceData& record) const;
    void trimRequestMemo();  // list lock held
    void scheduleLoads();
    void queueTask(SourceData* record, std::vector<int64_t> keys);
    bool ensureBudget(int64_t needed);
    void makeRoom(int64_t needed);  // list lock held
    void unloadUnneeded();          // list lock held

    // Pool tasks. Each returns false when it stopped early (no budget check
    // follows then).
    void loadSource(SourceData* record, const std::vector<int64_t>& keys);
    bool loadVideoFrames(SourceData& record, const std::vector<int64_t>& keys);
    // Decodes the keys of one window (loadVideoFrames); Stopped when the
    // task is to end after them (stopping, over budget, the play position
    // moved on), Failed when it ended already.
    enum class WindowEnd { Done, Stopped, Failed };
    WindowEnd decodeVideoWindow(SourceData& record, const std::vector<int64_t>& keys);
    // The keys of the newer window waiting for the running task, taken;
    // false when none waits or the record lost its users.
    bool takeWaitingKeys(SourceData& record, std::vector<int64_t>& keys);
    bool loadGifFrames(SourceData& record, const std::vector<int64_t>& keys);
    bool loadSequenceFiles(SourceData& record, const std::vector<int64_t>& keys);
    bool loadStillImage(SourceData& record);
    // Finds or makes the frame under the key; false when it has pixels (or,
    // with skipLoading, is being decoded) or the record lost its users.
    // Cache lock taken inside.
    bool claimFrame(SourceData& record, int64_t key, bool skipLoading);
    // Stores pixels decoded by a task when the frame under the key is still
    // there and empty, else frees them. Cache lock taken inside.
    // Tells the waiters of awaitPoolFrame that a frame was stored, or that a
    // video task ended (its marks cleared first).
    void frameStored();
    void endVideoTask(SourceData& record);
    // The frame under the key once a pool task on its way to it stored it;
    // null when none is, or it did not come in time.
    std::shared_ptr<KYPixelData> awaitPoolFrame(SourceData& record, int64_t key);
    std::shared_ptr<KYPixelData> validFrame(SourceData& record, int64_t key);
    void storeTaskFrame(SourceData& record, int64_t key, uint8_t* pixels, int32_t width, int32_t height,
                        int32_t pixelFormat, const TimeUnit& time, bool rowsBottomUp, bool clearLoading,
                        const YuvColorSpace& colour = {});
    bool stopping() const { return mStopped.load(); }

    std::unique_ptr<SourceManagerHost> mHost;
    // Taken from the host at start, for the pool threads.
    RenderManager* mRenderContext = nullptr;
    void* mGLContext = nullptr;
    int64_t mBudget;
    std::atomic<int64_t> mUsage{0};
    int64_t mReserve;
    std::atomic<int64_t> mCurrentFrame{-1};
    double mFrameRate = 0.0;
    int32_t mImageCounter = 0;
    std::map<std::string, std::unique_ptr<SourceData>> mRecords;
    std::map<std::string, std::string> mKeyPaths;
    Buckets mBuckets;
    int32_t mPlayMode = 0;
    int64_t mPredictedFrame = 0;
    std::vector<int64_t> mRequestOrder;
    std::map<int64_t, FrameRequests> mRequestMemo;
    bool mLiveRequests = true;
    std::atomic<bool> mStopped{false};
    std::atomic<int64_t> mHits{0};
    std::atomic<int64_t> mMisses{0};
    std::atomic<int64_t> mPoolDecodes{0};
    std::atomic<int64_t> mMissWaitNanos{0};
    std::atomic<int64_t> mDecodeNanos{0};
    std::atomic<int> mDecodeAhead{PrefetchWindow::kDecodeAheadFrames};
    std::atomic<int64_t> mDecodeAheadBytes{0};
    // Told each time a pool task stores a frame: a frame that misses while a
    // task is on its way to it is waited for, not decoded twice.
    std::mutex mStoredMutex;
    std::condition_variable mStored;
    uint64_t mStoredCount = 0;
    // Tasks queued or running; declared before the pool, which may still
    // hold queued tasks when it goes.
    std::shared_ptr<std::atomic<int64_t>> mPendingTasks = std::make_shared<std::atomic<int64_t>>(0);
    Semaphore mCacheLock{1};
    Semaphore mListLock{1};
    ThreadPool mPool;
};

}  // namespace KYVideoEngine::Core
