#pragma once

#include <memory>

#include "editor/sound/AudioCaptureSource.h"

class QAudioInput;

namespace KYZUVideoEngine::Cutbench {

// The capture of the default audio input device through Qt Multimedia, in
// the format asked for when the device supports it and in the device's
// nearest format otherwise.
class QtAudioCaptureSource : public AudioCaptureSource {
public:
    explicit QtAudioCaptureSource(const QAudioFormat& requested);
    ~QtAudioCaptureSource() override;

    void start(QIODevice* device) override;
    void stop() override;
    QAudioFormat format() const override;

    // Null when there is no default input device.
    static std::unique_ptr<AudioCaptureSource> create(const QAudioFormat& requested);

private:
    std::unique_ptr<QAudioInput> mInput;
};

}  // namespace KYZUVideoEngine::Cutbench
