/*
 * Feeds one audio stream into an output file, either by encoding raw frames or by passing on
 * packets that are already encoded. A stream is added first, open() then writes the header, frames
 * or packets follow, and finish() ends the file. Encoded packets reach mOutput through the
 * callback handed to FFEncoder, copied ones go there directly. mHasAudio keeps the two ways apart.
 */
#include "Render/Media/FFAudioWriter.h"

#include "Render/Media/FFWriterStreams.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

// The path goes through announce() so that the log line comes out before mOutput is constructed.
FFAudioWriter::FFAudioWriter(const std::string& path) : mOutput(announce(path)) {}

const std::string& FFAudioWriter::announce(const std::string& path) {
    logInfo("FFAudioWriter(): %s", path.c_str());
    return path;
}

FFAudioWriter::~FFAudioWriter() {
    mAudioCodec.reset();
    logInfo("Audio writer release finish");
}

bool FFAudioWriter::addAudioStream(int64_t bitRate, int32_t sampleRate, int32_t channels, AVRational timeBase,
                                   int32_t useFdkAac) {
    // Set before the encoder is looked up: after a failed add, writeCopiedPacket() still refuses,
    // and writeAudioFrame() returns -1 for want of a codec.
    mHasAudio = true;
    const char* encoderName = useFdkAac == 1 ? "libfdk_aac" : "aac";
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
    if (!encoder) {
        logInfo("Could not find encoder: %s ", encoderName);
        return false;
    }
    // An encoder that lists no formats is given planar float.
    const AVSampleFormat sampleFormat = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    return addAudioEncoderStream(mOutput, encoder, sampleFormat, bitRate, sampleRate, channels, timeBase,
                                 mAudioStream, mAudioCodec);
}

bool FFAudioWriter::addStreamCopy(const AVCodecParameters* parameters) {
    AVStream* stream = addCopiedStream(mOutput, parameters);
    if (!stream) return false;
    // mHasAudio stays false here, which is what lets writeCopiedPacket() through.
    mAudioStream = stream;
    return true;
}

bool FFAudioWriter::open() {
    return mOutput.open(false);
}

int32_t FFAudioWriter::writeAudioFrame(const AVFrame* frame, int, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!mHasAudio || !mAudioCodec || !mOutput.writable()) return -1;
    const AVRational codecTimeBase = mAudioCodec->context()->time_base;
    FFEncoder::Outcome outcome = mAudioCodec->encode(frame, [&](AVPacket* packet) {
        ++mNumPacket;
        int written = mOutput.writePacket(packet, codecTimeBase, mAudioStream);
        if (written < 0) logInfo("av_interleaved_write_frame() error, %d", written);
        return written;
    });
    // A failed write was already logged in the callback, so only the encoder's own errors are
    // logged here.
    if (outcome.result < 0 && !outcome.writeFailed)
        logInfo("avcodec_encode_audio2() error, %d", outcome.result);
    if (gotPacket) *gotPacket = outcome.gotPacket ? 1 : 0;
    return outcome.result;
}

int32_t FFAudioWriter::writeCopiedPacket(AVPacket* packet, AVRational sourceTimeBase) {
    if (mHasAudio || !mAudioStream || !packet || !mOutput.writable()) return -1;
    // The byte position belongs to the source file; -1 marks it unknown.
    packet->pos = -1;
    int written = mOutput.writePacket(packet, sourceTimeBase, mAudioStream);
    if (written < 0) logInfo("av_interleaved_write_frame(): error, %d", written);
    return written;
}

int32_t FFAudioWriter::finish() {
    logInfo("FFAudioWriter close()");
    // Without a header there is no file to complete: no trailer is written.
    if (!mOutput.writable()) return 1;
    if (mAudioCodec) {
        int32_t got = 0;
        int32_t result = 0;
        // With three delayed packets, the first pass writes all three and sets got to 1; the
        // second finds none, got is 0 and the loop ends.
        do {
            result = writeAudioFrame(nullptr, 0, &got);
        } while (result >= 0 && got);
        if (result < 0) logInfo("FFAudioWriter Flushing encoder failed");
    }
    int trailer = mOutput.writeTrailer();
    if (trailer < 0) logInfo("FFAudioWriter Error occurred");
    logInfo("FFAudioWriter finish to close and video mNumPacket: %d", mNumPacket);
    return trailer != 0 ? 1 : 0;
}

const AVCodecContext* FFAudioWriter::audioCodecContext() const {
    return mAudioCodec ? mAudioCodec->context() : nullptr;
}

}  // namespace KYVideoEngine::Core
