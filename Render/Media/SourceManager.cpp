/*
 * Maps each media source's key to a record shared by all sources of the same media, and serves
 * decoded frames from that record by time key. Registration names the media, inspects it once and
 * moves the key off any earlier record. A fetch looks in the cache, then waits briefly for a pool
 * task that is about to reach the frame, and finally decodes on the calling thread. Stored frames
 * are counted in a shared byte usage, which unloading subtracts again. Locks are taken in a fixed
 * order, and pool work is stopped before records are freed.
 */
#include "Render/Media/SourceManager.h"

#include <cmath>
#include <cstdlib>
#include <thread>

#include "Render/Core/FileUtils.h"
#include "Render/Core/SemaphoreLock.h"
#include "Render/GL/RotateRenderPass.h"
#include "Render/Graph/RenderManagerHost.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/GifSourceProvider.h"
#include "Render/Media/ImageLoader.h"
#include "Render/Media/KYPixelData.h"
#include "Render/Media/PixelFormatCodes.h"
#include "Render/Media/SourceData.h"
#include "Render/Media/VideoSequenceProvider.h"
#include "Render/Media/VideoSourceProvider.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Time keys count microseconds: 2.5 s has key 2500000. The same rate turns a key back into a
// TimeUnit.
constexpr double kKeyRate = 1000000.0;
// How long a frame that a pool task is on its way to is waited for before it
// is decoded here after all (a task can stall behind other records).
constexpr std::chrono::milliseconds kPoolFrameWait{1000};
// Also how registerSource recognises that a key's present record was made from encoded bytes.
constexpr const char* kMemoryImagePrefix = "no_path_image_data_";

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Picks the file for a key, one per 1000000, clamped to the list: with 3 files, key 1000000 gives
// 1 and 7000000 gives 2, while negative keys give 0. The list must not be empty, or the result
// would be -1.
int64_t sequenceIndex(int64_t key, size_t fileCount) {
    const int64_t index = key / 1000000;
    const int64_t last = static_cast<int64_t>(fileCount) - 1;
    return index < 0 ? 0 : (index > last ? last : index);
}

}  // namespace

// A budget below kMinimumBudget is raised to it, and the reserve is a quarter of the raised value,
// not of the argument: 314572800 bytes, if above the minimum, reserve 78643200.
SourceManager::SourceManager(int64_t cacheBytes)
    : mBudget(cacheBytes > kMinimumBudget - 1 ? cacheBytes : kMinimumBudget), mReserve(mBudget / 4) {
    logInfo("SourceManager enabled, cache size : %dM", static_cast<int>(mBudget / 1048576));
}

SourceManager::~SourceManager() {
    // Pool work ends before anything is freed. The buckets go before the records because they hold
    // plain pointers into them.
    stop();
    {
        SemaphoreLock list(mListLock);
        mBuckets.clear();
    }
    SemaphoreLock cache(mCacheLock);
    mRecords.clear();
}

void SourceManager::start(RenderManager* manager) {
    start(std::make_unique<RenderManagerHost>(manager));
}

void SourceManager::start(std::unique_ptr<SourceManagerHost> host) {
    // The host may be null: the contexts are then null and the frame rate 0. All three are read
    // once, before the first frame is set and loads are scheduled, so a host whose contexts change
    // has to be started again.
    mHost = std::move(host);
    mRenderContext = mHost ? mHost->renderContext() : nullptr;
    mGLContext = mHost ? mHost->glContext() : nullptr;
    mFrameRate = mHost ? mHost->frameRate() : 0.0;
    setCurrentFrame(0);
    scheduleLoads();
}

int64_t SourceManager::timeKey(double seconds) {
    // Out-of-range and NaN times land on an end instead of a cast without a
    // value.
    if (std::isnan(seconds)) return 0;
    // The cast drops the fraction, so 1/30 s gives 33333. Storing and looking up must both go
    // through this function, or the same instant would get two keys. The bounds stay just under
    // the 64-bit limit of about 9.22e18.
    const double micros = seconds * kKeyRate;
    if (micros >= 9.2e18) return INT64_C(9200000000000000000);
    if (micros <= -9.2e18) return -INT64_C(9200000000000000000);
    return static_cast<int64_t>(micros);
}

// ---------------------------------------------------------------------------
// Registration

SourceData* SourceManager::sourceData(AVSource* source) {
    // Gathers what registration needs before the cache lock is taken. The bytes and the sequence
    // are only borrowed here; createRecord makes the copies that outlive the source.
    if (!source) return nullptr;
    CacheSourceInfo info;
    info.mKey = source->key();
    info.mSourceType = source->sourceType();
    info.mMediaType = source->mediaType();
    info.mPath = source->filePath();
    info.mImageFiles = source->imageFiles();
    info.mImageData = source->imageData();
    info.mImageDataSize = static_cast<size_t>(source->imageDataSize());
    info.mVideoSequence = source->videoSequence();
    info.mSequenceDelegate = source->sequenceDelegate();
    return sourceData(info);
}

SourceData* SourceManager::sourceData(const CacheSourceInfo& source) {
    // Held through the whole registration, including the inspection of new media, so other threads
    // that need the cache wait that long.
    SemaphoreLock cache(mCacheLock);
    return registerSource(source);
}

// Finds or makes the record for a source and makes the key its user. The caller holds the cache
// lock. The media is named by the first that applies of image files, video sequence, path and
// bytes. A null result leaves the key's earlier registration as it was.
SourceData* SourceManager::registerSource(const CacheSourceInfo& source) {
    if (source.mSourceType != 1) return nullptr;
    const bool hasBytes = source.mImageData && source.mImageDataSize > 0;
    std::vector<std::string> paths;
    if (!source.mImageFiles.empty()) {
        paths = source.mImageFiles;
    } else if (source.mMediaType == SourceData::kVideoSequence) {
        // A missing or empty sequence, or one whose first item has no path, leaves paths empty and
        // is refused below.
        const VideoSequenceData* sequence = source.mVideoSequence;
        if (sequence && !sequence->mItems.empty() && !sequence->mItems.front().mPath.empty())
            paths.push_back("videos_" + sequence->mItems.front().mPath +
                            std::to_string(sequence->mItems.size()));
    } else if (!source.mPath.empty()) {
        if (!isReadableFile(source.mPath.c_str())) {
            logError("File not found: %s", source.mPath.c_str());
            return nullptr;
        }
        paths.push_back(source.mPath);
    } else if (hasBytes) {
        // A source registered again keeps the record of its bytes: a new
        // number would leave the old record holding its frames for nobody.
        auto known = mKeyPaths.find(source.mKey);
        if (known != mKeyPaths.end() && startsWith(known->second, kMemoryImagePrefix) &&
            mRecords.count(known->second)) {
            paths.push_back(known->second);
        } else {
            // Bytes are not compared, so two sources with equal bytes get a record each.
            paths.push_back(kMemoryImagePrefix + std::to_string(mImageCounter++));
        }
    }
    if (paths.empty()) return nullptr;

    // A single path is the name itself; a list adds its length, so three files starting with a.png
    // are named a.png3.
    const std::string name = paths.size() == 1 ? paths.front() : paths.front() + std::to_string(paths.size());
    auto found = mRecords.find(name);
    if (found == mRecords.end()) found = mRecords.emplace(name, createRecord(source, paths)).first;
    SourceData& record = *found->second;
    // An invalid record is kept and returned as it is until its file changes, so a broken file is
    // not opened again by each registration.
    if (!record.mValid && record.mInspectFailure.fileChanged(record.firstPath())) inspectAgain(record);

    // The key now shows other media, so it leaves its former record, which is unloaded when nobody
    // else uses it. dropDelegate has released the decoder locks on return, so unloadSource can
    // take them again.
    auto previous = mKeyPaths.find(source.mKey);
    if (previous != mKeyPaths.end() && previous->second != name) {
        auto old = mRecords.find(previous->second);
        if (old != mRecords.end()) {
            SourceData& oldRecord = *old->second;
            oldRecord.mUsers.erase(source.mKey);
            dropDelegate(oldRecord, source.mKey);
            if (oldRecord.mUsers.empty()) unloadSource(oldRecord);
        }
    }
    mKeyPaths[source.mKey] = name;
    record.mUsers[source.mKey] = 1;
    if (record.mKind == SourceData::kVideoSequence)
        lendDelegate(record, source.mKey, source.mSequenceDelegate);
    return &record;
}

// Builds a record nobody else can see yet, so its provider is set without the pool lock. Failure
// does not give null: the record comes back with mValid false.
std::unique_ptr<SourceData> SourceManager::createRecord(const CacheSourceInfo& source,
                                                        const std::vector<std::string>& paths) {
    auto record = std::make_unique<SourceData>();
    record->mPaths = paths;
    // Bytes decide the kind even when a path gave the record its name. If their size cannot be
    // read, width and height stay 0.
    if (source.mImageData && source.mImageDataSize > 0) {
        record->mKind = SourceData::kImage;
        record->mImageData.assign(source.mImageData, source.mImageData + source.mImageDataSize);
        int width = 0;
        int height = 0;
        if (ImageLoader::instance()->readSizeFromMemory(record->mImageData.data(), record->mImageData.size(),
                                                        width, height)) {
            record->mWidth = width;
            record->mHeight = height;
        }
        record->mPixelFormat = kPixelFormatRGBA;
    } else if (source.mMediaType == SourceData::kVideoSequence) {
        record->mKind = SourceData::kVideoSequence;
        record->mSequence = std::make_unique<VideoSequenceData>(*source.mVideoSequence);
        record->mSequenceDelegate = source.mSequenceDelegate;
        record->mDelegateLender = source.mKey;
        // The provider made to inspect the sequence is kept as the pool decoder, so the sequence
        // is not opened a second time for the first pool decode.
        record->mPoolProvider = makeProvider(*record);
        record->mValid = record->mPoolProvider->isValid();
        if (record->mValid) {
            VideoSourceMetadata metadata = *record->mPoolProvider->metadata();
            applyVideoMetadata(*record, metadata);
            record->mPixelFormat = kPixelFormatRGBA;
            record->mDuration = metadata.duration();
            record->mPixelAspect = 1.0f;
        }
    } else {
        inspectFile(*record);
        if (!record->mValid) record->mInspectFailure.note(record->firstPath());
    }
    return record;
}

void SourceManager::inspectAgain(SourceData& record) {
    // No task decodes an invalid record, so its description may change here.
    if (mHost) mHost->forgetMetadata(record.firstPath());
    // inspectFile only ever clears this mark, so it has to be set before the new attempt.
    record.mValid = true;
    inspectFile(record);
    if (!record.mValid) record.mInspectFailure.note(record.firstPath());
}

// Fills kind, size, format and duration from the first path alone; for a list of still images the
// other files are not opened here. A failure clears mValid and logs, while the kind stays set.
void SourceManager::inspectFile(SourceData& record) {
    const std::string& path = record.firstPath();
    switch (ImageLoader::instance()->imageType(path)) {
        case ImageLoader::kNotImage: {
            record.mKind = SourceData::kVideo;
            VideoSourceMetadata metadata = mHost ? mHost->videoMetadata(path) : VideoSourceMetadata();
            if (metadata.isValid()) {
                applyVideoMetadata(record, metadata);
                record.mPixelFormat = kPixelFormatRGBA;
                record.mDuration = metadata.duration();
                record.mPixelAspect = metadata.mSampleAspect;
            } else {
                record.mValid = false;
                logError("Video not find or unsupport video format : %s", path.c_str());
            }
            break;
        }
        case ImageLoader::kGif: {
            record.mKind = SourceData::kGif;
            VideoSourceMetadata metadata = mHost ? mHost->gifMetadata(path) : VideoSourceMetadata();
            if (metadata.isValid()) {
                record.mWidth = metadata.mWidth;
                record.mHeight = metadata.mHeight;
                record.mPixelFormat = metadata.mPixelFormat;
                record.mDuration = metadata.duration();
            } else {
                record.mValid = false;
                logError("Gif(%s) not valid", path.c_str());
            }
            break;
        }
        default: {
            // Still images are told apart from image sequences by the number of paths, not by the
            // source's media type.
            record.mKind = record.mPaths.size() == 1 ? SourceData::kImage : SourceData::kImageSequence;
            int width = 0;
            int height = 0;
            if (ImageLoader::instance()->readSize(path, width, height)) {
                record.mWidth = width;
                record.mHeight = height;
                record.mPixelFormat = kPixelFormatRGBA;
            } else {
                record.mValid = false;
                logError("Could not open file: %s", path.c_str());
            }
            break;
        }
    }
}

// Stores the unrotated size and makes a rotate pass only when the rotation amounts to at least one
// quarter turn. An existing pass is kept.
void SourceManager::applyVideoMetadata(SourceData& record, VideoSourceMetadata& metadata) {
    record.mWidth = metadata.mWidth;
    record.mHeight = metadata.mHeight;
    if (record.mRotatePass) return;
    const int turns = RotateRenderPass::quarterTurnsForDegrees(static_cast<int>(metadata.mRotation));
    if (turns != 0)
        record.mRotatePass = std::make_unique<RotateRenderPass>(record.mWidth, record.mHeight, turns);
}

// Remembers the delegate of each user, but makes it the one in use only when the record has no
// lender. For a new record createRecord has already named the lender, so only the map changes.
void SourceManager::lendDelegate(SourceData& record, const std::string& key,
                                 VideoSequenceDelegate* delegate) {
    record.mUserDelegates[key] = delegate;
    if (!record.mDelegateLender.empty()) return;
    // The decoders of the last lender went with it; new ones take this one.
    SemaphoreLock pool(record.mPoolLock);
    SemaphoreLock sync(record.mSyncLock);
    record.mSequenceDelegate = delegate;
    record.mDelegateLender = key;
}

// Forgets a leaving user's delegate. When that user was not the lender, the decoders do not depend
// on it and stay. Otherwise both decoder locks are waited for, so a decode in progress ends before
// the delegate goes. The pool lock comes before the sync lock, as in lendDelegate; opposite orders
// could deadlock.
void SourceManager::dropDelegate(SourceData& record, const std::string& key) {
    if (record.mKind != SourceData::kVideoSequence) return;
    record.mUserDelegates.erase(key);
    if (record.mDelegateLender != key) return;
    // The decoders were made with the leaving source's delegate: they go
    // while it still lives, and later ones are made with another user's.
    SemaphoreLock pool(record.mPoolLock);
    SemaphoreLock sync(record.mSyncLock);
    record.mPoolProvider.reset();
    record.mPoolProviderStale.store(false);
    record.mLoading.store(false);
    record.mSyncProvider.reset();
    if (record.mUserDelegates.empty()) {
        record.mSequenceDelegate = nullptr;
        record.mDelegateLender.clear();
    } else {
        // The successor is the user with the smallest key, since the map is sorted. Its decoders
        // are made on the next decode, not here.
        record.mSequenceDelegate = record.mUserDelegates.begin()->second;
        record.mDelegateLender = record.mUserDelegates.begin()->first;
    }
}

// ---------------------------------------------------------------------------
// Frame fetch

std::shared_ptr<KYPixelData> SourceManager::frameAt(const std::string& key, double seconds) {
    // Takes no lock for the two maps, so it must run on the thread that registers and removes
    // sources. Unknown keys, invalid records and failed decodes all give null.
    auto path = mKeyPaths.find(key);
    if (path == mKeyPaths.end()) {
        logError("Not Find Key From Source");
        return nullptr;
    }
    auto found = mRecords.find(path->second);
    if (found == mRecords.end()) {
        logError("Not Find Path From Source");
        return nullptr;
    }
    SourceData& record = *found->second;
    if (!record.mValid) {
        logError("sourceData invaild : %s", record.firstPath().c_str());
        return nullptr;
    }
    // A still image has one frame, so all times share key 0; decodeImageNow stores it under the
    // same key.
    const int64_t frameKey = record.mKind == SourceData::kImage ? 0 : timeKey(seconds);
    if (std::shared_ptr<KYPixelData> frame = validFrame(record, frameKey)) {
        mHits.fetch_add(1);
        return frame;
    }
    mMisses.fetch_add(1);
    const auto start = std::chrono::steady_clock::now();
    std::shared_ptr<KYPixelData> loaded = awaitPoolFrame(record, frameKey);
    // Reached when no task was coming to this frame or the wait ran out. The measured time covers
    // both the wait and this decode.
    if (!loaded) loaded = loadFrameNow(record, TimeUnit(seconds, kKeyRate));
    mMissWaitNanos.fetch_add(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count());
    return loaded;
}

// An entry can exist before its pixels arrive, so finding the key is not enough. The returned
// pointer keeps the frame alive even if the cache drops it later.
std::shared_ptr<KYPixelData> SourceManager::validFrame(SourceData& record, int64_t key) {
    SemaphoreLock cache(mCacheLock);
    auto frame = record.mFrames.find(key);
    return frame != record.mFrames.end() && frame->second->isValid() ? frame->second : nullptr;
}

std::shared_ptr<KYPixelData> SourceManager::awaitPoolFrame(SourceData& record, int64_t key) {
    // A frame far behind the task, or beyond it, is not coming.
    const auto onItsWay = [&] {
        // With a task at 400000 and its last key 1200000, a request for 800000 waits, while 200000
        // and 1600000 return to the caller at once. The value -1 means no task.
        const int64_t decoding = record.mDecodingKey.load();
        return decoding >= 0 && decoding <= key && key <= record.mTaskLastKey.load();
    };
    // Set once for the whole loop, so frames stored for other keys wake the thread without
    // extending the wait.
    const auto deadline = std::chrono::steady_clock::now() + kPoolFrameWait;
    while (onItsWay()) {
        uint64_t stored = 0;
        {
            std::lock_guard<std::mutex> lock(mStoredMutex);
            // The count is read before the cache is searched. A frame stored between the search
            // and the wait changes the count, so the wait ends at once instead of missing it.
            stored = mStoredCount;
        }
        if (std::shared_ptr<KYPixelData> frame = validFrame(record, key)) return frame;
        std::unique_lock<std::mutex> lock(mStoredMutex);
        if (!mStored.wait_until(lock, deadline, [&] { return mStoredCount != stored; })) break;
    }
    // One last look: the task may have stored the frame and moved past it, which ends the loop
    // without a search.
    return validFrame(record, key);
}

// A video sequence's first path is a made-up name, not a file, so the state of its first item is
// watched instead.
std::string SourceManager::failurePath(const SourceData& record) {
    if (record.mKind == SourceData::kVideoSequence)
        return record.mSequence && !record.mSequence->mItems.empty() ? record.mSequence->mItems.front().mPath
                                                                     : std::string();
    return record.firstPath();
}

// Tells whether a decoder can serve this record: if 1920 x 1080 was recorded, a file that now
// reads as 1280 x 720 is refused, although it opens.
bool SourceManager::readsAsRecorded(const SourceData& record, BaseVideoSourceProvider& provider) {
    if (!provider.isValid()) return false;
    // Frames are stored at the record's size: a file put back at another
    // picture size is not decoded into them.
    if (record.mKind != SourceData::kVideo && record.mKind != SourceData::kGif) return true;
    const VideoSourceMetadata& metadata = *provider.metadata();
    return metadata.mWidth == record.mWidth && metadata.mHeight == record.mHeight;
}

// Makes a new decoder on each call and null for still images and image sequences, which go through
// ImageLoader. For a sequence it uses the delegate lent at that moment, so the caller holds a
// decoder lock unless the record is still private.
std::unique_ptr<BaseVideoSourceProvider> SourceManager::makeProvider(const SourceData& record) const {
    switch (record.mKind) {
        case SourceData::kVideo:
            return std::make_unique<VideoSourceProvider>(record.firstPath(), nullptr);
        case SourceData::kGif:
            return std::make_unique<GifSourceProvider>(record.firstPath(), true);
        case SourceData::kVideoSequence:
            return std::make_unique<VideoSequenceProvider>(*record.mSequence, mGLContext,
                                                           record.mSequenceDelegate);
        default:
            return nullptr;
    }
}

std::shared_ptr<KYPixelData> SourceManager::loadFrameNow(SourceData& record, const TimeUnit& time) {
    const int64_t key = timeKey(time.seconds());
    if (!record.mValid) {
        logError("sourceData invaild : %s", record.firstPath().c_str());
        return nullptr;
    }
    switch (record.mKind) {
        case SourceData::kVideo:
        case SourceData::kGif:
        case SourceData::kVideoSequence:
            return decodeVideoNow(record, key, time);
        case SourceData::kImageSequence:
        case SourceData::kImage:
            return decodeImageNow(record, key);
        default:
            return nullptr;
    }
}

// Seeks and copies one frame out. The caller holds the lock of the provider it passes, and owns
// the returned pixels until storeFrame takes them.
SourceManager::DecodedFrame SourceManager::decodeWith(const SourceData& record,
                                                      BaseVideoSourceProvider& provider,
                                                      const TimeUnit& time) {
    DecodedFrame decoded;
    const auto start = std::chrono::steady_clock::now();
    provider.seekTo(mRenderContext, time);
    // Three layouts are tried in turn: planes, RGBA with the bottom row first, then the plain
    // copy. A null from one moves on to the next, so a wish the provider cannot meet still yields
    // a frame.
    if (record.mPlanesWanted.load()) decoded.pixels = provider.copyPlanes(decoded.colour);
    decoded.pixelFormat = decoded.pixels ? kPixelFormatYUV420P : record.mPixelFormat;
    if (!decoded.pixels && record.mRowsBottomUpWanted.load()) {
        decoded.pixels = provider.copyPixelsBottomUp();
        decoded.rowsBottomUp = decoded.pixels != nullptr;
    }
    if (!decoded.pixels) decoded.pixels = provider.copyPixels();
    // The time the provider reports after the seek, which need not equal the requested one; the
    // cache key still comes from the request.
    decoded.time = provider.currentTime();
    decoded.width = record.mWidth;
    decoded.height = record.mHeight;
    if (record.mKind == SourceData::kVideoSequence) {
        // The cast holds because makeProvider gives this kind no other provider. Items can differ
        // in size, so the item's size replaces the record's.
        if (const VideoSourceMetadata* item = static_cast<VideoSequenceProvider&>(provider).itemMetadata()) {
            decoded.width = item->mWidth;
            decoded.height = item->mHeight;
        }
    }
    mDecodeNanos.fetch_add(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count());
    return decoded;
}

// Decodes with the second decoder, so it waits for mSyncLock but not for a pool task busy with the
// same media.
std::shared_ptr<KYPixelData> SourceManager::decodeVideoNow(SourceData& record, int64_t key,
                                                           const TimeUnit& time) {
    DecodedFrame decoded;
    {
        SemaphoreLock sync(record.mSyncLock);
        // A decoder that could not open its file is made again once the
        // file changed (put back, readable again).
        if (record.mSyncFailure.fileChanged(failurePath(record))) record.mSyncProvider.reset();
        if (!record.mSyncProvider) record.mSyncProvider = makeProvider(record);
        if (!readsAsRecorded(record, *record.mSyncProvider)) {
            // The failed decoder is kept, so later calls fail here without opening the file again
            // until it changes. Only a failure not noted before is logged.
            const bool newFailure = record.mSyncFailure.note(failurePath(record));
            sync.unlock();
            if (!newFailure) return nullptr;
            if (record.mKind == SourceData::kGif) {
                logError("GIF is invaild : %s", record.firstPath().c_str());
            } else {
                logError("Video not find or unsupport video format : %s", record.firstPath().c_str());
            }
            return nullptr;
        }
        record.mSyncFailure.clear();
        decoded = decodeWith(record, *record.mSyncProvider, time);
    }
    if (!decoded.pixels) return nullptr;
    // mSyncLock was released at the end of the block above. unloadSource and dropDelegate take it
    // while holding the cache lock, so holding both here in the opposite order could deadlock.
    SemaphoreLock cache(mCacheLock);
    return storeFrame(record, key, decoded);
}

// Loads without any lock and takes the cache lock only to store, so a slow image does not hold up
// other threads. Two threads may load the same image; storeFrame keeps the first.
std::shared_ptr<KYPixelData> SourceManager::decodeImageNow(SourceData& record, int64_t key) {
    int width = 0;
    int height = 0;
    int format = 0;
    bool bottomUp = false;
    uint8_t* pixels = nullptr;
    ImageLoader* loader = ImageLoader::instance();
    if (record.mKind == SourceData::kImageSequence) {
        const size_t index = static_cast<size_t>(sequenceIndex(key, record.mPaths.size()));
        pixels = loader->load(record.mPaths[index], width, height, format, bottomUp);
        if (!pixels) return nullptr;
        SemaphoreLock cache(mCacheLock);
        // The frame is stored under the requested key, even when the file index was clamped to the
        // end of the list.
        return storeFrame(record, key, pixels, width, height, format, TimeUnit(key, kKeyRate), bottomUp);
    }
    if (!record.mImageData.empty()) {
        pixels = loader->loadFromMemory(record.mImageData.data(), record.mImageData.size(), width, height,
                                        format, bottomUp);
    } else {
        pixels = loader->load(record.firstPath(), width, height, format, bottomUp);
    }
    if (!pixels) return nullptr;
    SemaphoreLock cache(mCacheLock);
    return storeFrame(record, 0, pixels, width, height, format, TimeUnit(0.0, 30.0), bottomUp);
}

// Stores a decoded frame and takes over its pixels, with the cache lock held by the caller. If
// another thread filled the key first, the new buffer is freed and the existing frame returned, so
// it must come from malloc.
std::shared_ptr<KYPixelData> SourceManager::storeFrame(SourceData& record, int64_t key,
                                                       const DecodedFrame& decoded) {
    auto found = record.mFrames.find(key);
    if (found == record.mFrames.end()) {
        found = record.mFrames.emplace(key, std::make_shared<KYPixelData>()).first;
    }
    KYPixelData& frame = *found->second;
    if (frame.isValid()) {
        std::free(decoded.pixels);
    } else {
        setPixelData(frame, decoded.pixels, decoded.width, decoded.height, decoded.pixelFormat, decoded.time,
                     decoded.rowsBottomUp, decoded.colour);
        record.mFrameBytes = frame.byteSize();
    }
    return found->second;
}

// The same rules for loaded images, which carry no colour information.
std::shared_ptr<KYPixelData> SourceManager::storeFrame(SourceData& record, int64_t key, uint8_t* pixels,
                                                       int32_t width, int32_t height, int32_t pixelFormat,
                                                       const TimeUnit& time, bool rowsBottomUp) {
    auto found = record.mFrames.find(key);
    if (found == record.mFrames.end()) {
        found = record.mFrames.emplace(key, std::make_shared<KYPixelData>()).first;
    }
    KYPixelData& frame = *found->second;
    if (frame.isValid()) {
        std::free(pixels);
    } else {
        setPixelData(frame, pixels, width, height, pixelFormat, time, rowsBottomUp);
        record.mFrameBytes = frame.byteSize();
    }
    return found->second;
}

void SourceManager::setPixelData(KYPixelData& frame, uint8_t* pixels, int32_t width, int32_t height,
                                 int32_t pixelFormat, const TimeUnit& time, bool rowsBottomUp,
                                 const YuvColorSpace& colour) {
    // Only a successful fill is counted. unloadSource and dropAllFrames subtract the same
    // byteSize, which keeps the usage in step with the stored frames.
    if (frame.fill(pixels, width, height, pixelFormat, time, rowsBottomUp, colour))
        addUsage(frame.byteSize());
}

void SourceManager::setPlanesWanted(const std::string& key, bool wanted) {
    // The key and record maps change on the drawing thread only, as for
    // frameAt; the flag itself is read by the pool.
    auto path = mKeyPaths.find(key);
    if (path == mKeyPaths.end()) return;
    auto found = mRecords.find(path->second);
    if (found != mRecords.end()) found->second->mPlanesWanted = wanted;
}

// The flag belongs to the shared record, so the latest call decides for all sources of that media.
// Frames already cached keep their row order.
void SourceManager::setRowsBottomUpWanted(const std::string& key, bool wanted) {
    auto path = mKeyPaths.find(key);
    if (path == mKeyPaths.end()) return;
    auto found = mRecords.find(path->second);
    if (found != mRecords.end()) found->second->mRowsBottomUpWanted = wanted;
}

void SourceManager::addUsage(int64_t delta) {
    mUsage.fetch_add(delta);
}

// ---------------------------------------------------------------------------
// Removal and unloading

void SourceManager::unloadSource(SourceData& record) {
    // Runs with the cache lock held. The bytes leave the usage here, although a frame someone
    // still holds lives on until released.
    for (auto& entry : record.mFrames) addUsage(-entry.second->byteSize());
    record.mFrames.clear();
    // A running task sees the cleared mark before its next seek. The cache
    // lock is held here, so the unload never waits for a pool decode (the
    // thread that renders would wait behind it): a busy decoder is left to
    // the task that uses it.
    record.mLoading.store(false);
    // Keys left waiting would otherwise be decoded next by a running task.
    record.mWaitingKeys.clear();
    record.mKeysWaiting = false;
    // Marked before the lock is tried: marking after a failed try could come too late, when the
    // task has already let go of the lock without seeing it. If the lock is free, the mark is
    // taken back and the decoder deleted here.
    record.mPoolProviderStale.store(true);
    if (record.mPoolLock.tryWait()) {
        record.mPoolProviderStale.store(false);
        record.mPoolProvider.reset();
        record.mPoolLock.signal(1);
    }
    SemaphoreLock sync(record.mSyncLock);
    record.mSyncProvider.reset();
}

void SourceManager::removeSource(const std::string& key) {
    auto path = mKeyPaths.find(key);
    if (path == mKeyPaths.end()) return;
    auto found = mRecords.find(path->second);
    if (found != mRecords.end()) {
        SourceData& record = *found->second;
        // The list lock is taken before the cache lock; code that needs both has to keep this
        // order to avoid a deadlock. The record itself stays in mRecords for a later source of the
        // same media.
        SemaphoreLock list(mListLock);
        SemaphoreLock cache(mCacheLock);
        record.mUsers.erase(key);
        dropDelegate(record, key);
        if (record.mUsers.empty()) unloadSource(record);
    }
    mKeyPaths.erase(path);
}

void SourceManager::stop() {
    // Set first, then the queued tasks are dropped, so stopping the pool does not have to work
    // through them.
    mStopped.store(true);
    mPool.clearTasks();
    mPool.stop();
}

// Empties the cache but, unlike stop(), leaves mStopped alone. Buckets go before the records they
// point to, and the usage can simply be zeroed because all frames went with the records.
void SourceManager::reset() {
    mPool.clearTasks();
    mPool.stop();
    {
        SemaphoreLock list(mListLock);
        mBuckets.clear();
    }
    {
        SemaphoreLock cache(mCacheLock);
        mRecords.clear();
        mKeyPaths.clear();
    }
    mCurrentFrame.store(0);
    mUsage.store(0);
}

// Drops the frames alone: records, users and decoders stay, so the next fetch decodes again
// without a new inspection.
void SourceManager::dropAllFrames() {
    mPool.clearTasks();
    SemaphoreLock cache(mCacheLock);
    for (auto& entry : mRecords) {
        for (auto& frame : entry.second->mFrames) addUsage(-frame.second->byteSize());
        entry.second->mFrames.clear();
    }
}

// ---------------------------------------------------------------------------
// Inspection

const SourceData* SourceManager::findRecord(const std::string& name) const {
    // Takes no lock and gives null for an unknown name.
    auto found = mRecords.find(name);
    return found == mRecords.end() ? nullptr : found->second.get();
}

const SourceData* SourceManager::recordOfKey(const std::string& key) const {
    auto path = mKeyPaths.find(key);
    return path == mKeyPaths.end() ? nullptr : findRecord(path->second);
}

std::vector<std::pair<int64_t, std::vector<std::string>>> SourceManager::bucketNames() {
    std::vector<std::pair<int64_t, std::vector<std::string>>> names;
    SemaphoreLock list(mListLock);
    for (const auto& bucket : mBuckets) {
        std::vector<std::string> records;
        for (const SourceData* record : bucket.second) {
            // Buckets hold only pointers, so each name is found by searching all records for the
            // same address.
            for (const auto& entry : mRecords) {
                if (entry.second.get() == record) records.push_back(entry.first);
            }
        }
        names.emplace_back(bucket.first, std::move(records));
    }
    return names;
}

// Checks once per millisecond. The count is tested before the clock, so a zero timeout still
// returns true when nothing is pending.
bool SourceManager::waitUntilIdle(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (mPendingTasks->load() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace KYVideoEngine::Core
