#include "Render/Edit/export/KYVideoExporter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/error.h>
}

#include "Render/Edit/export/KYExportAudio.h"
#include "Render/Edit/export/KYExportEncoder.h"
#include "Render/Edit/export/KYExportFrameOutput.h"
#include "Render/Edit/export/KYExportSources.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/GL/GLVersion.h"
#include "Render/Media/FFErrorText.h"
#include "Render/Media/FFMediaWriter.h"
#include "Render/Media/SourceManager.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;
using Clock = std::chrono::steady_clock;

namespace {

// The last frame is the one whose successor time reaches the duration.
constexpr double kEndTolerance = 1e-6;

double secondsOf(std::chrono::nanoseconds span) {
    return std::chrono::duration<double>(span).count();
}

int32_t presentationIndex(int64_t frame) {
    return static_cast<int32_t>(std::clamp<int64_t>(frame, 0, std::numeric_limits<int32_t>::max()));
}

std::chrono::nanoseconds decodeWaitSoFar(KYEditManagerInternal* owner) {
    ZuEditRender* root = owner->renderManager();
    SourceManager* cache = root ? root->sourceManager() : nullptr;
    return cache ? cache->missWaitTime() : std::chrono::nanoseconds(0);
}

std::chrono::nanoseconds decodeTimeSoFar(KYEditManagerInternal* owner) {
    ZuEditRender* root = owner->renderManager();
    SourceManager* cache = root ? root->sourceManager() : nullptr;
    return cache ? cache->decodeTime() : std::chrono::nanoseconds(0);
}

// Frames are drawn as fast as they come: the cache decodes the whole play
// window ahead for as long as the run lasts, so its decoder never idles;
// of large frames (an HD picture in RGBA), as many as 64 MiB hold.
constexpr int kExportDecodeAhead = 16;
constexpr int64_t kExportDecodeAheadBytes = 64 << 20;

class DecodeAheadGuard {
public:
    explicit DecodeAheadGuard(SourceManager* cache) : mCache(cache) {
        if (!mCache) return;
        mDefault = mCache->decodeAhead();
        mDefaultBytes = mCache->decodeAheadBytes();
        mCache->setDecodeAhead(kExportDecodeAhead, kExportDecodeAheadBytes);
    }
    ~DecodeAheadGuard() {
        if (mCache) mCache->setDecodeAhead(mDefault, mDefaultBytes);
    }
    DecodeAheadGuard(const DecodeAheadGuard&) = delete;
    DecodeAheadGuard& operator=(const DecodeAheadGuard&) = delete;

private:
    SourceManager* mCache;
    int mDefault = 0;
    int64_t mDefaultBytes = 0;
};

// Hands the root's frames to the export's output for as long as it lives.
class FrameOutputGuard {
public:
    FrameOutputGuard(ZuEditRender* root, FrameOutput* output) : mRoot(root) {
        if (mRoot) mRoot->setFrameOutput(output);
    }
    ~FrameOutputGuard() {
        if (mRoot) mRoot->setFrameOutput(nullptr);
    }
    FrameOutputGuard(const FrameOutputGuard&) = delete;
    FrameOutputGuard& operator=(const FrameOutputGuard&) = delete;

private:
    ZuEditRender* mRoot;
};

// The kind of a failed file operation by its errno: a full disk, a file
// that cannot be made where it was asked for, or another write failure.
KYZUExportError fileErrorKind(int code) {
    switch (AVUNERROR(code)) {
        case ENOSPC:
        case EDQUOT:
            return KYZUExportErrorDiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOENT:
        case ENOTDIR:
        case EISDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return KYZUExportErrorFolderNotWritable;
        default:
            return KYZUExportErrorWriteFailed;
    }
}

void freeBlocks(std::vector<KYExportAudioBlock>& blocks) {
    for (KYExportAudioBlock& block : blocks) {
        for (float* plane : block.planes) std::free(plane);
    }
    blocks.clear();
}

}  // namespace

struct KYVideoExporter::Read {
    int32_t index = 0;
    std::vector<KYExportAudioBlock> blocks;
};

bool KYVideoExporter::handOver(KYExportFrameOutput& output, std::deque<Read>& reads,
                               KYExportEncoder& encoder) {
    Read read = std::move(reads.front());
    reads.pop_front();
    KYExportFrameOutput::Picture picture;
    if (output.takeOldest(picture)) {
        if (picture.decoded) {
            ++mTimes.directFrames;
            encoder.submitDecoded(std::move(picture.decoded), read.index, std::move(read.blocks));
        } else {
            encoder.submit(picture.bytes, picture.form, read.index, std::move(read.blocks));
        }
        return true;
    }
    // A picture that never came back takes its sound with it.
    freeBlocks(read.blocks);
    return false;
}

bool KYVideoExporter::convertsOnGpu() const {
    // A software rasteriser shades every pixel on the CPU, on the drawing
    // thread's path: swscale's sliced conversion on the encoding thread
    // costs it less than a conversion pass.
    return mConversion == Conversion::Gpu || (mConversion == Conversion::Auto && !isSoftwareRenderer());
}

KYVideoExporter::KYVideoExporter(KYEditManagerInternal* owner, std::string path)
    : mOwner(owner), mPath(std::move(path)) {}

KYVideoExporter::~KYVideoExporter() = default;

bool KYVideoExporter::call(float percent, KYZUExportVideoState state) const {
    return mCallback && mCallback(percent, state);
}

bool KYVideoExporter::fail(KYZUExportError error, std::string detail) {
    mFailure = Failure{error, std::move(detail)};
    return false;
}

bool KYVideoExporter::failFile(int code) {
    return fail(fileErrorKind(code), mPath + ": " + ffErrorText(code));
}

bool KYVideoExporter::failWrite(bool readFailed) {
    const int written = mWriter ? mWriter->writeError() : 0;
    if (written < 0) return failFile(written);
    return fail(KYZUExportErrorEncodingFailed,
                mPath + (readFailed ? ": reading a frame back failed" : ": encoding failed"));
}

bool KYVideoExporter::run() {
    const bool written = writeMovie();
    // What did not become a whole movie goes: the target is as it was.
    if (!written && mWriter) mWriter->discard();
    return written;
}

bool KYVideoExporter::writeMovie() {
    mFailure = Failure{};
    const Clock::time_point start = Clock::now();
    const KYZUOptions options = mOwner->options();
    const double duration = mOwner->duration();
    const int fps = options.fps();
    const double step = 1.0 / static_cast<double>(fps);

    if (mPath.empty()) {
        logError("Invalid output file path");
        return fail(KYZUExportErrorInvalidPath, "an empty path");
    }
    if (call(0.0f, KYZUExportVideoStateStart)) return fail(KYZUExportErrorCancelled, {});
    const KYExportSources::Unreadable source = KYExportSources::firstUnreadable(*mOwner);
    if (!source.empty() && source.missing) {
        logError("KYVideoExporter: the project's file %s is gone: %s", source.file.c_str(), mPath.c_str());
        return fail(KYZUExportErrorSourceMissing, source.file);
    }
    if (!source.empty()) {
        logError("KYVideoExporter: the project's file %s cannot be read (%s): %s", source.file.c_str(),
                 source.reason.c_str(), mPath.c_str());
        return fail(KYZUExportErrorSourceUnreadable, source.file + ": " + source.reason);
    }

    const int width = options.width(false);
    const int height = options.height(false);
    std::unique_ptr<KYExportAudio> audio;
    // A writer that cannot be set up gets no frame: everything made so far
    // goes, the mix stops reading, and no finish is reported.
    const auto setupFailed = [&](const char* what, KYZUExportError error, const std::string& detail) {
        logError("KYVideoExporter: %s: %s", what, mPath.c_str());
        audio.reset();
        mWriter.reset();
        return fail(error, detail);
    };
    const auto encodingFailed = [&](const char* what) {
        return setupFailed(what, KYZUExportErrorEncodingFailed, mPath + ": " + what);
    };

    mWriter = std::make_unique<FFMediaWriter>(mPath);
    mWriter->setBitRateFactor(mBitsPerPixel);
    if (!mWriter->hasContainer()) {
        return setupFailed("no container for the file name", KYZUExportErrorInvalidPath,
                           mPath + ": no movie format has this name's suffix");
    }
    if (!mWriter->addVideoStream(width, height, static_cast<float>(fps), nullptr)) {
        return encodingFailed("adding the video stream failed");
    }
    KYZUAudioManager* manager = mOwner->audioManager();
    if (KYExportAudio::wanted(manager)) {
        audio = std::make_unique<KYExportAudio>(*manager);
        if (!audio->start(*mWriter, duration)) return encodingFailed("adding the audio stream failed");
    }
    if (!mWriter->open()) {
        const std::string why = "opening the output file failed (" + mWriter->openError() + ")";
        const int code = mWriter->openErrorCode();
        return setupFailed(why.c_str(), fileErrorKind(code), mPath + ": " + mWriter->openError());
    }

    const Yuv420Layout layout = mWriter->yuvLayout();
    KYExportEncoder encoder(*mWriter, audio ? audio->frame() : nullptr,
                            KYExportFrameOutput::pictureBytes(layout), kBufferSlots);
    if (!encoder.isValid()) return encodingFailed("no memory for the read-back buffer");
    if (mObserver) {
        // Called on the encoding thread, which alone reads the encoder's mark.
        mWriter->setPictureObserver(
            [this, &encoder](const AVFrame& picture) { mObserver(picture, encoder.encodingDecoded()); });
    }
    // The frames come back in the movie's Y'CbCr where they can, in its
    // colour rules, each into a buffer of the encoder's.
    KYExportFrameOutput output(
        layout, mWriter->videoColorSpace(), convertsOnGpu(),
        {[&encoder] { return encoder.buffer(); }, [&encoder](uint8_t* pixels) { encoder.giveBack(pixels); }},
        mDirectRoad);
    if (!output.isValid()) return encodingFailed("no GL context to read the frames back");
    const FrameOutputGuard outputGuard(mOwner->renderManager(), &output);
    ZuEditRender* root = mOwner->renderManager();
    const DecodeAheadGuard decodeAhead(root ? root->sourceManager() : nullptr);
    std::deque<Read> reads;
    bool readFailed = false;

    const std::chrono::nanoseconds decodeWaitBefore = decodeWaitSoFar(mOwner);
    const std::chrono::nanoseconds decodeBefore = decodeTimeSoFar(mOwner);
    bool cancelled = false;
    double t = 0.0;
    while (!mStop) {
        const Clock::time_point takeStart = Clock::now();
        // The oldest frame goes to the encoder first when the ring is full,
        // so that the frame about to be drawn finds a buffer to be read into.
        if (output.isFull()) readFailed = !handOver(output, reads, encoder) || readFailed;
        output.reserve();
        const Clock::time_point frameStart = Clock::now();
        mTimes.readBack += frameStart - takeStart;
        output.beginFrame();
        mOwner->setCurrentTime(t);
        mOwner->draw();
        mTimes.render += Clock::now() - frameStart;

        t += step;
        const int64_t frame = mOwner->currentFrame();
        const bool last = std::fabs(t - duration) < kEndTolerance || t > duration;
        std::vector<KYExportAudioBlock> blocks;
        if (audio) blocks = audio->blocksUntil(t, last);

        const Clock::time_point readStart = Clock::now();
        // The frame stays in flight while the next ones are drawn; pictures
        // already back in memory go to the encoder at once.
        output.endFrame();
        reads.push_back(Read{presentationIndex(frame), std::move(blocks)});
        while (output.oldestIsRead()) readFailed = !handOver(output, reads, encoder) || readFailed;
        mTimes.readBack += Clock::now() - readStart;
        ++mTimes.frames;

        if (last) mStop = true;
        const float percent = duration > 0.0 ? static_cast<float>(t / duration * 100.0) : 100.0f;
        if (call(percent, KYZUExportVideoStateProgress) && !last) {
            mStop = true;
            cancelled = true;
        }
        // A failed write or read leaves nothing worth drawing for.
        if (encoder.failed() || readFailed) mStop = true;
    }

    const Clock::time_point drainStart = Clock::now();
    while (!reads.empty()) readFailed = !handOver(output, reads, encoder) || readFailed;
    mTimes.readBack += Clock::now() - drainStart;
    if (readFailed) logError("KYVideoExporter: reading a frame back failed: %s", mPath.c_str());
    encoder.finish();
    mWriter->setPictureObserver(nullptr);
    const bool writeFailed = encoder.failed() || readFailed;
    mTimes.encode = encoder.encodeTime();
    mTimes.slotWait = encoder.slotWaitTime();
    mTimes.decodeWait = decodeWaitSoFar(mOwner) - decodeWaitBefore;
    mTimes.decode = decodeTimeSoFar(mOwner) - decodeBefore;
    mTimes.convert = mWriter->conversionTime();
    mTimes.total = Clock::now() - start;
    logInfo("Render loop finish, renderTime : %0.3f, encodeTime : %0.3f, totalTime : %0.3f",
            secondsOf(mTimes.render), secondsOf(mTimes.encode), secondsOf(mTimes.total));

    if (audio) audio->stop();
    if (cancelled) return fail(KYZUExportErrorCancelled, {});
    // Only a movie written whole is finished and takes the target's name.
    const bool finished = !writeFailed && mWriter->finish() == 0;
    call(100.0f, KYZUExportVideoStateFinish);
    if (finished) return true;
    return failWrite(readFailed);
}

}  // namespace KYEdit
