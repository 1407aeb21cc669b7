/*
 * Takes a container from its header through its packets to the trailer, and gives the file its
 * final name only at the end. open() makes the temporary file and writes the header, writePacket()
 * works while writable() holds, and writeTrailer() closes and renames through keepFile(). Three
 * flags record how far this has come, and the closing paths consult mFileOpened so that the file
 * is closed once.
 */
#include "Render/Media/FFOutputFile.h"

extern "C" {
#include <libavutil/opt.h>
}

#include "Render/Media/FFErrorText.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// AV_NOPTS_VALUE is the smallest 64-bit value, so passing min and max through keeps a missing
// timestamp missing instead of scaling it.
constexpr int kRoundNearPassMinMax = AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX;

// MP4-family muxers carry the "movflags" option; faststart rewrites the file
// at the trailer so that the index comes before the media data.
void requestFastStart(AVFormatContext* context) {
    // Without a private class the muxer has no options of its own to search.
    if (!context->oformat->priv_class || !context->priv_data) return;
    if (!av_opt_find(context->priv_data, "movflags", nullptr, 0, 0)) return;
    // The plus sign adds the flag to those already set.
    av_opt_set(context->priv_data, "movflags", "+faststart", 0);
}

}  // namespace

FFOutputFile::FFOutputFile(const std::string& path) : mPath(path), mFile(path) {
    int result = avformat_alloc_output_context2(&mContext, nullptr, nullptr, path.c_str());
    if (result < 0 || !mContext) {
        logError("Could not create output context:%d", result);
        mContext = nullptr;
    }
}

FFOutputFile::~FFOutputFile() {
    if (!mContext) return;
    // Closing reads the context's format and I/O pointer, so it must come before the context is
    // freed.
    closeFile();
    avformat_free_context(mContext);
}

void FFOutputFile::closeFile() {
    if (mFileOpened && !(mContext->oformat->flags & AVFMT_NOFILE)) avio_closep(&mContext->pb);
    mFileOpened = false;
}

AVStream* FFOutputFile::addStream(const AVCodec* codec) {
    if (!mContext) return nullptr;
    return avformat_new_stream(mContext, codec);
}

bool FFOutputFile::wantsGlobalHeader() const {
    return mContext && (mContext->oformat->flags & AVFMT_GLOBALHEADER);
}

std::string FFOutputFile::formatName() const {
    return mContext && mContext->oformat->name ? mContext->oformat->name : "";
}

// A file already opened is not made again, so a call after a failed header goes straight on to the
// header.
bool FFOutputFile::open(bool fastStart) {
    if (!mContext || mHeaderWritten) {
        mOpenError = mContext ? "the file is open already" : "no container for its name";
        mOpenErrorCode = AVERROR(EINVAL);
        logInfo("Could not open output file");
        return false;
    }
    if (!(mContext->oformat->flags & AVFMT_NOFILE) && !mFileOpened) {
        const int made = mFile.create();
        // The muxer reads the file back by its context's name (to move the
        // index to the front): the temporary one.
        if (made == 0) {
            // The context frees its url with FFmpeg's allocator, so the new name must come from
            // av_strdup.
            av_free(mContext->url);
            mContext->url = av_strdup(mFile.path().c_str());
        }
        const int opened =
            made != 0 ? AVERROR(made) : avio_open(&mContext->pb, mFile.path().c_str(), AVIO_FLAG_WRITE);
        if (opened < 0) {
            mOpenError = ffErrorText(opened);
            mOpenErrorCode = opened;
            logInfo("Could not open output file %s: %s", mPath.c_str(), mOpenError.c_str());
            return false;
        }
        mFileOpened = true;
    }
    // The muxer reads its options when the header is written; set later, the flag would come too
    // late.
    if (fastStart) requestFastStart(mContext);
    const int written = avformat_write_header(mContext, nullptr);
    if (written < 0) {
        mOpenError = ffErrorText(written);
        mOpenErrorCode = written;
        logInfo("Error occurred when write media header to output file");
        return false;
    }
    mHeaderWritten = true;
    return true;
}

// Changes the packet in place: with a codec time base of 1/30 and a stream time base of 1/15360,
// pts 3 becomes 3 * 512 = 1536. The stream's time base is read after the header, which may have
// changed it.
int FFOutputFile::writePacket(AVPacket* packet, AVRational codecTimeBase, const AVStream* stream) {
    if (!writable() || !stream) return -1;
    const auto rounding = static_cast<AVRounding>(kRoundNearPassMinMax);
    packet->stream_index = stream->index;
    packet->pts = av_rescale_q_rnd(packet->pts, codecTimeBase, stream->time_base, rounding);
    packet->dts = av_rescale_q_rnd(packet->dts, codecTimeBase, stream->time_base, rounding);
    packet->duration = av_rescale_q(packet->duration, codecTimeBase, stream->time_base);
    // FFmpeg takes over the packet's reference, so a reference-counted packet comes back blank.
    return av_interleaved_write_frame(mContext, packet);
}

int FFOutputFile::writeError() const {
    // After closing there is no I/O context left to ask, so a failure to close or rename is kept
    // apart.
    if (mKeepError < 0) return mKeepError;
    return mFileOpened && mContext && mContext->pb ? mContext->pb->error : 0;
}

int FFOutputFile::writeTrailer() {
    if (!mHeaderWritten || mTrailerWritten) return 1;
    // Set before the attempt, so a trailer that fails is not tried again and no packet can follow
    // it.
    mTrailerWritten = true;
    const int written = av_write_trailer(mContext);
    if (written < 0) return written;
    // The I/O context remembers an earlier failed write even when the trailer reports success;
    // such a file must not replace the one at the path.
    const int failed = writeError();
    return failed < 0 ? failed : keepFile();
}

int FFOutputFile::keepFile() {
    if (!mFileOpened) return 0;
    // Closing writes out what is still buffered and can fail itself, so the rename waits for its
    // result.
    const int closed = avio_closep(&mContext->pb);
    mFileOpened = false;
    const int kept = closed < 0 ? closed : AVERROR(mFile.keep());
    if (kept < 0) {
        mKeepError = kept;
        logInfo("Could not give the written file its name %s: %s", mPath.c_str(), ffErrorText(kept).c_str());
    }
    return kept;
}

void FFOutputFile::discard() {
    if (!mContext) return;
    // Nothing more reaches the file: a trailer would find it closed.
    mTrailerWritten = true;
    closeFile();
    mFile.discard();
}

}  // namespace KYVideoEngine::Core
