/*
 * Sends at most one frame per call, then takes packets until the encoder has no more to give. One
 * packet object serves every round, so a writer that keeps the data needs its own reference before
 * it returns.
 */
#include "Render/Media/FFEncoder.h"

namespace KYVideoEngine::Core {

FFEncoder::FFEncoder(AVCodecContextPtr context) : mContext(std::move(context)), mPacket(av_packet_alloc()) {}

FFEncoder::Outcome FFEncoder::encode(const AVFrame* frame, const PacketWriter& write) {
    Outcome outcome;
    if (!mPacket) {
        outcome.result = AVERROR(ENOMEM);
        return outcome;
    }
    if (frame) {
        // A frame after the end of the stream has nowhere to go.
        if (mDraining) {
            outcome.result = AVERROR_EOF;
            return outcome;
        }
        int sent = avcodec_send_frame(mContext.get(), frame);
        if (sent < 0) {
            outcome.result = sent;
            return outcome;
        }
    } else if (!mDraining) {
        // Set before the send, so the end of the stream is sent only once, even if that send
        // fails.
        mDraining = true;
        int sent = avcodec_send_frame(mContext.get(), nullptr);
        if (sent < 0) {
            outcome.result = sent;
            return outcome;
        }
    }
    for (;;) {
        int received = avcodec_receive_packet(mContext.get(), mPacket.get());
        // Wanting more input and being fully drained are both normal ends: result stays 0.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) break;
        if (received < 0) {
            outcome.result = received;
            break;
        }
        outcome.gotPacket = true;
        int written = write(mPacket.get());
        av_packet_unref(mPacket.get());
        if (written < 0) {
            outcome.result = written;
            outcome.writeFailed = true;
            break;
        }
    }
    return outcome;
}

}  // namespace KYVideoEngine::Core
