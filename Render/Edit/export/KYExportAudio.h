#pragma once

#include <cstdint>
#include <vector>

#include "Render/Edit/export/KYExportEncoder.h"
#include "Render/Media/FFDeleter.h"

namespace KYVideoEngine::Core {
class FFMediaWriter;
}

namespace KYEdit {

class KYZUAudioManager;

// The sound side of an export: the project's mix pulled from its audio
// manager in whole blocks of 1024 samples, up to the time of the frame that
// comes next, into an AAC stream of 128000 bit/s at the mix's rate and
// channel count. After the last frame the rest comes as one shorter block,
// so that the sound lasts as long as the pictures.
class KYExportAudio {
public:
    static constexpr int kBlockSamples = 1024;
    static constexpr int64_t kBitRate = 128000;

    // Whether an export writes sound: an audio manager that has tracks.
    static bool wanted(KYZUAudioManager* manager);

    explicit KYExportAudio(KYZUAudioManager& manager);
    // As stop() when start() ran.
    ~KYExportAudio();
    KYExportAudio(const KYExportAudio&) = delete;
    KYExportAudio& operator=(const KYExportAudio&) = delete;

    // Adds the writer's audio stream, sets the mix's length to the project's,
    // prepares it for blocks and seeks it to the project's start (a paused
    // preview leaves it where its last block ended), and makes the planar
    // frame the blocks go through; false (logged) when the stream or the
    // frame cannot be made.
    bool start(KYVideoEngine::Core::FFMediaWriter& writer, double duration);
    // The blocks due before time seconds: while the mix is not finished and
    // at least a whole block lies between the samples written and the time;
    // with last, then the samples left before the time as one block.
    std::vector<KYExportAudioBlock> blocksUntil(double seconds, bool last);
    // The frame the encoder fills with each block's arrays.
    AVFrame* frame() const { return mFrame.get(); }
    // Frees the frame, stops the manager's reading and puts the mix back at
    // the position it had before start(); idempotent.
    void stop();

private:
    // Reads one block of that many samples; false (logged) when the mix
    // could not hand it out.
    bool readBlock(int samples, std::vector<KYExportAudioBlock>& blocks);

    KYZUAudioManager& mManager;
    KYVideoEngine::Core::AVFramePtr mFrame;
    double mSampleRate = 0;
    int mChannels = 0;
    int64_t mWritten = 0;
    double mHostTime = 0;
    bool mReading = false;
};

}  // namespace KYEdit
