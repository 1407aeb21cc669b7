/*
 * Turns a time in seconds into a count of samples still owed and pulls that many from the mix.
 * start() must come first: it sets the rate and channel count that blocksUntil() and readBlock()
 * work with. mWritten is the running position, moved on by readBlock() after a good read. The
 * arrays read pass to the caller, who must free them.
 */
#include "Render/Edit/export/KYExportAudio.h"

#include <cstdlib>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Media/FFMediaWriter.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

bool KYExportAudio::wanted(KYZUAudioManager* manager) {
    return manager && !manager->audioTracks().empty();
}

KYExportAudio::KYExportAudio(KYZUAudioManager& manager) : mManager(manager) {}

KYExportAudio::~KYExportAudio() {
    stop();
}

bool KYExportAudio::start(FFMediaWriter& writer, double duration) {
    mSampleRate = mManager.sampleRate();
    mChannels = mManager.channels();
    const int rate = static_cast<int>(mSampleRate);
    // Planar sound takes one data pointer per channel, and a frame has AV_NUM_DATA_POINTERS of
    // them without a separate pointer array.
    if (rate <= 0 || mChannels <= 0 || mChannels > AV_NUM_DATA_POINTERS) {
        logError("KYVideoExporter: the mix (%d Hz, %d channels) cannot be encoded", rate, mChannels);
        return false;
    }
    if (!writer.addAudioStream(kBitRate, rate, mChannels, AVRational{1, rate}, AV_SAMPLE_FMT_FLTP)) {
        logError("KYVideoExporter: adding the audio stream failed");
        return false;
    }
    // Saved before the seek below moves it. mReading is set before the frame is allocated, so that
    // stop() puts the mix back even when that allocation fails.
    mHostTime = mManager.currentTime();
    mManager.setDuration(duration);
    mManager.prepare(kBlockSamples);
    mManager.setCurrentTime(0.0);
    mReading = true;
    mFrame.reset(av_frame_alloc());
    if (!mFrame) {
        logError("KYVideoExporter: no memory for the audio frame");
        return false;
    }
    mFrame->format = AV_SAMPLE_FMT_FLTP;
    mFrame->nb_samples = kBlockSamples;
    mFrame->sample_rate = rate;
    av_channel_layout_default(&mFrame->ch_layout, mChannels);
    mFrame->linesize[0] = kBlockSamples * static_cast<int>(sizeof(float));
    return true;
}

std::vector<KYExportAudioBlock> KYExportAudio::blocksUntil(double seconds, bool last) {
    std::vector<KYExportAudioBlock> blocks;
    // At 48000 Hz, 0.5 s gives a target of 24000: from zero, 23 whole blocks make 23552 samples,
    // and the other 448 wait for a later call or, with last, come as the short block.
    const int64_t target = static_cast<int64_t>(seconds * mSampleRate);
    while (!mManager.isFinished() && target - mWritten >= kBlockSamples) {
        if (!readBlock(kBlockSamples, blocks)) return blocks;
    }
    if (last && !mManager.isFinished() && target > mWritten)
        readBlock(static_cast<int>(target - mWritten), blocks);
    return blocks;
}

bool KYExportAudio::readBlock(int samples, std::vector<KYExportAudioBlock>& blocks) {
    KYExportAudioBlock block;
    block.planes = mManager.readSamples(static_cast<size_t>(samples));
    block.position = mWritten;
    block.samples = samples;
    // mWritten stays put on this path, so positions keep no gap.
    if (block.planes.size() != static_cast<size_t>(mChannels)) {
        // The mix could not hand out a block (no memory): it is asked again
        // at the next frame.
        for (float* plane : block.planes) std::free(plane);
        logError("KYVideoExporter: reading %d samples of the mix failed", samples);
        return false;
    }
    blocks.push_back(std::move(block));
    mWritten += samples;
    return true;
}

void KYExportAudio::stop() {
    mFrame.reset();
    if (!mReading) return;
    mReading = false;
    mManager.stopReading();
    mManager.setCurrentTime(mHostTime);
}

}  // namespace KYEdit
