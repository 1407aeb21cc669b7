/*
 * Passes frames from the drawing thread to an encoding thread through a queue, and buffers back
 * through a free list, both guarded by mMutex. submit() and submitDecoded() fill the queue; work()
 * empties it in order and calls encode() with the mutex released. mQueued wakes the encoding
 * thread, mReleased a drawing thread waiting for room. The first failed write sets mFailed for
 * good, after which frames are only released. finish() must come before the audio frame is freed
 * or the writer is used elsewhere.
 */
#include "Render/Edit/export/KYExportEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

extern "C" {
#include <libavutil/frame.h>
}

#include "Render/Media/FFMediaWriter.h"
#include "Render/Media/KYPixelData.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using KYVideoEngine::Core::Color;
using KYVideoEngine::Core::FFMediaWriter;
using KYVideoEngine::Core::logError;

namespace {

// Pixels looked at together: most pictures are opaque throughout, and a
// run of them is passed over in a few word tests.
constexpr size_t kRunPixels = 64;
// Read as a little-endian word, two RGBA pixels have their alphas in the top byte of each 32-bit
// half.
constexpr uint64_t kTwoAlphas = 0xFF000000FF000000ull;

// Whether the run's pixels (a whole run: kRunPixels) are all opaque.
bool opaqueRun(const uint8_t* rgba) {
    // One alpha below 255 clears a bit here that no later pixel can set again, so a single
    // comparison at the end settles the run.
    uint64_t all = kTwoAlphas;
    for (size_t i = 0; i < kRunPixels * 4; i += 8) {
        uint64_t two = 0;
        // Copied rather than read through a cast pointer, which would need 8-byte alignment.
        std::memcpy(&two, rgba + i, sizeof two);
        all &= two;
    }
    return (all & kTwoAlphas) == kTwoAlphas;
}

// Straight-alpha RGBA over the background colour, as the root's output pass
// lays a picture: an opaque pixel stays as it is.
void layOverBackground(uint8_t* rgba, size_t pixels, const Color& background) {
    const float bgA = background.a();
    const float bg[3] = {background.r(), background.g(), background.b()};
    const auto byte = [](float value) {
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    const auto layPixel = [&](uint8_t* pixel) {
        if (pixel[3] == 255) return;
        const float a = static_cast<float>(pixel[3]) / 255.0f;
        // White at alpha 128 over opaque black: a is 0.502, covered is 1 and own is 0.502, so the
        // pixel becomes grey 128 with alpha 255.
        const float covered = a + bgA * (1.0f - a);
        // Both picture and background are fully transparent here; going on would divide by zero.
        if (covered <= 0.0f) {
            std::memset(pixel, 0, 4);
            return;
        }
        const float own = a / covered;
        for (int c = 0; c < 3; ++c) {
            pixel[c] = byte((1.0f - own) * bg[c] + own * (static_cast<float>(pixel[c]) / 255.0f));
        }
        pixel[3] = byte(covered);
    };
    size_t i = 0;
    for (; i + kRunPixels <= pixels; i += kRunPixels) {
        uint8_t* run = rgba + i * 4;
        if (opaqueRun(run)) continue;
        for (size_t k = 0; k < kRunPixels; ++k) layPixel(run + k * 4);
    }
    // The last pixels, fewer than a run, are tested one by one, as opaqueRun() would read past
    // their end.
    for (; i < pixels; ++i) layPixel(rgba + i * 4);
}

void freePlanes(KYExportAudioBlock& block) {
    for (float* plane : block.planes) std::free(plane);
    block.planes.clear();
}

}  // namespace

// A failed allocation ends the loop but keeps the buffers already made, so the encoder may work
// with fewer than slots. The thread starts last, when the pool it shares is filled.
KYExportEncoder::KYExportEncoder(FFMediaWriter& writer, AVFrame* audioFrame, size_t frameBytes, int slots)
    : mWriter(writer), mAudioFrame(audioFrame), mFrameBytes(frameBytes) {
    for (int i = 0; i < slots; ++i) {
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[frameBytes > 0 ? frameBytes : 1]);
        if (!buffer) break;
        mFree.push_back(buffer.get());
        mBuffers.push_back(std::move(buffer));
    }
    if (isValid()) mThread = std::thread(&KYExportEncoder::work, this);
}

KYExportEncoder::~KYExportEncoder() {
    finish();
}

// Call only while isValid() holds: with an empty pool nothing would end the wait. The time
// measured includes taking the lock.
uint8_t* KYExportEncoder::buffer() {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mMutex);
    mReleased.wait(lock, [this] { return !mFree.empty(); });
    uint8_t* free = mFree.back();
    mFree.pop_back();
    lock.unlock();
    mSlotWait += std::chrono::steady_clock::now() - start;
    return free;
}

// Also runs as the deleter of a picture the writer held, so it may be called from whichever thread
// lets go of it last, and that thread must not hold mMutex.
void KYExportEncoder::giveBack(uint8_t* pixels) {
    if (!pixels) return;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFree.push_back(pixels);
    }
    // Two different conditions wait on mReleased, in buffer() and submitDecoded(); waking all lets
    // each check its own.
    mReleased.notify_all();
}

void KYExportEncoder::submit(uint8_t* pixels, const KYExportPictureForm& form, int32_t index,
                             std::vector<KYExportAudioBlock> audio) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // No wait is needed here: each entry holds a pool buffer, so buffer() already limits how
        // many there are.
        mQueue.push_back(Frame{pixels, form, index, std::move(audio), nullptr});
    }
    mQueued.notify_one();
}

void KYExportEncoder::submitDecoded(std::shared_ptr<const KYVideoEngine::Core::KYPixelData> decoded,
                                    int32_t index, std::vector<KYExportAudioBlock> audio) {
    {
        const auto start = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(mMutex);
        // With three buffers, a fourth decoded frame waits until one of the three leaves the
        // queue. Closing also ends the wait.
        mReleased.wait(lock, [this] { return mDecodedQueued < mBuffers.size() || mClosing; });
        mSlotWait += std::chrono::steady_clock::now() - start;
        ++mDecodedQueued;
        Frame frame;
        frame.form.yuv = true;
        frame.index = index;
        frame.audio = std::move(audio);
        frame.decoded = std::move(decoded);
        mQueue.push_back(std::move(frame));
    }
    mQueued.notify_one();
}

void KYExportEncoder::finish() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the mutex, so that the thread cannot miss it between testing its condition and
        // going to sleep.
        mClosing = true;
    }
    mQueued.notify_one();
    if (mThread.joinable()) mThread.join();
}

bool KYExportEncoder::failed() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mFailed;
}

std::chrono::nanoseconds KYExportEncoder::encodeTime() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEncodeTime;
}

void KYExportEncoder::work() {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mQueued.wait(lock, [this] { return mClosing || !mQueue.empty(); });
        // Reached with an empty queue only when closing, so frames queued before finish() are
        // still handled.
        if (mQueue.empty()) return;
        Frame frame = std::move(mQueue.front());
        mQueue.pop_front();
        // Counted down on leaving the queue, not after encoding, so one decoded frame beyond the
        // limit may be held meanwhile.
        if (frame.decoded) --mDecodedQueued;
        const bool skip = mFailed;
        // Encoding must run unlocked: the writer may let go of an earlier picture during it, and
        // giveBack() then takes this mutex.
        lock.unlock();

        const auto start = std::chrono::steady_clock::now();
        bool written = true;
        if (skip) {
            for (KYExportAudioBlock& block : frame.audio) freePlanes(block);
        } else {
            written = encode(frame);
        }
        // The decoded frame goes back to the cache's keeping.
        frame.decoded.reset();
        const auto spent = std::chrono::steady_clock::now() - start;

        lock.lock();
        mEncodeTime += spent;
        if (!written) mFailed = true;
        // Null for a decoded frame and for a Y'CbCr picture handed to the writer, whose buffer
        // comes back through giveBack(). After a failed sound block the pointer is still set and
        // the buffer returns here.
        if (frame.pixels) mFree.push_back(frame.pixels);
        mReleased.notify_all();
    }
}

bool KYExportEncoder::encode(Frame& frame) {
    bool written = true;
    // After a failed block the remaining ones are not written, but their arrays are still freed.
    for (KYExportAudioBlock& block : frame.audio) {
        if (written) written = encodeAudio(block);
        freePlanes(block);
    }
    if (!written) return false;
    if (frame.decoded) {
        const KYVideoEngine::Core::KYPixelData& decoded = *frame.decoded;
        const KYVideoEngine::Core::Yuv420Layout layout{decoded.width(), decoded.height()};
        mEncodingDecoded = true;
        const int result =
            mWriter.writeYuvPlanes(decoded.pixels(), layout, frame.decoded, frame.index, nullptr);
        mEncodingDecoded = false;
        if (result < 0) {
            logError("KYVideoExporter: writing video frame %d failed (%d)", frame.index, result);
            return false;
        }
        return true;
    }
    const KYExportPictureForm& form = frame.form;
    if (!form.yuv && form.overBackground) layOverBackground(frame.pixels, mFrameBytes / 4, form.background);
    int result = 0;
    if (form.yuv) {
        // The read-back buffer itself goes to the encoder, which refers to
        // its samples without a copy; the buffer comes back to the pool when
        // the encoder lets go of the picture.
        uint8_t* pixels = frame.pixels;
        // Cleared before the hand-over, or work() would put the buffer in the pool while the
        // encoder still reads it, and the deleter would add it a second time. The deleter uses
        // this object, so the writer must let go of its pictures before the encoder is destroyed.
        frame.pixels = nullptr;
        std::shared_ptr<void> owner(pixels, [this](void* bytes) { giveBack(static_cast<uint8_t*>(bytes)); });
        result = mWriter.writeYuvPlanes(pixels, mWriter.yuvLayout(), std::move(owner), frame.index, nullptr);
    } else {
        result = mWriter.writeVideoFrame(frame.pixels, mFrameBytes, frame.index, 0, nullptr, form.bottomUp);
    }
    if (result < 0) {
        logError("KYVideoExporter: writing video frame %d failed (%d)", frame.index, result);
        return false;
    }
    return true;
}

bool KYExportEncoder::encodeAudio(KYExportAudioBlock& block) {
    // A block with more arrays than the frame has channels would write past the planes set up for
    // it.
    if (!mAudioFrame || block.planes.size() != static_cast<size_t>(mAudioFrame->ch_layout.nb_channels)) {
        logError("KYVideoExporter: a sound block does not fit the audio stream");
        return false;
    }
    for (size_t c = 0; c < block.planes.size(); ++c) {
        mAudioFrame->data[c] = reinterpret_cast<uint8_t*>(block.planes[c]);
        mAudioFrame->extended_data[c] = mAudioFrame->data[c];
    }
    mAudioFrame->pts = block.position;
    // The last block may be shorter, say 448 samples in a frame set up for 1024; the frame is
    // reused, so its full count is put back after the write.
    const int wholeBlock = mAudioFrame->nb_samples;
    mAudioFrame->nb_samples = block.samples;
    // The encoder copies frames that hold no buffer of their own, so the
    // arrays may be freed as soon as it returns.
    const int result = mWriter.writeAudioFrame(mAudioFrame, 0, nullptr);
    mAudioFrame->nb_samples = wholeBlock;
    // encode() frees the arrays next, and the shared frame must not keep pointing at them.
    for (size_t c = 0; c < block.planes.size(); ++c) mAudioFrame->data[c] = nullptr;
    if (result < 0) {
        logError("KYVideoExporter: writing audio at sample %lld failed (%d)",
                 static_cast<long long>(block.position), result);
        return false;
    }
    return true;
}

}  // namespace KYEdit
