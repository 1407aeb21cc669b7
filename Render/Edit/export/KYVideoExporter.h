#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "Render/Edit/KYZUExportError.h"
#include "Render/Edit/KYZUExportVideoState.h"

struct AVFrame;

namespace KYVideoEngine::Core {
class FFMediaWriter;
}

namespace KYEdit {

class KYEditManagerInternal;
class KYExportEncoder;
class KYExportFrameOutput;

// Renders a whole project frame by frame into a movie: H.264 from the drawn
// frames and, when the project has audio tracks, AAC from its audio manager.
// One exporter serves one run, on the caller's thread with its GL context
// current; the host must not edit the project meanwhile.
//
// The frames are drawn at t = 0, step, 2 step, ... (step = 1 / fps, summed)
// until the next time reaches the duration; each is read back and encoded
// with the owner's current frame as its presentation index, after the sound
// blocks due before the next frame's time (whole blocks of 1024 samples from
// the project's start, and after the last frame the rest as one shorter
// block, so the sound lasts as long as the pictures). Encoding runs on a worker
// thread fed through a small pool of read-back buffers, in exactly that
// order, while the next frame is drawn.
//
// The callback sees (0, start) before anything is written (true: no file),
// (t / d * 100, progress) after every frame (true cancels, except on the
// last frame, where it is ignored), and (100, finish) after a run that was
// not cancelled, even when writing or finishing the file failed. The movie
// is written under a temporary name in the target's folder and takes the
// target's name only when whole: after a cancel or any failure the target
// is as it was before the run (absent, or the old file byte for byte), and
// the temporary file is gone. A project one of whose media or audio files
// is gone is not exported. A run that did not write the whole project tells
// why (failure()).
class KYVideoExporter {
public:
    using Callback = std::function<bool(float, KYZUExportVideoState)>;

    // Where the time of a run went, for the log line and for benchmarks.
    struct Times {
        // Drawing the frames (waits for decoded pictures included), and of
        // that the waits for decoded pictures.
        std::chrono::nanoseconds render{0};
        std::chrono::nanoseconds decodeWait{0};
        // Reading the frames back.
        std::chrono::nanoseconds readBack{0};
        // The drawing thread waiting for a free read-back buffer.
        std::chrono::nanoseconds slotWait{0};
        // The worker encoding sound and pictures, and of that the turning of
        // pictures into the movie's Y'CbCr (and copies into the encoder's
        // frame).
        std::chrono::nanoseconds encode{0};
        std::chrono::nanoseconds convert{0};
        // The decoded-frame cache decoding, on all its threads.
        std::chrono::nanoseconds decode{0};
        std::chrono::nanoseconds total{0};
        int64_t frames = 0;
        // Frames whose decoded planes went to the encoder as they were.
        int64_t directFrames = 0;
    };

    // Why a run failed: the kind and the detail, the file it is about and
    // the system's words for the cause.
    struct Failure {
        KYZUExportError error = KYZUExportErrorNone;
        std::string detail;
    };

    static constexpr float kDefaultBitsPerPixel = 0.25f;
    // Pictures in the encoder's hands: one being filled, one queued, one
    // encoding.
    static constexpr int kBufferSlots = 3;

    KYVideoExporter(KYEditManagerInternal* owner, std::string path);
    ~KYVideoExporter();
    KYVideoExporter(const KYVideoExporter&) = delete;
    KYVideoExporter& operator=(const KYVideoExporter&) = delete;

    // Where pictures that are not the decoded frames themselves are turned
    // into the movie's Y'CbCr: on the GPU in the last pass, or by the writer
    // (swscale); Auto picks the GPU unless it is a software rasteriser.
    enum class Conversion { Auto, Gpu, Cpu };

    void setBitsPerPixel(float factor) { mBitsPerPixel = factor; }
    void setConversion(Conversion conversion) { mConversion = conversion; }
    // Whether a frame that is one source's decoded picture as it is goes
    // from the decoded-frame cache to the encoder without being drawn (on by
    // default); off, every frame takes the GL road.
    void setDirectRoad(bool allowed) { mDirectRoad = allowed; }
    // Called with every picture the encoder is given, and whether it is a
    // decoded frame's planes as they are, on the encoding thread.
    void setPictureObserver(std::function<void(const AVFrame&, bool)> observer) {
        mObserver = std::move(observer);
    }
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    // True when the whole project was written and the file finished well,
    // at the target's path; false on an empty path, a writer that cannot be
    // set up, a cancel, a failed write or a failed finish, the target then
    // as it was.
    bool run();
    const Times& times() const { return mTimes; }
    // Nothing after a run that wrote the whole project (and before any).
    const Failure& failure() const { return mFailure; }
    // The run's writer while the exporter lives (null before a run and
    // after a failed set-up).
    const KYVideoEngine::Core::FFMediaWriter* writer() const { return mWriter.get(); }

private:
    // A frame whose picture is being read back, with the sound due before
    // the next one.
    struct Read;

    bool writeMovie();
    bool call(float percent, KYZUExportVideoState state) const;
    // Notes why the run failed; false, for the run to return.
    bool fail(KYZUExportError error, std::string detail);
    // The failure of a file operation by its FFmpeg code.
    bool failFile(int code);
    // The failure of a run whose writing or finishing went wrong.
    bool failWrite(bool readFailed);
    bool convertsOnGpu() const;
    // Hands the oldest read-back picture, with its sound, to the encoder;
    // false when it never came back.
    bool handOver(KYExportFrameOutput& output, std::deque<Read>& reads, KYExportEncoder& encoder);

    KYEditManagerInternal* mOwner;
    bool mStop = false;
    std::string mPath;
    float mBitsPerPixel = kDefaultBitsPerPixel;
    Conversion mConversion = Conversion::Auto;
    bool mDirectRoad = true;
    std::function<void(const AVFrame&, bool)> mObserver;
    std::unique_ptr<KYVideoEngine::Core::FFMediaWriter> mWriter;
    Callback mCallback;
    Times mTimes;
    Failure mFailure;
};

}  // namespace KYEdit
