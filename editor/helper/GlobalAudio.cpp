/*
 * Opens the file with FFmpeg, probes it and copies four values out of one audio stream. Each
 * failure returns a default-built result, and the owning pointer closes the input on the way out.
 */
#include "editor/helper/GlobalAudio.h"

#include <QtGlobal>

#include "editor/helper/FileUtilities.h"
#include "editor/helper/MediaInput.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

double streamSeconds(const AVFormatContext* input, const AVStream* stream) {
    if (stream->duration != AV_NOPTS_VALUE && stream->time_base.den != 0) {
        // A stream counts its duration in time_base units: 441000 units of 1/44100 second are 10
        // seconds.
        return stream->duration * av_q2d(stream->time_base);
    }
    // The container counts in microseconds, so 2500000 gives 2.5.
    return input->duration == AV_NOPTS_VALUE ? 0.0 : input->duration / 1000000.0;
}

}  // namespace

AudioMetaData GlobalAudio::getAudioMetaData(const QString& path) {
    if (!fileExists(path, false)) return {};
    FormatContextPtr input = openMediaInput(path);
    if (!input) {
        qDebug("GlobalAudio::getAudioMetaData File:Error");
        return {};
    }
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        qDebug("find stream info error.");
        return {};
    }
    const int index = lastStreamOfType(input.get(), AVMEDIA_TYPE_AUDIO);
    if (index < 0) return {};
    const AVStream* stream = input->streams[index];
    AudioMetaData data;
    data.duration = streamSeconds(input.get(), stream);
    // FFmpeg states bits per second: 128000 becomes 128.
    data.bitRate = static_cast<float>(stream->codecpar->bit_rate) / 1000.0f;
    data.channels = stream->codecpar->ch_layout.nb_channels;
    data.sampleRate = stream->codecpar->sample_rate;
    return data;
}

}  // namespace KYZUVideoEngine::Cutbench
