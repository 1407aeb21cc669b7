#pragma once

#include <QImage>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// What the media library and the image cache learn of a video file, read by
// FFmpeg without the engine. Zero-filled when the file cannot be read.
struct VideoMetaData {
    // r_frame_rate of the stream, truncated toward zero: 29.97 is 29.
    int fps = 0;
    // nb_frames as the container states it, 0 when it does not.
    qint64 frameCount = 0;
    // The coded picture size; a display rotation is not applied.
    int width = 0;
    int height = 0;
    // The container's duration in seconds.
    double duration = 0.0;
};

// Static operations on video files; nothing is kept between calls, so
// callers cache what they need. Any thread (the editor calls them on the
// GUI thread); each call opens the file itself.
class GlobalVideo {
public:
    GlobalVideo() = delete;

    // The last video stream of the file (a second one, cover art say, wins
    // over the first). A missing file gives zeros without touching FFmpeg; a
    // file FFmpeg cannot open or probe gives zeros and one debug line.
    static VideoMetaData getVideoMetaData(const QString& path);

    // The first picture of the first video stream at or after the key frame
    // before (time / 10 + 1) seconds, as an RGB888 image of the decoder's
    // picture size that owns its pixels. A null image when the file has no
    // decodable video picture there (audio only, truncated, unsupported).
    static QImage CreateImgToVideo(const QString& path, int time);
    // The same picture turned the way the file asks to be shown (its
    // rotation tag or display matrix, in quarter turns, as the engine reads
    // it): a phone's upright clip stored sideways comes back upright, as the
    // preview and the movie show it. Every thumbnail of a video is made
    // from this.
    static QImage shownPicture(const QString& path, int time);
    // The first picture of the file's first video stream, from its start
    // (no seek): a still that FFmpeg decodes, such as a TIFF or a WebP
    // picture, as an RGB888 image of its stored size.
    static QImage firstPicture(const QString& path);
};

}  // namespace KYZUVideoEngine::Cutbench
