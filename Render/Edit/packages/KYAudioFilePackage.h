#pragma once

#include <string>

#include "Render/Edit/packages/KYPackage.h"

namespace KYEdit {

// An audio file probed by the audio engine's reader: file type 2 with its
// rate, channel count and length when the reader opens it (the record then
// holds the path too), described by its file name.
class KYAudioFilePackage : public KYPackage {
public:
    explicit KYAudioFilePackage(const std::string& path);

    // The record of a file that is not there: its path, file type 2 and its
    // file name, and invalid (no rate, channels or length are known). A
    // track over it keeps the path it names, to write it back and to have
    // an export refuse it as missing, until the file is back.
    static KYZUResource awayFile(const std::string& path);

    bool isValid() const override;
    const std::string& path() const { return data().mPath; }
    double sampleRate() const { return data().mSampleRate; }
    unsigned channels() const { return data().mChannels; }
};

}  // namespace KYEdit
