#pragma once

#include <memory>
#include <type_traits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace KYVideoEngine::Core {

// Releases an FFmpeg object through its own free function, whether that
// takes the object (sws_freeContext) or the address of the pointer
// (av_frame_free), so that every FFmpeg object can live in a unique_ptr.
template <auto Release>
struct FFDeleter {
    template <class T>
    void operator()(T* object) const {
        if constexpr (std::is_invocable_v<decltype(Release), T**>) {
            Release(&object);
        } else {
            Release(object);
        }
    }
};

using AVFramePtr = std::unique_ptr<AVFrame, FFDeleter<av_frame_free>>;
using AVPacketPtr = std::unique_ptr<AVPacket, FFDeleter<av_packet_free>>;
using AVCodecContextPtr = std::unique_ptr<AVCodecContext, FFDeleter<avcodec_free_context>>;
using SwsContextPtr = std::unique_ptr<SwsContext, FFDeleter<sws_freeContext>>;
using AVFilterGraphPtr = std::unique_ptr<AVFilterGraph, FFDeleter<avfilter_graph_free>>;
using AVFilterInOutPtr = std::unique_ptr<AVFilterInOut, FFDeleter<avfilter_inout_free>>;
using AVAudioFifoPtr = std::unique_ptr<AVAudioFifo, FFDeleter<av_audio_fifo_free>>;
// An opened input (avformat_open_input); avformat_close_input also frees it.
using AVInputFormatContextPtr = std::unique_ptr<AVFormatContext, FFDeleter<avformat_close_input>>;

}  // namespace KYVideoEngine::Core
