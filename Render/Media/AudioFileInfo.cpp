/*
 * Copies an audio file's properties out of a temporary FFAudioReader, which is gone again when the
 * constructor returns.
 */
#include "Render/Media/AudioFileInfo.h"

#include "Render/Media/FFAudioReader.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

AudioFileInfo::AudioFileInfo(const std::string& path) {
    FFAudioReader reader(path);
    if (!reader.isValid()) {
        logWarn("invalid music file %s", path.c_str());
        // The numbers stay 0 and the path stays empty, so callers must check valid() first.
        return;
    }
    mDurationMs = reader.durationMs();
    mPath = reader.path();
    mBitRate = reader.bitRate();
    mSampleRate = reader.sampleRate();
    mBytesPerSample = reader.bytesPerSample();
    mFrameSize = reader.frameSize();
    mChannels = reader.channels();
    mValid = true;
}

}  // namespace KYVideoEngine::Core
