#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace KYZUVideoEngine::Cutbench {

// Owners of the FFmpeg objects of the media probes and the frame grab, so
// that every path out of them releases what it made.
struct FormatContextCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecContextFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;

// Opens a media file for reading: the path goes to FFmpeg as UTF-8. Null
// when FFmpeg cannot open it, with FFmpeg's error in *error when given.
FormatContextPtr openMediaInput(const QString& path, int* error = nullptr);

// FFmpeg's text for one of its error codes.
QString ffmpegErrorText(int code);

// The index of the last stream of the kind in container order, or -1.
int lastStreamOfType(const AVFormatContext* context, AVMediaType type);

}  // namespace KYZUVideoEngine::Cutbench
