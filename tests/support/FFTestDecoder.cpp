/*
 * Decodes the best video stream of a file and turns each frame into a self-contained Picture,
 * holding its time, its format name, RGBA pixels and, for 8-bit 4:2:0, the raw samples.
 * decodeVideo runs the demux and decode loop and calls toRgba per frame, which copies everything
 * out so the one AVFrame can be reused. Pictures come in the order the decoder outputs them.
 */
#include "tests/support/FFTestDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "Render/Media/FFDeleter.h"

namespace kytest {
namespace {

using namespace KYVideoEngine::Core;

FFTestDecoder::Picture toRgba(const AVFrame* frame, AVRational timeBase) {
    FFTestDecoder::Picture picture;
    picture.width = frame->width;
    picture.height = frame->height;
    // The best-effort timestamp also covers frames whose own pts is missing. With a time base of
    // 1/12800, a timestamp of 1024 becomes 0.08 seconds.
    int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    picture.seconds = pts * av_q2d(timeBase);
    const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format));
    picture.decodedFormat = name ? name : "";
    if (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P) {
        // Chroma sizes round up so that odd edges keep their samples. A 5 x 3 picture stores 5 x 3
        // luma and two 3 x 2 chroma planes, 15 + 6 + 6 = 27 bytes.
        const int widths[3] = {frame->width, (frame->width + 1) / 2, (frame->width + 1) / 2};
        const int heights[3] = {frame->height, (frame->height + 1) / 2, (frame->height + 1) / 2};
        for (int plane = 0; plane < 3; ++plane) {
            for (int y = 0; y < heights[plane]; ++y) {
                // linesize can be larger than the visible width because of padding, so rows are
                // copied one at a time to keep planes tight.
                const uint8_t* row = frame->data[plane] + static_cast<ptrdiff_t>(y) * frame->linesize[plane];
                picture.planes.insert(picture.planes.end(), row, row + widths[plane]);
            }
        }
    }
    // Sized before the scaler is made, so if that fails the picture still has a full buffer, all
    // zero.
    picture.rgba.resize(size_t(frame->width) * frame->height * 4);
    // Source and target sizes match, so this changes the pixel format and not the dimensions. The
    // flags ask for accurate rounding and full horizontal chroma interpolation.
    SwsContextPtr scaler(sws_getContext(
        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
        AV_PIX_FMT_RGBA, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (!scaler) return picture;
    uint8_t* data[4] = {picture.rgba.data(), nullptr, nullptr, nullptr};
    // The stride of exactly four bytes per pixel is what Picture::pixel() relies on for its index.
    int lines[4] = {frame->width * 4, 0, 0, 0};
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, data, lines);
    return picture;
}

}  // namespace

std::vector<FFTestDecoder::Picture> FFTestDecoder::decodeVideo(const std::string& path,
                                                               const std::string& decoderName) {
    std::vector<Picture> pictures;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return pictures;
    AVInputFormatContextPtr format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return pictures;
    int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return pictures;
    AVStream* stream = format->streams[index];
    // A named decoder is used without checking that it suits the stream's codec; an unknown name
    // gives an empty result.
    const AVCodec* codec = decoderName.empty() ? avcodec_find_decoder(stream->codecpar->codec_id)
                                               : avcodec_find_decoder_by_name(decoderName.c_str());
    if (!codec) return pictures;
    AVCodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return pictures;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return pictures;

    AVPacketPtr packet(av_packet_alloc());
    AVFramePtr frame(av_frame_alloc());
    auto receiveAll = [&] {
        while (avcodec_receive_frame(context.get(), frame.get()) >= 0) {
            pictures.push_back(toRgba(frame.get(), stream->time_base));
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        // Packets of other streams are skipped, and a packet the decoder refuses does not stop the
        // loop.
        if (packet->stream_index == index && avcodec_send_packet(context.get(), packet.get()) >= 0)
            receiveAll();
        av_packet_unref(packet.get());
    }
    // Decoders that reorder frames hold some back until they know the input is over. The null
    // packet releases them; without it the last pictures could be missing.
    avcodec_send_packet(context.get(), nullptr);
    receiveAll();
    return pictures;
}

}  // namespace kytest
