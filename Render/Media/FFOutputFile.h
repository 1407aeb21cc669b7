#pragma once

#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "Render/Media/StagedFile.h"

namespace KYVideoEngine::Core {

// The container side of a media writer: the output context chosen from the
// file name, the file itself, the header and the trailer, and interleaved
// packet writing. It knows what has been done, so that a writer whose file
// never opened neither writes a trailer nor closes a file it does not hold.
// The file is written under a temporary name in its folder (StagedFile)
// and takes its own name when the trailer is written well: a file that
// was there before stays as it was until then, and for good when the
// writing fails or stops.
class FFOutputFile {
public:
    // Creates the output context from the path's extension; on failure logs
    // "Could not create output context:%d" at error level and stays invalid.
    explicit FFOutputFile(const std::string& path);
    // Closes the file when it was opened, removes it unless it took its
    // name, and frees the context (with its streams). Writes no trailer.
    ~FFOutputFile();
    FFOutputFile(const FFOutputFile&) = delete;
    FFOutputFile& operator=(const FFOutputFile&) = delete;

    bool valid() const { return mContext != nullptr; }
    AVFormatContext* context() const { return mContext; }
    const std::string& path() const { return mPath; }

    // A new stream for the encoder (null: a stream copied without encoder);
    // null without a context or when FFmpeg refuses.
    AVStream* addStream(const AVCodec* codec);
    // Whether the container keeps codec headers out of band.
    bool wantsGlobalHeader() const;
    // The short name of the container format ("mp4", "mov", "webm", ...).
    std::string formatName() const;

    // Opens the temporary file for writing (unless the format has no file),
    // moves the index to the front of MP4-family files when asked, and
    // writes the header. Logs "Could not open output file" or "Error
    // occurred when write media header to output file" at info level and
    // gives false on failure, the path's file as it was.
    bool open(bool fastStart);
    bool headerWritten() const { return mHeaderWritten; }
    // Why the last open failed ("No such file or directory", ...), empty
    // before a failure.
    const std::string& openError() const { return mOpenError; }
    // FFmpeg's code of that failure (an AVERROR of errno for a file that
    // could not be made), 0 before a failure.
    int openErrorCode() const { return mOpenErrorCode; }
    // The last error of writing the open file (AVERROR(ENOSPC) for a full
    // disk), kept by the file's I/O context, or of giving the finished file
    // its name; 0 while every write went well.
    int writeError() const;
    // Whether packets may be written: the header is written and the trailer
    // is not.
    bool writable() const { return mHeaderWritten && !mTrailerWritten; }

    // Rescales the packet's pts and dts (nearest, min/max passed through) and
    // duration from the codec time base to the stream's, sets its stream index
    // and writes it interleaved. Returns FFmpeg's result, or -1 when the file
    // is not writable.
    int writePacket(AVPacket* packet, AVRational codecTimeBase, const AVStream* stream);
    // Writes the trailer and, when it and every write went well, closes the
    // file and gives it its name (replacing the file that was there). 0, or
    // the FFmpeg error of the trailer, a write or the renaming (the path's
    // file then as it was); 1 without writing anything when the header was
    // never written or the trailer already was.
    int writeTrailer();
    // Closes and removes the temporary file of a writing that is given up:
    // the path's file stays as it was. Nothing more is written.
    void discard();

private:
    void closeFile();
    int keepFile();

    std::string mPath;
    StagedFile mFile;
    AVFormatContext* mContext = nullptr;
    bool mFileOpened = false;
    bool mHeaderWritten = false;
    bool mTrailerWritten = false;
    std::string mOpenError;
    int mOpenErrorCode = 0;
    int mKeepError = 0;
};

}  // namespace KYVideoEngine::Core
