#include "Render/Media/FFLastPictureCheck.h"

#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "Render/Media/FFDeleter.h"
#include "Render/Media/FFOpenDeadline.h"

namespace KYVideoEngine::Core {
namespace {

// A reference missing is what a decode that starts at a keyframe meets in
// the leading pictures of an open GOP: no damage of the picture itself.
constexpr int kDamageFlags =
    FF_DECODE_ERROR_INVALID_BITSTREAM | FF_DECODE_ERROR_CONCEALMENT_ACTIVE | FF_DECODE_ERROR_DECODE_SLICES;

// One stream of the file, demuxed and decoded on its own.
class StreamDecode {
public:
    StreamDecode(const std::string& path, int streamIndex, int64_t position)
        : mIndex(streamIndex), mPosition(position), mPacket(av_packet_alloc()), mFrame(av_frame_alloc()) {
        mOpen = mPacket && mFrame && open(path);
    }

    bool isOpen() const { return mOpen; }

    enum class Verdict { kWhole, kDamaged, kNotShown };

    // The file positions of the stream's last keyframes at or before the
    // packet, at most `wanted` of them, the latest last.
    std::vector<int64_t> keyframesBefore(size_t wanted) {
        for (int64_t look = FFLastPictureCheck::kFirstLookBytes;; look *= 4) {
            const int64_t from = std::max<int64_t>(0, mPosition - look);
            std::vector<int64_t> keyframes = keyframesFrom(from);
            if (keyframes.size() >= wanted || from == 0) {
                if (keyframes.size() > wanted) keyframes.erase(keyframes.begin(), keyframes.end() - wanted);
                return keyframes;
            }
        }
    }

    // Decodes from the keyframe to the end of the file: whether the packet
    // was refused or its picture came out damaged or whole.
    Verdict decodeFrom(int64_t keyframe) {
        avcodec_flush_buffers(mCodec.get());
        mShown = false;
        mDamaged = false;
        if (!seekToByte(keyframe)) return Verdict::kNotShown;
        while (av_read_frame(mFormat.get(), mPacket.get()) >= 0) {
            const bool ours = mPacket->stream_index == mIndex && mPacket->pos >= keyframe;
            const bool last = mPacket->pos == mPosition;
            const int sent = ours ? send(mPacket.get()) : 0;
            av_packet_unref(mPacket.get());
            if (last && sent < 0) return Verdict::kDamaged;
        }
        send(nullptr);
        if (!mShown) return Verdict::kNotShown;
        return mDamaged ? Verdict::kDamaged : Verdict::kWhole;
    }

private:
    bool open(const std::string& path) {
        AVFormatContext* raw = FFOpenDeadline::makeContext();
        if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return false;
        mFormat.reset(raw);
        if (avformat_find_stream_info(raw, nullptr) < 0) return false;
        if (mIndex < 0 || mIndex >= static_cast<int>(raw->nb_streams)) return false;
        for (unsigned i = 0; i < raw->nb_streams; ++i)
            if (static_cast<int>(i) != mIndex) raw->streams[i]->discard = AVDISCARD_ALL;
        const AVCodecParameters* parameters = raw->streams[mIndex]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
        if (!decoder) return false;
        mCodec.reset(avcodec_alloc_context3(decoder));
        if (!mCodec || avcodec_parameters_to_context(mCodec.get(), parameters) < 0) return false;
        mCodec->thread_count = 1;
        return avcodec_open2(mCodec.get(), decoder, nullptr) >= 0;
    }

    bool seekToByte(int64_t position) {
        return av_seek_frame(mFormat.get(), -1, position, AVSEEK_FLAG_BYTE) >= 0;
    }

    std::vector<int64_t> keyframesFrom(int64_t from) {
        std::vector<int64_t> keyframes;
        if (!seekToByte(from)) return keyframes;
        while (av_read_frame(mFormat.get(), mPacket.get()) >= 0) {
            const bool ours = mPacket->stream_index == mIndex && mPacket->pos >= from;
            const int64_t position = mPacket->pos;
            const bool key = (mPacket->flags & AV_PKT_FLAG_KEY) != 0;
            av_packet_unref(mPacket.get());
            if (!ours) continue;
            if (key && position <= mPosition) keyframes.push_back(position);
            if (position >= mPosition) break;
        }
        return keyframes;
    }

    // Sends a packet (null drains), reading the pictures it lets out.
    int send(const AVPacket* packet) {
        int result = avcodec_send_packet(mCodec.get(), packet);
        if (result == AVERROR(EAGAIN)) {
            receive();
            result = avcodec_send_packet(mCodec.get(), packet);
        }
        receive();
        return result == AVERROR_EOF ? 0 : result;
    }

    void receive() {
        while (avcodec_receive_frame(mCodec.get(), mFrame.get()) >= 0) {
            if (mFrame->pkt_pos == mPosition) {
                mShown = true;
                mDamaged = mDamaged || (mFrame->decode_error_flags & kDamageFlags) != 0;
            }
            av_frame_unref(mFrame.get());
        }
    }

    int mIndex;
    int64_t mPosition;
    AVPacketPtr mPacket;
    AVFramePtr mFrame;
    AVInputFormatContextPtr mFormat;
    AVCodecContextPtr mCodec;
    bool mOpen = false;
    bool mShown = false;
    bool mDamaged = false;
};

}  // namespace

bool FFLastPictureCheck::isDamaged(const std::string& path, int streamIndex, int64_t position) {
    // Opening, probing and the decode are bounded in time: a file made to
    // keep the demuxer busy is given up as undamaged.
    const FFOpenDeadline deadline;
    StreamDecode decode(path, streamIndex, position);
    if (!decode.isOpen()) return false;
    // A picture that leads its GOP in display order refers to the GOP
    // before, and a decoder that starts at the keyframe drops it: it is
    // decoded from the keyframe before then.
    const std::vector<int64_t> keyframes = decode.keyframesBefore(2);
    for (auto keyframe = keyframes.rbegin(); keyframe != keyframes.rend(); ++keyframe) {
        const StreamDecode::Verdict verdict = decode.decodeFrom(*keyframe);
        if (verdict != StreamDecode::Verdict::kNotShown) return verdict == StreamDecode::Verdict::kDamaged;
    }
    return false;
}

}  // namespace KYVideoEngine::Core
