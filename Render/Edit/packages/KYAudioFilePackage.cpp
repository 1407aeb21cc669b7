/*
 * Fills an audio record by opening the file once in the constructor; the reader is dropped
 * afterwards and only the numbers stay. The file type is set only after the reader has proved
 * usable, and isValid relies on that.
 */
#include "Render/Edit/packages/KYAudioFilePackage.h"

#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Core/FileUtils.h"
#include "Render/Media/FFErrorText.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using KYVideoEngine::Audio::AudioFFmpegReader;

KYAudioFilePackage::KYAudioFilePackage(const std::string& path) : KYPackage(KYZUResourceTypeAudioFile) {
    if (!KYVideoEngine::Core::isRegularFile(path)) {
        KYVideoEngine::Core::logWarn("Audio file '%s' cannot be read: %s", path.c_str(),
                                     KYVideoEngine::Core::fileReadProblem(path).c_str());
        return;
    }
    KYZUResourceData& record = data();
    // Set before the reader is tried, so a file that it refuses still carries its name.
    record.mDescription = KYVideoEngine::Core::fileBaseName(path, true);
    const AudioFFmpegReader reader(path.c_str());
    // Written as a negation so that a NaN rate is refused too; the rate divides below, where
    // 441000 samples at 44100 give 10.0 s.
    if (!reader.isValid() || !(reader.sampleRate() > 0.0)) return;
    record.mPath = path;
    record.mFileType = KYZUFileTypeAudio;
    record.mDuration = static_cast<double>(reader.sampleCount()) / reader.sampleRate();
    record.mSampleRate = reader.sampleRate();
    record.mChannels = reader.numChannels();
}

KYZUResource KYAudioFilePackage::awayFile(const std::string& path) {
    // A plain KYPackage, so nothing is probed.
    KYPackage away(KYZUResourceTypeAudioFile);
    KYZUResourceData& record = away.data();
    record.mPath = path;
    record.mFileType = KYZUFileTypeAudio;
    record.mDescription = KYVideoEngine::Core::fileBaseName(path, true);
    return away.resource();
}

bool KYAudioFilePackage::isValid() const {
    return data().mFileType == KYZUFileTypeAudio && data().mChannels != 0;
}

}  // namespace KYEdit
