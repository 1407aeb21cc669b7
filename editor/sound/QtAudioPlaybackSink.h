#pragma once

#include <memory>

#include "editor/sound/AudioPlaybackSink.h"

class QAudioOutput;

namespace KYZUVideoEngine::Cutbench {

// The playback on the default audio output device through Qt Multimedia.
// Without an output device it plays nothing.
class QtAudioPlaybackSink : public AudioPlaybackSink {
public:
    explicit QtAudioPlaybackSink(const QAudioFormat& format);
    ~QtAudioPlaybackSink() override;

    void start(QIODevice* device) override;
    void stop() override;

    static std::unique_ptr<AudioPlaybackSink> create(const QAudioFormat& format);

private:
    std::unique_ptr<QAudioOutput> mOutput;
};

}  // namespace KYZUVideoEngine::Cutbench
