#include "editor/helper/GlobalVideo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <QtGlobal>

#include "editor/helper/FileUtilities.h"
#include "editor/helper/MediaInput.h"
#include "editor/helper/VideoTurn.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace KYZUVideoEngine::Cutbench {

namespace {

// A picture that does not come within this many packets of its stream after
// the seek is taken as not there: a damaged stream would otherwise make the
// GUI thread read a whole large file.
constexpr int kMostPacketsBeforeAPicture = 500;
// Rows of the RGB picture start at this alignment, which the scaler's
// vector code reads and writes in.
constexpr int kRowAlignment = 64;

int truncatedRate(AVRational rate) {
    if (rate.den == 0) return 0;
    const double value = static_cast<double>(rate.num) / rate.den;
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(
        std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int firstVideoStream(const AVFormatContext* input) {
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) return static_cast<int>(i);
    }
    return -1;
}

CodecContextPtr openDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        qDebug("Unsupported codec!");
        return nullptr;
    }
    CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) {
        qDebug("Couldn't copy codec context");
        return nullptr;
    }
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return nullptr;
    return decoder;
}

// (time / 10 + 1) seconds in microseconds, in 64 bits so that no time value
// wraps, and never before the start.
int64_t seekTarget(int time) {
    return std::max<int64_t>(0, (int64_t(time / 10) + 1) * 1000000);
}

// The first picture the decoder gives for the stream's packets; at the end
// of the file (or a read error) what the drained decoder still holds.
FramePtr decodeFirstPicture(AVFormatContext* input, int stream, AVCodecContext* decoder) {
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame) return nullptr;
    for (int sent = 0; sent < kMostPacketsBeforeAPicture;) {
        if (av_read_frame(input, packet.get()) < 0) {
            avcodec_send_packet(decoder, nullptr);
            return avcodec_receive_frame(decoder, frame.get()) == 0 ? std::move(frame) : nullptr;
        }
        if (packet->stream_index != stream) {
            av_packet_unref(packet.get());
            continue;
        }
        ++sent;
        // A packet the decoder refuses (damaged data) is skipped; the next
        // one may decode.
        avcodec_send_packet(decoder, packet.get());
        av_packet_unref(packet.get());
        const int received = avcodec_receive_frame(decoder, frame.get());
        if (received == 0) return frame;
        if (received != AVERROR(EAGAIN)) return nullptr;
    }
    return nullptr;
}

void freePixels(void* pixels) {
    av_free(pixels);
}

// The picture converted to RGB24 at its own size, in pixels the image owns.
QImage toRgbImage(const AVFrame* frame) {
    const int width = frame->width;
    const int height = frame->height;
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return {};
    ScalerPtr scaler(sws_getContext(width, height, static_cast<AVPixelFormat>(frame->format), width, height,
                                    AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler) return {};
    const int stride = FFALIGN(width * 3, kRowAlignment);
    auto* pixels = static_cast<uchar*>(av_malloc(size_t(stride) * height + kRowAlignment));
    if (!pixels) return {};
    QImage image(pixels, width, height, stride, QImage::Format_RGB888, &freePixels, pixels);
    uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, height, planes, strides);
    return image;
}

}  // namespace

VideoMetaData GlobalVideo::getVideoMetaData(const QString& path) {
    if (!fileExists(path, false)) return {};
    FormatContextPtr input = openMediaInput(path);
    if (!input) {
        qDebug("GlobalVideo::getVideoMetaData File:Error");
        return {};
    }
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        qDebug("find stream info error.");
        return {};
    }
    const int index = lastStreamOfType(input.get(), AVMEDIA_TYPE_VIDEO);
    if (index < 0) return {};
    const AVStream* stream = input->streams[index];
    VideoMetaData data;
    data.fps = truncatedRate(stream->r_frame_rate);
    data.frameCount = stream->nb_frames;
    data.width = stream->codecpar->width;
    data.height = stream->codecpar->height;
    data.duration = input->duration == AV_NOPTS_VALUE ? 0.0 : input->duration / 1000000.0;
    return data;
}

namespace {

// A picture of the file's first video stream: after a seek to the time's
// target, or the stream's first one without a time. The stream's quarter
// turns go to *turns when it is given.
QImage grabPicture(const QString& path, std::optional<int> time, int* turns) {
    FormatContextPtr input = openMediaInput(path);
    if (!input) return {};
    avformat_find_stream_info(input.get(), nullptr);
    const int stream = firstVideoStream(input.get());
    if (stream < 0) return {};
    CodecContextPtr decoder = openDecoder(input->streams[stream]);
    if (!decoder) return {};
    if (time && av_seek_frame(input.get(), -1, seekTarget(*time), AVSEEK_FLAG_BACKWARD) < 0) return {};
    FramePtr frame = decodeFirstPicture(input.get(), stream, decoder.get());
    if (!frame) return {};
    if (turns) *turns = videoQuarterTurns(input->streams[stream]);
    return toRgbImage(frame.get());
}

}  // namespace

QImage GlobalVideo::CreateImgToVideo(const QString& path, int time) {
    return grabPicture(path, time, nullptr);
}

QImage GlobalVideo::shownPicture(const QString& path, int time) {
    int turns = 0;
    const QImage picture = grabPicture(path, time, &turns);
    return turnedPicture(picture, turns);
}

QImage GlobalVideo::firstPicture(const QString& path) {
    return grabPicture(path, std::nullopt, nullptr);
}

}  // namespace KYZUVideoEngine::Cutbench
