// The forward-looking half of the decoded-frame cache: which media the next
// frames need and how much, the decoding tasks of the pool threads, and the
// eviction that keeps the decoded bytes within the budget.
#include <algorithm>
#include <cstdlib>

#include "Render/Core/SemaphoreLock.h"
#include "Render/Media/GifSourceProvider.h"
#include "Render/Media/ImageLoader.h"
#include "Render/Media/KYPixelData.h"
#include "Render/Media/PixelFormatCodes.h"
#include "Render/Media/PrefetchWindow.h"
#include "Render/Media/SourceData.h"
#include "Render/Media/SourceManager.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Frame keys are times in microseconds, and TimeUnit(key, kKeyRate) turns one back into a time:
// key 1500000 stands for 1.5 seconds.
constexpr double kKeyRate = 1000000.0;
// A video task gives up once the play position moved on by more frames.
constexpr int64_t kTaskFrameDrift = 5;

// Counts a task from its queuing until it ran or was dropped.
class PendingTask {
public:
    // The counter is held through shared ownership, so the decrement in the destructor has a live
    // counter even when a task outlasts the code that queued it.
    explicit PendingTask(std::shared_ptr<std::atomic<int64_t>> counter) : mCounter(std::move(counter)) {
        mCounter->fetch_add(1);
    }
    ~PendingTask() { mCounter->fetch_sub(1); }
    PendingTask(const PendingTask&) = delete;
    PendingTask& operator=(const PendingTask&) = delete;

private:
    std::shared_ptr<std::atomic<int64_t>> mCounter;
};

// Holds a record's pool decoder lock for a task. A decoder that an unload
// found busy is marked stale instead of waited for: it goes as soon as the
// lock is taken, and whoever lets the lock go drops one marked meanwhile.
class PoolDecoderLock {
public:
    explicit PoolDecoderLock(SourceData& record) : mRecord(record) {
        // The mark is looked at only once the lock is held, so a decoder marked stale earlier is
        // gone before the task can use it.
        mRecord.mPoolLock.wait();
        dropStale();
    }
    ~PoolDecoderLock() { unlock(); }
    PoolDecoderLock(const PoolDecoderLock&) = delete;
    PoolDecoderLock& operator=(const PoolDecoderLock&) = delete;

    void unlock() {
        // loadVideoFrames' tasks unlock early on their failure paths and the destructor comes here
        // again; without this test the semaphore would be signalled twice for one wait.
        if (!mHeld) return;
        mHeld = false;
        mRecord.mPoolLock.signal(1);
        // The unload marks before it tries the lock, so a mark it could not
        // act on is seen here.
        while (mRecord.mPoolProviderStale.load() && mRecord.mPoolLock.tryWait()) {
            // The lock is held again here, so nobody is using the decoder. The loop then tests
            // once more, as a new mark may arrive before the signal. If tryWait fails, another
            // task has the lock and sees the mark itself.
            dropStale();
            mRecord.mPoolLock.signal(1);
        }
    }

private:
    void dropStale() {
        // The exchange reads and clears the mark in one step, so a mark set just afterwards is
        // kept for the next test. Call this only with the lock held.
        if (mRecord.mPoolProviderStale.exchange(false)) mRecord.mPoolProvider.reset();
    }

    SourceData& mRecord;
    bool mHeld = true;
};

}  // namespace

// ---------------------------------------------------------------------------
// Positioning

void SourceManager::setCurrentFrame(int64_t frame) {
    if (frame == mCurrentFrame.load()) return;
    if (stopping()) {
        // While stopping, the positions are still kept up to date, but no priorities are computed
        // and no tasks queued.
        mCurrentFrame.store(frame);
        mPredictedFrame = frame;
        return;
    }
    mPool.clearTasks();
    mCurrentFrame.store(frame);
    // A new current frame also resets the prediction, so the prefetch window is laid out from this
    // frame until setPredictedFrame moves it.
    mPredictedFrame = frame;
    reposition();
}

void SourceManager::setPredictedFrame(int64_t frame) {
    if (frame == mPredictedFrame) return;
    if (stopping()) {
        mPredictedFrame = frame;
        return;
    }
    // Tasks queued for the old window go first; reposition then queues the ones for the new
    // window.
    mPool.clearTasks();
    mPredictedFrame = frame;
    reposition();
}

void SourceManager::setPlayMode(int32_t mode) {
    mPlayMode = mode;
}

void SourceManager::setLiveRequests(bool live) {
    mLiveRequests = live;
}

void SourceManager::refreshQueue() {
    if (mLiveRequests) return;
    SemaphoreLock list(mListLock);
    // The order list and the memo name the same frames, so they are emptied together; requestsAt
    // relies on finding each memo frame in the list.
    mRequestOrder.clear();
    mRequestMemo.clear();
}

void SourceManager::reposition() {
    {
        SemaphoreLock list(mListLock);
        // updatePriorities only appends to the buckets, so old entries left here would list a
        // record twice.
        mBuckets.clear();
        updatePriorities();
    }
    // Called after the block has let the list lock go, because ensureBudget and scheduleLoads take
    // that lock themselves.
    scheduleLoads();
}

// ---------------------------------------------------------------------------
// Priorities

void SourceManager::updatePriorities() {
    // Called with the list lock held. Both values are built up by adding in the loop below, so
    // they start from nothing; a record that no frame asks for stays at priority 0.
    for (auto& entry : mRecords) {
        entry.second->mPriority = 0;
        entry.second->mWanted.clear();
    }
    std::vector<int64_t> frames;
    const int64_t current = mCurrentFrame.load();
    // When playback has a separate prediction, the frame on show is put first, so it is the first
    // to count towards each record's decode-ahead limit.
    if (current != mPredictedFrame) frames.push_back(current);
    for (int64_t frame : PrefetchWindow::frames(mPlayMode, mPredictedFrame)) frames.push_back(frame);

    FrameRequests live;
    for (size_t i = 0; i < frames.size(); ++i) {
        // The reference points either at live or into the memo, and live is overwritten by the
        // next call, so it is used only within this turn of the loop.
        const FrameRequests& requests = requestsAt(frames[i], live);
        // The distance is negative for a frame ahead: with 100 predicted, frame 103 gives -3.
        const int64_t weight = PrefetchWindow::weight(mPredictedFrame - frames[i]);
        for (const auto& request : requests) {
            auto path = mKeyPaths.find(request.first);
            if (path == mKeyPaths.end()) continue;
            auto found = mRecords.find(path->second);
            if (found == mRecords.end()) continue;
            SourceData& record = *found->second;
            // The test uses the place in the list, not the frame number. With a limit of 8, the
            // first 8 frames add keys to decode, while later ones only raise the priority that
            // protects the record from eviction.
            if (i < decodeAheadOf(record)) {
                for (double seconds : request.second) record.mWanted.push_back(timeKey(seconds));
            }
            record.mPriority += weight;
        }
    }
    // Trimming waits for the end of the pass, so a window longer than the memo does not lose
    // frames it is still going through.
    if (!mLiveRequests) trimRequestMemo();

    for (auto& entry : mRecords) {
        SourceData& record = *entry.second;
        // dropUnwantedFrames searches these keys by halves and decodeVideoWindow takes the last as
        // the greatest, so both need them sorted. Keys 40000, 0, 40000 become 0, 40000.
        std::sort(record.mWanted.begin(), record.mWanted.end());
        record.mWanted.erase(std::unique(record.mWanted.begin(), record.mWanted.end()), record.mWanted.end());
        mBuckets[record.mPriority].push_back(&record);
    }
}

size_t SourceManager::decodeAheadOf(const SourceData& record) const {
    const int frames = mDecodeAhead.load();
    const int64_t bytes = mDecodeAheadBytes.load();
    // Until a frame was stored, an RGBA frame of the media's size.
    const int64_t stored = record.mFrameBytes.load();
    // Say the byte limit is 200000000 and a frame takes 8000000: 25 frames fit, so a setting of 40
    // is cut to 25. Once a stored frame shows 4000000 bytes, 50 fit and all 40 are allowed.
    const int64_t frameBytes =
        stored > 0 ? stored : KYPixelData::byteSizeFor(record.mWidth, record.mHeight, kPixelFormatRGBA);
    // With no byte limit, no known frame size or a setting no larger than the fixed minimum, the
    // setting counts as it is, and a negative one becomes 0.
    if (bytes <= 0 || frameBytes <= 0 || frames <= PrefetchWindow::kDecodeAheadFrames)
        return static_cast<size_t>(std::max(frames, 0));
    // The minimum holds however large the frames are, so big media may go past the byte limit
    // here; the overall budget still applies.
    const int64_t held = std::max<int64_t>(bytes / frameBytes, PrefetchWindow::kDecodeAheadFrames);
    return static_cast<size_t>(std::min<int64_t>(held, frames));
}

const SourceManager::FrameRequests& SourceManager::requestsAt(int64_t frame, FrameRequests& live) {
    live.clear();
    // Written as a negated comparison so that a rate that is not a number is turned away along
    // with zero and negative ones.
    if (!mHost || !(mFrameRate > 0.0)) return live;
    if (mLiveRequests) {
        mHost->collectSourceFrames(TimeUnit(frame, mFrameRate), live);
        return live;
    }
    // The memo is read in place: a frame's requests are not copied on each
    // pass over the prefetch window.
    auto memo = mRequestMemo.find(frame);
    if (memo != mRequestMemo.end()) {
        // Moving the frame to the back keeps the list ordered from least to most recently used,
        // which is what trimRequestMemo goes by.
        mRequestOrder.erase(std::find(mRequestOrder.begin(), mRequestOrder.end(), frame));
        mRequestOrder.push_back(frame);
        return memo->second;
    }
    // The entry is made before the host is asked, so a frame without any requests is remembered as
    // empty and not asked for again.
    FrameRequests& requests = mRequestMemo[frame];
    mHost->collectSourceFrames(TimeUnit(frame, mFrameRate), requests);
    mRequestOrder.push_back(frame);
    return requests;
}

void SourceManager::trimRequestMemo() {
    if (mRequestOrder.size() <= kRequestMemoFrames) return;
    // With a limit of 3 and the order 7, 8, 9, 10, 11, the excess is 2: frames 7 and 8 leave both
    // the memo and the list.
    const size_t excess = mRequestOrder.size() - kRequestMemoFrames;
    for (size_t i = 0; i < excess; ++i) mRequestMemo.erase(mRequestOrder[i]);
    mRequestOrder.erase(mRequestOrder.begin(), mRequestOrder.begin() + static_cast<std::ptrdiff_t>(excess));
}

// ---------------------------------------------------------------------------
// Scheduling

void SourceManager::scheduleLoads() {
    if (stopping()) return;
    // Room for the reserve is sought before anything is queued; if usage stays over the budget
    // even after eviction, this position gets no tasks. It comes before the lock below because it
    // takes the same one.
    if (!ensureBudget(mReserve)) return;
    mPool.start();
    SemaphoreLock list(mListLock);
    for (const auto& bucket : mBuckets) {
        if (bucket.first <= 0) continue;
        for (SourceData* record : bucket.second) {
            // The size is worked out from the recorded dimensions, so an image too large to
            // prefetch is passed over without being opened.
            if (record->mKind == SourceData::kImage &&
                KYPixelData::byteSizeFor(record->mWidth, record->mHeight, 2) >
                    PrefetchWindow::kMaxPrefetchImageBytes)
                continue;
            queueTask(record, record->mWanted);
        }
    }
}

// The keys are the task's own copy, because the next updatePriorities clears mWanted while a task
// may still be reading. The record goes in as a bare pointer and must live until the task has run
// or been dropped.
void SourceManager::queueTask(SourceData* record, std::vector<int64_t> keys) {
    // Counting starts here, on queuing. A PendingTask cannot be copied, so it is shared: the count
    // falls when the last copy of the task is destroyed.
    auto pending = std::make_shared<PendingTask>(mPendingTasks);
    mPool.addTask([this, record, keys = std::move(keys), pending]() { loadSource(record, keys); });
}

// ---------------------------------------------------------------------------
// Budget

bool SourceManager::ensureBudget(int64_t needed) {
    // With a budget of 100, a reserve of 10 and 95 in use, 105 is too much and eviction starts.
    if (mUsage.load() + needed > mBudget) {
        SemaphoreLock list(mListLock);
        makeRoom(needed);
        // The reserve is a goal, not a condition: if eviction gets from 105 only to 98, short of
        // the reserve, the answer is still true.
        return mUsage.load() <= mBudget;
    }
    SemaphoreLock list(mListLock);
    // With room to spare, only records at priority 0 are unloaded.
    unloadUnneeded();
    return true;
}

void SourceManager::makeRoom(int64_t needed) {
    // The caller holds the list lock and the cache lock is taken inside it; keep that order
    // wherever both are needed. The walk goes from the least wanted bucket up.
    for (auto bucket = mBuckets.rbegin(); bucket != mBuckets.rend(); ++bucket) {
        const int64_t priority = bucket->first;
        SemaphoreLock cache(mCacheLock);
        for (SourceData* record : bucket->second) {
            if (record->mKind != SourceData::kImage) {
                // Media needed soon keeps its record and loses only the frames outside its wanted
                // keys; below this priority it is unloaded whole.
                if (priority >= PrefetchWindow::kTrimOnlyPriority) {
                    dropUnwantedFrames(*record, record->mWanted);
                    continue;
                }
            } else if (priority > 0 &&
                       priority >= PrefetchWindow::stillImageKeepPriority(record->mWidth, record->mHeight)) {
                continue;
            }
            unloadSource(*record);
            // Priority 0 is cleared to the end whatever the usage. Above it, eviction stops as
            // soon as the usage and the reserve fit below the budget.
            if (priority > 0 && mUsage.load() + needed < mBudget) return;
        }
    }
}

void SourceManager::unloadUnneeded() {
    // An empty map has no last bucket, so reading one would be undefined.
    if (mBuckets.empty()) return;
    auto lowest = mBuckets.rbegin();
    if (lowest->first != 0) return;
    SemaphoreLock cache(mCacheLock);
    for (SourceData* record : lowest->second) unloadSource(*record);
}

void SourceManager::dropUnwantedFrames(SourceData& record, const std::vector<int64_t>& keys) {
    // Needs the cache lock and sorted keys. With frames 0, 40000 and 80000 held and keys 40000 and
    // 80000, frame 0 goes. Empty entries still being decoded go too, and storeTaskFrame then frees
    // their pixels.
    for (auto frame = record.mFrames.begin(); frame != record.mFrames.end();) {
        if (std::binary_search(keys.begin(), keys.end(), frame->first)) {
            ++frame;
            continue;
        }
        // The size is taken off the usage before the erase, which may destroy the frame it is read
        // from.
        addUsage(-frame->second->byteSize());
        frame = record.mFrames.erase(frame);
    }
}

// ---------------------------------------------------------------------------
// Pool tasks

void SourceManager::loadSource(SourceData* record, const std::vector<int64_t>& keys) {
    if (!record || !record->mValid) return;
    bool wentThrough = false;
    switch (record->mKind) {
        case SourceData::kVideo:
        case SourceData::kVideoSequence:
            wentThrough = loadVideoFrames(*record, keys);
            break;
        case SourceData::kGif:
            wentThrough = loadGifFrames(*record, keys);
            break;
        case SourceData::kImageSequence:
            wentThrough = loadSequenceFiles(*record, keys);
            break;
        case SourceData::kImage:
            wentThrough = loadStillImage(*record);
            break;
        default:
            break;
    }
    // A loader answers true when it went through its keys or was stopped on the way. If the budget
    // cannot be met afterwards, the queued tasks would only add to the overrun, so they are
    // dropped.
    if (wentThrough && !ensureBudget(mReserve)) mPool.clearTasks();
}

// True means the caller is to decode this key. An empty entry is put in the cache meanwhile, and
// storeTaskFrame takes its absence to mean that the frame is no longer wanted.
bool SourceManager::claimFrame(SourceData& record, int64_t key, bool skipLoading) {
    SemaphoreLock cache(mCacheLock);
    // A record whose last user left meanwhile gets no new entries.
    if (record.mUsers.empty()) return false;
    auto found = record.mFrames.find(key);
    if (found == record.mFrames.end())
        found = record.mFrames.emplace(key, std::make_shared<KYPixelData>()).first;
    KYPixelData& frame = *found->second;
    if (frame.isValid()) return false;
    // Image sequences may have several tasks on one record, so a mark on the frame keeps two from
    // decoding the same file. Video and GIF tasks pass false, as mLoading admits one task per
    // record.
    if (skipLoading) {
        if (frame.isLoading()) return false;
        frame.setLoading(true);
    }
    return true;
}

void SourceManager::storeTaskFrame(SourceData& record, int64_t key, uint8_t* pixels, int32_t width,
                                   int32_t height, int32_t pixelFormat, const TimeUnit& time,
                                   bool rowsBottomUp, bool clearLoading, const YuvColorSpace& colour) {
    SemaphoreLock cache(mCacheLock);
    auto found = record.mFrames.find(key);
    if (found == record.mFrames.end()) {
        // Dropped while it was decoded.
        std::free(pixels);
        return;
    }
    KYPixelData& frame = *found->second;
    // The mark is lifted before the other tests and also when pixels is null, or a file that
    // failed to load would stay marked as loading.
    if (clearLoading) frame.setLoading(false);
    if (frame.isValid()) {
        // The synchronous decode was first.
        std::free(pixels);
        return;
    }
    if (pixels) mPoolDecodes.fetch_add(1);
    // From here the pixels belong to the frame; on the two paths above they were freed, so the
    // caller never frees them itself.
    setPixelData(frame, pixels, width, height, pixelFormat, time, rowsBottomUp, colour);
    // decodeAheadOf uses this real size from now on in place of its RGBA estimate.
    record.mFrameBytes = frame.byteSize();
}

bool SourceManager::loadVideoFrames(SourceData& record, const std::vector<int64_t>& keys) {
    {
        SemaphoreLock cache(mCacheLock);
        dropUnwantedFrames(record, keys);
        // Nothing shows a record without users; the test is made under the
        // cache lock, so an unload that follows clears the mark set here.
        if (record.mUsers.empty()) return false;
        if (record.mLoading.exchange(true)) {
            // The decoder is busy with an older window: the task that holds
            // it goes on with this one, without a gap in which the frames
            // wanted next come from nobody.
            record.mWaitingKeys = keys;
            record.mKeysWaiting = true;
            return false;
        }
    }
    std::vector<int64_t> window = keys;
    for (;;) {
        const WindowEnd end = decodeVideoWindow(record, window);
        // A failed window has already ended the task in decodeVideoWindow, a stopped one is ended
        // here, and a finished one is ended by takeWaitingKeys unless another window waits.
        if (end == WindowEnd::Failed) return false;
        if (end == WindowEnd::Stopped) {
            endVideoTask(record);
            return true;
        }
        if (!takeWaitingKeys(record, window)) return true;
    }
}

bool SourceManager::takeWaitingKeys(SourceData& record, std::vector<int64_t>& keys) {
    {
        SemaphoreLock cache(mCacheLock);
        // Only the newest window is kept waiting, since each later task overwrites the keys. They
        // are taken under the same lock that loadVideoFrames leaves them under.
        if (record.mKeysWaiting && !record.mUsers.empty() && !stopping()) {
            keys = std::move(record.mWaitingKeys);
            record.mWaitingKeys.clear();
            record.mKeysWaiting = false;
            dropUnwantedFrames(record, keys);
            return true;
        }
        record.mWaitingKeys.clear();
        record.mKeysWaiting = false;
        // Ended under the lock: a task that comes after finds the decoder
        // free and runs itself.
        record.mDecodingKey = -1;
        record.mTaskLastKey = -1;
        record.mLoading.store(false);
    }
    frameStored();
    return false;
}

SourceManager::WindowEnd SourceManager::decodeVideoWindow(SourceData& record,
                                                          const std::vector<int64_t>& keys) {
    // The position at the start is the measure for the drift: from frame 100 the task goes on
    // while the current frame is at most 105 and gives up at 106.
    const int64_t startFrame = mCurrentFrame.load();
    if (!keys.empty()) record.mTaskLastKey = keys.back();
    for (int64_t key : keys) {
        if (stopping()) return WindowEnd::Stopped;
        // Decoding can fill the cache faster than eviction runs, so usage is looked at before each
        // key rather than once per window.
        if (mUsage.load() >= mBudget) {
            mPool.clearTasks();
            return WindowEnd::Stopped;
        }
        if (!claimFrame(record, key, false)) continue;
        // The play position moved on: a newer window, if one came, is
        // decoded instead.
        if (startFrame + kTaskFrameDrift < mCurrentFrame.load()) return WindowEnd::Done;
        record.mDecodingKey = key;

        DecodedFrame decoded;
        {
            PoolDecoderLock pool(record);
            // An unload may have cleared the mark while this task waited for the decoder, in which
            // case the window is no longer wanted.
            if (!record.mLoading.load()) {
                // The decoder lock goes before endVideoTask wakes the waiters, so they do not find
                // it still held by this task.
                pool.unlock();
                endVideoTask(record);
                return WindowEnd::Failed;
            }
            // A file that changed since it failed gets a new decoder; otherwise the one that
            // failed before would be asked again.
            if (record.mPoolFailure.fileChanged(failurePath(record))) record.mPoolProvider.reset();
            if (!record.mPoolProvider) record.mPoolProvider = makeProvider(record);
            if (!readsAsRecorded(record, *record.mPoolProvider)) {
                const bool newFailure = record.mPoolFailure.note(failurePath(record));
                pool.unlock();
                if (newFailure)
                    logError("Video not find or unsupport video format : %s", record.firstPath().c_str());
                endVideoTask(record);
                return WindowEnd::Failed;
            }
            record.mPoolFailure.clear();
            // Only the decoding happens under the decoder lock. The frame is stored after the
            // block, so the cache lock is not taken while this one is held.
            decoded = decodeWith(record, *record.mPoolProvider, TimeUnit(key, kKeyRate));
        }
        if (decoded.pixels) {
            storeTaskFrame(record, key, decoded.pixels, decoded.width, decoded.height, decoded.pixelFormat,
                           decoded.time, decoded.rowsBottomUp, false, decoded.colour);
        } else {
            logError("load data error %s", record.firstPath().c_str());
        }
        // Waiters are woken after a failed decode too, so that they can look again instead of
        // waiting for a frame that will not come.
        frameStored();
    }
    return WindowEnd::Done;
}

void SourceManager::frameStored() {
    {
        std::lock_guard<std::mutex> lock(mStoredMutex);
        // Raised under the mutex, so a waiter that tests the count under it cannot miss the change
        // between its test and its wait.
        ++mStoredCount;
    }
    mStored.notify_all();
}

void SourceManager::endVideoTask(SourceData& record) {
    // The keys are reset before mLoading is released; the other way round, a task starting in
    // between could have its own keys overwritten with -1.
    record.mDecodingKey = -1;
    record.mTaskLastKey = -1;
    record.mLoading.store(false);
    // Whoever waits for a frame of this task stops waiting.
    frameStored();
}

bool SourceManager::loadGifFrames(SourceData& record, const std::vector<int64_t>& keys) {
    {
        SemaphoreLock cache(mCacheLock);
        dropUnwantedFrames(record, keys);
        // Users are tested first, so a record without any is not left marked as loading.
        if (record.mUsers.empty() || record.mLoading.exchange(true)) return false;
    }
    for (int64_t key : keys) {
        if (stopping()) break;
        if (!claimFrame(record, key, false)) continue;
        DecodedFrame decoded;
        {
            PoolDecoderLock pool(record);
            if (!record.mPoolProvider) record.mPoolProvider = makeProvider(record);
            if (!record.mPoolProvider->isValid()) {
                // The mark stays: no later task tries this record again
                // until it is unloaded.
                logError("GIF is invaild : %s", record.firstPath().c_str());
                return false;
            }
            decoded = decodeWith(record, *record.mPoolProvider, TimeUnit(key, kKeyRate));
        }
        if (decoded.pixels) {
            storeTaskFrame(record, key, decoded.pixels, decoded.width, decoded.height, decoded.pixelFormat,
                           decoded.time, decoded.rowsBottomUp, false, decoded.colour);
        }
    }
    record.mLoading.store(false);
    return true;
}

bool SourceManager::loadSequenceFiles(SourceData& record, const std::vector<int64_t>& keys) {
    {
        SemaphoreLock cache(mCacheLock);
        dropUnwantedFrames(record, keys);
        // No loading mark is set on the record here: tasks may share it, and claimFrame divides
        // the files among them.
        if (record.mUsers.empty()) return false;
    }
    ImageLoader* loader = ImageLoader::instance();
    const int64_t last = static_cast<int64_t>(record.mPaths.size()) - 1;
    for (int64_t key : keys) {
        if (stopping()) break;
        if (mUsage.load() >= mBudget) {
            mPool.clearTasks();
            break;
        }
        if (!claimFrame(record, key, true)) continue;
        // Each file stands for one second: key 2500000 picks index 2, and keys past the end pick
        // the last file. The record must have at least one path.
        const int64_t index = std::clamp<int64_t>(key / 1000000, 0, last);
        int width = 0;
        int height = 0;
        int format = 0;
        bool bottomUp = false;
        uint8_t* pixels =
            loader->load(record.mPaths[static_cast<size_t>(index)], width, height, format, bottomUp);
        // Called even when the loader gave no pixels, because this is what lifts the mark set by
        // claimFrame.
        storeTaskFrame(record, key, pixels, width, height, format, TimeUnit(key, kKeyRate), bottomUp, true);
    }
    return true;
}

bool SourceManager::loadStillImage(SourceData& record) {
    {
        SemaphoreLock cache(mCacheLock);
        if (record.mUsers.empty()) return false;
        // A still image has a single frame, kept under key 0 whatever times were asked for, so the
        // task's keys are not used.
        auto found = record.mFrames.find(0);
        if (found != record.mFrames.end() && (found->second->isValid() || found->second->isLoading()))
            return false;
        if (found == record.mFrames.end())
            found = record.mFrames.emplace(0, std::make_shared<KYPixelData>()).first;
        found->second->setLoading(true);
    }
    int width = 0;
    int height = 0;
    int format = 0;
    bool bottomUp = false;
    ImageLoader* loader = ImageLoader::instance();
    // Image bytes held by the record take precedence over its path.
    uint8_t* pixels = record.mImageData.empty()
                          ? loader->load(record.firstPath(), width, height, format, bottomUp)
                          : loader->loadFromMemory(record.mImageData.data(), record.mImageData.size(), width,
                                                   height, format, bottomUp);
    storeTaskFrame(record, 0, pixels, width, height, format, TimeUnit(0.0, 30.0), bottomUp, true);
    return true;
}

}  // namespace KYVideoEngine::Core
