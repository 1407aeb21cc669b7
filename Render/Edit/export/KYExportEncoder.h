#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Render/Core/Color.h"

struct AVFrame;

namespace KYVideoEngine::Core {
class FFMediaWriter;
class KYPixelData;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// One block of the project's sound: one malloc'd array of samples per
// channel (planar float), the position of its first sample and how many
// samples it holds (a whole block, or fewer in the last one).
struct KYExportAudioBlock {
    std::vector<float*> planes;
    int64_t position = 0;
    int samples = 0;
};

// How a picture handed to the encoder is laid out: packed Y'CbCr 4:2:0 in
// the writer's layout (the top row first), or RGBA rows the writer converts,
// which may run from the bottom of the picture up and may hold straight
// alpha still to be laid over the background colour.
struct KYExportPictureForm {
    bool yuv = true;
    bool bottomUp = false;
    bool overBackground = false;
    KYVideoEngine::Core::Color background;
};

// Encodes an export's frames on a thread of its own while the drawing
// thread draws the next ones. Each handed-in frame is encoded whole and in
// hand-in order: first its sound blocks, then its picture, exactly as a run
// without the thread would write them. The read-back buffers come from a
// small pool: when every buffer is queued or being encoded, buffer() waits
// for one, so memory stays at slots pictures whatever the encoder's speed.
//
// The writer must be open; while the encoder lives, only its thread uses the
// writer and the audio frame. finish() (or the destructor) encodes what is
// queued and joins the thread, after which the writer is the caller's again.
class KYExportEncoder {
public:
    // audioFrame (may be null when there is no sound) is a planar frame of
    // the writer's audio stream whose planes each block's arrays fill in turn.
    KYExportEncoder(KYVideoEngine::Core::FFMediaWriter& writer, AVFrame* audioFrame, size_t frameBytes,
                    int slots);
    ~KYExportEncoder();
    KYExportEncoder(const KYExportEncoder&) = delete;
    KYExportEncoder& operator=(const KYExportEncoder&) = delete;

    // Whether at least one read-back buffer could be allocated.
    bool isValid() const { return !mBuffers.empty(); }
    size_t frameBytes() const { return mFrameBytes; }
    // A free buffer of frameBytes, waiting while none is free.
    uint8_t* buffer();
    // A buffer from buffer() that holds no picture after all.
    void giveBack(uint8_t* pixels);
    // Queues a buffer from buffer() as the picture with the presentation
    // index, in the form given, after the sound blocks (whose arrays the
    // encoder frees).
    void submit(uint8_t* pixels, const KYExportPictureForm& form, int32_t index,
                std::vector<KYExportAudioBlock> audio);
    // Queues a decoded frame (packed Y'CbCr 4:2:0 in the writer's layout
    // and colour rules) whose planes go to the writer as they are, after the
    // sound blocks; the frame is held until the encoder has its samples.
    // Waits while as many frames as there are buffers are queued, so that
    // the decoded frames held stay few whatever the encoder's speed.
    void submitDecoded(std::shared_ptr<const KYVideoEngine::Core::KYPixelData> decoded, int32_t index,
                       std::vector<KYExportAudioBlock> audio);
    // Encodes everything queued, then ends the thread. Idempotent.
    void finish();

    // On the encoding thread, while a picture is written: whether it is a
    // decoded frame's planes as they are.
    bool encodingDecoded() const { return mEncodingDecoded; }
    // Whether a write failed; later frames are then dropped unencoded.
    bool failed() const;
    // Time the thread spent encoding, and the drawing thread waiting in buffer().
    std::chrono::nanoseconds encodeTime() const;
    std::chrono::nanoseconds slotWaitTime() const { return mSlotWait; }

private:
    struct Frame {
        uint8_t* pixels = nullptr;
        KYExportPictureForm form;
        int32_t index = 0;
        std::vector<KYExportAudioBlock> audio;
        std::shared_ptr<const KYVideoEngine::Core::KYPixelData> decoded;
    };

    void work();
    // Encodes one frame (or only frees its sound after a failure); false
    // when a write failed.
    bool encode(Frame& frame);
    bool encodeAudio(KYExportAudioBlock& block);

    KYVideoEngine::Core::FFMediaWriter& mWriter;
    AVFrame* mAudioFrame;
    size_t mFrameBytes;
    std::vector<std::unique_ptr<uint8_t[]>> mBuffers;

    mutable std::mutex mMutex;
    std::condition_variable mQueued;
    std::condition_variable mReleased;
    std::deque<Frame> mQueue;
    // Decoded frames in the queue.
    size_t mDecodedQueued = 0;
    std::vector<uint8_t*> mFree;
    bool mClosing = false;
    bool mFailed = false;
    std::chrono::nanoseconds mEncodeTime{0};
    // Only the drawing thread touches it.
    std::chrono::nanoseconds mSlotWait{0};
    // Only the encoding thread touches it.
    bool mEncodingDecoded = false;
    std::thread mThread;
};

}  // namespace KYEdit
