/*
 * Opens a file, picks its best audio stream, and pushes each decoded frame through a mixer that
 * appends mono floats to one growing vector. Each setup step returns the result as it stands on
 * failure, so samples stay empty unless decoding began. The smart pointers release what was opened
 * on every one of those exits.
 */
#include "tests/support/FFTestAudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <memory>

#include "Render/Media/FFDeleter.h"

namespace kytest {
namespace {

using namespace KYVideoEngine::Core;

struct SwrFree {
    // swr_free wants the address of the pointer so it can null it; the by-value parameter supplies
    // a local one.
    void operator()(SwrContext* context) const { swr_free(&context); }
};

}  // namespace

FFTestAudio FFTestAudio::decode(const std::string& path) {
    FFTestAudio audio;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return audio;
    // Ownership starts after a successful open, because avformat_open_input itself frees the
    // context when it fails.
    AVInputFormatContextPtr format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return audio;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return audio;
    AVStream* stream = format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return audio;
    AVCodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return audio;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return audio;
    // These describe the source, so channels can be 2 although samples is mono. They are already
    // set if the mixer setup below fails.
    audio.sampleRate = context->sample_rate;
    audio.channels = context->ch_layout.nb_channels;

    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* made = nullptr;
    // Input and output rates are equal, so this converts format and channels without resampling,
    // and samples.size() / sampleRate is the length in seconds.
    if (swr_alloc_set_opts2(&made, &mono, AV_SAMPLE_FMT_FLT, context->sample_rate, &context->ch_layout,
                            context->sample_fmt, context->sample_rate, 0, nullptr) < 0) {
        return audio;
    }
    std::unique_ptr<SwrContext, SwrFree> mixer(made);
    if (swr_init(mixer.get()) < 0) return audio;

    AVPacketPtr packet(av_packet_alloc());
    AVFramePtr frame(av_frame_alloc());
    auto receiveAll = [&] {
        while (avcodec_receive_frame(context.get(), frame.get()) >= 0) {
            // An offset is kept because resize may move the buffer. With 1024 samples stored and a
            // frame of 1024, the vector grows to 2048, then shrinks to what was really written; a
            // failed conversion returns it to 1024.
            const size_t at = audio.samples.size();
            audio.samples.resize(at + static_cast<size_t>(frame->nb_samples));
            uint8_t* out[1] = {reinterpret_cast<uint8_t*>(audio.samples.data() + at)};
            const int got = swr_convert(mixer.get(), out, frame->nb_samples,
                                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            audio.samples.resize(at + static_cast<size_t>(got > 0 ? got : 0));
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        // One packet can give several frames, so the decoder is emptied after each accepted
        // packet, which also makes room for the next.
        if (packet->stream_index == index && avcodec_send_packet(context.get(), packet.get()) >= 0)
            receiveAll();
        av_packet_unref(packet.get());
    }
    // A null packet tells the decoder that input has ended, so it hands out frames it still holds.
    // Without it the tail of the audio could be lost.
    avcodec_send_packet(context.get(), nullptr);
    receiveAll();
    return audio;
}

}  // namespace kytest
