/*
 * Decodes the best audio stream of a media file through FFmpeg and delivers it as float samples in
 * two channels. The constructor opens file and decoder, measures the length and prepares a
 * converter if needed. readInto seeks only when a read does not continue the last one, then copies
 * from the decode buffers and has fillBuffer refill them through decodeFrame and takeFrame. The
 * members mPosition, mAlignTo, mBufferIndex and mValidCount carry the state between calls, so a
 * reader serves one thread at a time. Past the end of the sound it delivers silence and still
 * reports success.
 */
#include "Render/Audio/AudioFFmpegReader.h"

#include <algorithm>
#include <cstring>

#include "Render/Audio/ReaderMessages.h"
#include "Render/Media/FFAudioDecoder.h"
#include "Render/Media/FFAudioSeek.h"
#include "Render/Media/FFErrorText.h"
#include "Render/Media/FFSoundLength.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace KYVideoEngine::Audio {

namespace {

// How many decoding steps without a frame fillBuffer accepts before it gives up.
constexpr int kDecodeAttempts = 30;
constexpr int kAdtsHeaderBytes = 7;

// The length of the ADTS frame whose header starts at offset, 0 when there
// is none (or it cannot be read).
int64_t adtsFrameLength(AVIOContext* io, int64_t offset) {
    unsigned char head[kAdtsHeaderBytes];
    if (avio_seek(io, offset, SEEK_SET) < 0 || avio_read(io, head, kAdtsHeaderBytes) != kAdtsHeaderBytes)
        return 0;
    // The header opens with twelve set bits and a layer field of 0. The mask leaves out the MPEG
    // version and checksum bits, so 0xF1 and 0xF9 both pass.
    if (head[0] != 0xFF || (head[1] & 0xF6) != 0xF0) return 0;
    // A clear lowest bit means that a two-byte checksum follows the seven header bytes.
    const int64_t headerBytes = (head[1] & 1) ? 7 : 9;
    // The 13-bit length is spread over three bytes and includes the header: 0x80, 0x2E, 0x7F give
    // 0 + (46 << 3) + 3 = 371.
    const int64_t length = (int64_t(head[3] & 3) << 11) | (int64_t(head[4]) << 3) | (head[5] >> 5);
    // A length shorter than its own header is no frame; refusing it also guarantees that the
    // counting loop moves forward.
    return length >= headerBytes ? length : 0;
}

}  // namespace

void AudioFFmpegReader::SwrFree::operator()(SwrContext* context) const {
    swr_free(&context);
}

AudioFFmpegReader::AudioFFmpegReader(const char* path)
    : mPath(path ? path : ""), mFrame(av_frame_alloc()), mPacket(av_packet_alloc()) {
    mFloatSamples = true;
    // open runs only if both allocations succeeded. After any failure the object stays usable, but
    // readInto delivers only silence.
    mValid = mFrame && mPacket && open(path);
}

AudioFFmpegReader::~AudioFFmpegReader() = default;

bool AudioFFmpegReader::isValid() const {
    return mValid;
}

bool AudioFFmpegReader::open(const char* path) {
    AVFormatContext* format = nullptr;
    int code = avformat_open_input(&format, path ? path : "", nullptr, nullptr);
    if (code < 0) {
        readerMessage("Could not open audio input file '%s' (error '%s')", mPath.c_str(),
                      Core::ffErrorText(code).c_str());
        return false;
    }
    // Owned from here on, so each early return below closes the file. A failed avformat_open_input
    // frees the context itself.
    mFormat.reset(format);
    code = avformat_find_stream_info(format, nullptr);
    if (code < 0) {
        readerMessage("Could not find stream info in '%s' (error '%s')", mPath.c_str(),
                      Core::ffErrorText(code).c_str());
        return false;
    }
    if (!openDecoder()) return false;
    // The demuxer's name is a comma-separated list of formats, hence the substring search.
    // mLeadingPriming below depends on this result.
    mContainerTrimsPriming = format->iformat && std::strstr(format->iformat->name, "mp4") != nullptr;

    const AVStream* stream = format->streams[mStreamIndex];
    // Counted in the stream's time base, not in seconds or samples; a missing or negative start
    // becomes 0.
    mStartOffset =
        stream->start_time != AV_NOPTS_VALUE ? std::max<double>(0.0, double(stream->start_time)) : 0.0;
    mSampleRate = stream->codecpar->sample_rate;
    mSampleBits = 8u * static_cast<uint32_t>(std::max(0, av_get_bytes_per_sample(mCodec->sample_fmt)));
    mNumChannels = static_cast<uint32_t>(std::max(0, stream->codecpar->ch_layout.nb_channels));
    // Codecs without a fixed frame size report 0 here. The value is only a starting size, as
    // takeFrame enlarges the buffers for longer frames.
    mBufferSize = stream->codecpar->frame_size >= 1 ? stream->codecpar->frame_size : kDefaultBufferSize;
    mPrerollSamples = Core::audioPrerollSamples(stream->codecpar);
    // Raw AAC's first frame is the encoder's priming, which decodeFrame drops:
    // the material's first sample is that frame's end.
    if (stream->codecpar->codec_id == AV_CODEC_ID_AAC && !mContainerTrimsPriming && mStartOffset == 0.0)
        mLeadingPriming = mBufferSize;
    for (std::vector<float>& buffer : mDecodeBuffers) buffer.assign(static_cast<size_t>(mBufferSize), 0.0f);
    // Must follow the fields set above: it subtracts mLeadingPriming and may call seekTo, which
    // uses the sample rate, the preroll and the start offset.
    measureLength();
    if (mBufferSize <= 0 || mSampleCount <= 0 || mSampleRate <= 0.0 || mNumChannels == 0) return false;
    // Planar float can be copied as it is. For other formats the converter is made now, so that a
    // failure shows on opening and not at the first read.
    if (mCodec->sample_fmt != AV_SAMPLE_FMT_FLTP &&
        !configureResampler(mCodec->sample_fmt, static_cast<int>(mNumChannels)))
        return false;
    return true;
}

bool AudioFFmpegReader::openDecoder() {
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(mFormat.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0 || !decoder) {
        // A file without sound is reported as a note only, a stream without a decoder as a
        // message.
        if (index < 0) {
            readerNote("Could not find audio stream in '%s' (error '%s')", mPath.c_str(),
                       Core::ffErrorText(index).c_str());
        } else {
            readerMessage("Could not find audio stream in '%s' (error '%s')", mPath.c_str(),
                          Core::ffErrorText(AVERROR_DECODER_NOT_FOUND).c_str());
        }
        return false;
    }
    mStreamIndex = index;
    // Only the sound is read: a demuxer that seeks every stream would hand
    // over the pictures since the last key picture before the sound at the
    // place sought (seconds of them in a video with keys far apart).
    for (unsigned i = 0; i < mFormat->nb_streams; ++i) {
        if (static_cast<int>(i) != index) mFormat->streams[i]->discard = AVDISCARD_ALL;
    }
    Core::AudioDecoder made = Core::openAudioDecoder(mFormat->streams[index], decoder);
    switch (made.failedAt) {
        case Core::AudioDecoderStep::Allocate:
            readerMessage("Could not allocate a decoding context for '%s'", mPath.c_str());
            return false;
        case Core::AudioDecoderStep::Parameters:
            readerMessage("Could not initialize the stream parameters of '%s' with demuxer information",
                          mPath.c_str());
            return false;
        case Core::AudioDecoderStep::Open:
            readerMessage("Could not open input codec for '%s' (error '%s')", mPath.c_str(),
                          Core::ffErrorText(made.code).c_str());
            return false;
        case Core::AudioDecoderStep::Done:
            break;
    }
    mCodec = std::move(made.context);
    return true;
}

void AudioFFmpegReader::restartDecoder() {
    // Only the decoder is replaced; the demuxer keeps its place, so the caller has to seek
    // afterwards.
    Core::AudioDecoder made = Core::openAudioDecoder(mFormat->streams[mStreamIndex], mCodec->codec);
    if (made.context) {
        mCodec = std::move(made.context);
        return;
    }
    // The decoder opened once: this is not expected. The flushed one goes on.
    readerMessage("Could not open input codec for '%s' again (error '%s')", mPath.c_str(),
                  Core::ffErrorText(made.code).c_str());
    avcodec_flush_buffers(mCodec.get());
}

void AudioFFmpegReader::measureLength() {
    const AVStream* stream = mFormat->streams[mStreamIndex];
    if (mFormat->nb_streams == 1 && stream->codecpar->codec_id == AV_CODEC_ID_AAC) {
        // Counting frame headers gives the exact length of raw AAC: 100 frames of 1024 samples
        // less 1024 of priming are 101376. AAC in a container has no such header at offset 0,
        // gives 0 and falls through.
        const int64_t frames = countAdtsFrames();
        if (frames > 0) {
            // Less the priming frame that decodeFrame drops.
            mSampleCount = std::max<int64_t>(
                int64_t(std::max(1, stream->codecpar->frame_size)) * frames - mLeadingPriming, 0);
            return;
        }
    }
    // Set by the call below if measuring moved the reading position.
    bool moved = false;
    const int64_t sound = Core::soundLengthSamples(mFormat.get(), stream, moved);
    // The priming frame that decodeFrame drops is no sound either.
    mSampleCount = std::max<int64_t>(sound - mLeadingPriming, 0);
    // Back to the first sample, as a seek there goes.
    if (moved) seekTo(0);
}

int64_t AudioFFmpegReader::countAdtsFrames() {
    AVIOContext* io = mFormat->pb;
    if (!io) return 0;
    // Negative if the size is unknown; the loop then does not run and the result is 0.
    const int64_t size = avio_size(io);
    int64_t frames = 0;
    for (int64_t offset = 0; size > 0 && offset < size; ++frames) {
        const int64_t length = adtsFrameLength(io, offset);
        if (length == 0) {
            // One unreadable header discards the whole count, as a partial one would cut the sound
            // short; measureLength then takes the other way.
            frames = 0;
            break;
        }
        offset += length;
    }
    // Back to the first sample, as a seek there goes (the decoder is still
    // fresh: nothing to flush).
    avio_seek(io, 0, SEEK_SET | AVSEEK_FORCE);
    // The headers were read behind the demuxer's back, so it has to be repositioned before it
    // reads packets again.
    seekTo(0);
    return frames;
}

bool AudioFFmpegReader::configureResampler(int sampleFormat, int channels) {
    // The converter is kept while format and channel count stay the same. After a failure
    // mResampler is empty, so the next call tries again.
    if (mResampler && mResamplerFormat == sampleFormat && mResamplerChannels == channels) return true;
    mResampler.reset();
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    SwrContext* context = nullptr;
    const int rate = static_cast<int>(mSampleRate);
    // Layout and rate are the same on both sides: only the sample format changes, without mixing
    // channels or altering the number of samples.
    int code = swr_alloc_set_opts2(&context, &layout, AV_SAMPLE_FMT_FLTP, rate, &layout,
                                   static_cast<AVSampleFormat>(sampleFormat), rate, 0, nullptr);
    if (code >= 0) code = swr_init(context);
    av_channel_layout_uninit(&layout);
    if (code < 0) {
        swr_free(&context);
        readerMessage("Could not open resample context for '%s': (error '%s')", mPath.c_str(),
                      Core::ffErrorText(code).c_str());
        return false;
    }
    mResampler.reset(context);
    mResamplerFormat = sampleFormat;
    mResamplerChannels = channels;
    return true;
}

// Returns 0 when the decoder gave a frame, 1 when it gave none and a negative error code
// otherwise. A dropped priming frame also returns 0 but leaves what at NotYet.
int AudioFFmpegReader::decodeFrame(Decoded& what, int& count) {
    what = Decoded::NotYet;
    count = 0;
    // The first pass asks for a frame and, if the decoder is hungry, feeds it one packet; the
    // second asks once more.
    for (int pass = 0; pass < 2; ++pass) {
        int code = avcodec_receive_frame(mCodec.get(), mFrame.get());
        if (code == 0) {
            // The first AAC frame holds the encoder's priming, not the material
            // (MP4 files trim it themselves through their edit list).
            const bool priming =
                mFrame->pts == 0 && mCodec->codec_id == AV_CODEC_ID_AAC && !mContainerTrimsPriming;
            const bool ok = priming || takeFrame(count);
            // Released on every path, as takeFrame has copied the samples by now.
            av_frame_unref(mFrame.get());
            if (!ok) return AVERROR(EINVAL);
            if (!priming) what = Decoded::Frame;
            return 0;
        }
        if (code == AVERROR_EOF) {
            what = Decoded::End;
            count = -1;
            return 1;
        }
        if (code != AVERROR(EAGAIN)) {
            readerMessage("Could not decode frame of '%s' (error '%s')", mPath.c_str(),
                          Core::ffErrorText(code).c_str());
            return code;
        }
        // No further packet is sent while draining: the decoder would refuse it until seekTo
        // replaces it.
        if (pass == 1 || mDraining) return 1;

        code = readSoundPacket();
        if (code == AVERROR_EOF) {
            // Drain what the decoder still holds before the silence.
            avcodec_send_packet(mCodec.get(), nullptr);
            mDraining = true;
            continue;
        }
        if (code < 0) {
            readerMessage("Could not read frame of '%s' (error '%s')", mPath.c_str(),
                          Core::ffErrorText(code).c_str());
            return code;
        }
        code = avcodec_send_packet(mCodec.get(), mPacket.get());
        // The decoder holds its own reference to the data, so the packet can be reused at once.
        av_packet_unref(mPacket.get());
        if (code < 0 && code != AVERROR(EAGAIN)) {
            readerMessage("Could not send packet of '%s' for decoding (error '%s')", mPath.c_str(),
                          Core::ffErrorText(code).c_str());
            return code;
        }
    }
    return 1;
}

// Packets of other streams a demuxer still hands over (one that ignores
// the discard) are passed by; they are no step of decoding.
int AudioFFmpegReader::readSoundPacket() {
    while (true) {
        const int code = av_read_frame(mFormat.get(), mPacket.get());
        // On success the packet holds data that the caller must release.
        if (code < 0 || mPacket->stream_index == mStreamIndex) return code;
        av_packet_unref(mPacket.get());
    }
}

bool AudioFFmpegReader::takeFrame(int& count) {
    const AVFrame* frame = mFrame.get();
    const int samples = frame->nb_samples;
    const int channels = frame->ch_layout.nb_channels;
    // An empty frame is no error: count stays 0 and fillBuffer asks for the next one.
    if (samples <= 0 || channels <= 0) return true;
    for (std::vector<float>& buffer : mDecodeBuffers) {
        // The buffers only grow, so their size may exceed the samples in them; mValidCount holds
        // the real number.
        if (buffer.size() < static_cast<size_t>(samples)) buffer.resize(static_cast<size_t>(samples));
    }
    if (frame->format == AV_SAMPLE_FMT_FLTP) {
        std::memcpy(mDecodeBuffers[0].data(), frame->extended_data[0], sizeof(float) * size_t(samples));
        if (channels > 1)
            std::memcpy(mDecodeBuffers[1].data(), frame->extended_data[1], sizeof(float) * size_t(samples));
    } else {
        // Format or channel count may change in mid-stream, so both are checked for each frame.
        if (!configureResampler(frame->format, channels)) return false;
        std::vector<uint8_t*> planes(static_cast<size_t>(channels));
        planes[0] = reinterpret_cast<uint8_t*>(mDecodeBuffers[0].data());
        if (channels > 1) planes[1] = reinterpret_cast<uint8_t*>(mDecodeBuffers[1].data());
        // swr_convert writes every output channel, so those beyond the second need scratch space
        // although they are not delivered.
        if (mExtraPlanes.size() < planes.size()) mExtraPlanes.resize(planes.size());
        for (int c = 2; c < channels; ++c) {
            mExtraPlanes[c].resize(static_cast<size_t>(samples));
            planes[c] = reinterpret_cast<uint8_t*>(mExtraPlanes[c].data());
        }
        const int converted = swr_convert(mResampler.get(), planes.data(), samples,
                                          const_cast<const uint8_t**>(frame->extended_data), samples);
        if (converted < 0) return false;
        count = converted;
    }
    if (frame->format == AV_SAMPLE_FMT_FLTP) count = samples;
    // Mono sound is delivered on both channels.
    if (channels == 1)
        std::memcpy(mDecodeBuffers[1].data(), mDecodeBuffers[0].data(), sizeof(float) * size_t(count));

    // After a seek the frame may begin before the wanted sample: trim it.
    mBufferIndex = 0;
    if (mAlignTo >= 0) {
        const int64_t stamp =
            frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
        if (stamp != AV_NOPTS_VALUE) {
            const AVStream* stream = mFormat->streams[mStreamIndex];
            const int64_t first = Core::sampleAtPts(stamp, static_cast<int64_t>(mStartOffset),
                                                    stream->time_base, static_cast<int>(mSampleRate),
                                                    Core::constantFrameSamples(stream->codecpar)) -
                                  mLeadingPriming;
            // If sample 5000 is wanted and a 1024-sample frame begins at 4096, 904 samples are
            // skipped. A frame beginning at 3072 lies wholly before it and is dropped, with
            // mAlignTo kept for the next one.
            const int64_t skip = mAlignTo - first;
            if (skip >= count) {
                count = 0;
                return true;
            }
            if (skip > 0) mBufferIndex = static_cast<int>(skip);
        }
        // Alignment is done once per seek. A frame without a timestamp ends it too, and plays from
        // its first sample.
        mAlignTo = -1;
    }
    return true;
}

void AudioFFmpegReader::silenceBuffers() {
    for (std::vector<float>& buffer : mDecodeBuffers) std::fill(buffer.begin(), buffer.end(), 0.0f);
    mBufferIndex = 0;
    // The zeros count as valid samples, so readInto copies them like any others.
    mValidCount = static_cast<int>(mDecodeBuffers[0].size());
}

bool AudioFFmpegReader::fillBuffer() {
    for (int attempts = 0; attempts < kDecodeAttempts;) {
        Decoded what = Decoded::NotYet;
        int count = 0;
        const int code = decodeFrame(what, count);
        if (code < 0) {
            // Empties the buffer, so that the next read decodes again and does not repeat old
            // samples.
            mBufferIndex = 0;
            mValidCount = 0;
            return false;
        }
        if (what == Decoded::End) {
            // The decoder keeps reporting its end, so each refill past it gives another buffer of
            // silence.
            silenceBuffers();
            return true;
        }
        if (what == Decoded::Frame) {
            // A frame trimmed away whole by a seek costs no attempt.
            if (count <= 0 || mBufferIndex >= count) continue;
            mValidCount = count;
            return true;
        }
        // Only steps without a frame count, which bounds the loop on a stream that yields nothing
        // while a long preroll may still be dropped.
        ++attempts;
    }
    return false;
}

void AudioFFmpegReader::seekTo(int64_t fileStart) {
    // Below any buffer index, so the next read has to refill.
    mValidCount = -1;
    mBufferIndex = 0;
    // The decoder starts ahead of the wanted sample to build up what its
    // first frames need (takeFrame drops what lies before it); near the
    // start that is before the first sample, where the packets (an MP4's
    // priming) are what the first frame needs too. It starts afresh at
    // every seek, as at the first read: a flushed one keeps state of what
    // it decoded last (FFAudioDecoder), so the same seek would sound
    // otherwise after another play of the file.
    const int64_t from = fileStart - mPrerollSamples;
    restartDecoder();
    mDraining = false;
    const AVStream* stream = mFormat->streams[mStreamIndex];
    // At 48000 samples a second, sample 96000 becomes 2000000 microseconds, which is 96000 again
    // in a time base of 1/48000, plus the stream's start offset.
    const auto microseconds = static_cast<int64_t>(double(from) / mSampleRate * 1000000.0);
    const int64_t target = av_rescale_q(microseconds, AVRational{1, 1000000}, stream->time_base) +
                           static_cast<int64_t>(mStartOffset);
    // Seeking backward lands at or before the target, which the trimming in takeFrame relies on;
    // any position is accepted only if that fails.
    if (av_seek_frame(mFormat.get(), mStreamIndex, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(mFormat.get(), mStreamIndex, target, AVSEEK_FLAG_ANY) < 0) {
        // With no known position, the next read at a real sample number seeks again.
        mPosition = -1;
        mAlignTo = -1;
        silenceBuffers();
        return;
    }
    mPosition = fileStart;
    mAlignTo = fileStart;
}

bool AudioFFmpegReader::readInto(int** destChannels, int destCount, int destOffset, int64_t fileStart,
                                 int numSamples) {
    if (!mValid) {
        for (int c = 0; c < destCount; ++c) {
            if (destChannels[c])
                std::memset(destChannels[c] + destOffset, 0, sizeof(int) * size_t(std::max(0, numSamples)));
        }
        return false;
    }
    // Only the first two channels are delivered; further ones stay silent.
    for (int c = 2; c < destCount; ++c) {
        if (destChannels[c])
            std::memset(destChannels[c] + destOffset, 0,
                        sizeof(int) * static_cast<size_t>(std::max(0, numSamples)));
    }
    // Consecutive reads continue from the buffer; seeking each time would restart the decoder and
    // decode the preroll again.
    if (fileStart != mPosition) seekTo(fileStart);
    // The int channels carry float bits; both types have the same size, and zero bytes mean
    // silence in either.
    float* dest0 = destCount > 0 ? reinterpret_cast<float*>(destChannels[0]) : nullptr;
    float* dest1 = destCount > 1 ? reinterpret_cast<float*>(destChannels[1]) : nullptr;
    while (numSamples > 0) {
        if (mBufferIndex >= mValidCount && !fillBuffer()) {
            // Samples already copied stay; only the rest of the request, from the advanced
            // destOffset on, is zeroed.
            for (int c = 0; c < destCount; ++c) {
                if (destChannels[c])
                    std::memset(destChannels[c] + destOffset, 0,
                                sizeof(int) * static_cast<size_t>(numSamples));
            }
            return false;
        }
        const int n = std::min(mValidCount - mBufferIndex, numSamples);
        if (dest0)
            std::memcpy(dest0 + destOffset, mDecodeBuffers[0].data() + mBufferIndex,
                        sizeof(float) * size_t(n));
        if (dest1)
            std::memcpy(dest1 + destOffset, mDecodeBuffers[1].data() + mBufferIndex,
                        sizeof(float) * size_t(n));
        mBufferIndex += n;
        // Stays at -1 after a failed seek, so the silence delivered does not pass for a known
        // position.
        if (mPosition >= 0) mPosition += n;
        destOffset += n;
        numSamples -= n;
    }
    return true;
}

}  // namespace KYVideoEngine::Audio
