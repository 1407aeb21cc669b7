#include "editor/helper/VideoTurn.h"

#include <cmath>

#include <QByteArray>
#include <QTransform>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace KYZUVideoEngine::Cutbench {

namespace {

// The angle of the stream's "rotate" tag, read as a C-locale number; 0 when
// it has none or it is no number.
double taggedDegrees(const AVStream* stream) {
    const AVDictionaryEntry* tag = av_dict_get(stream->metadata, "rotate", nullptr, 0);
    if (!tag) return 0.0;
    bool ok = false;
    const double degrees = QByteArray(tag->value).toDouble(&ok);
    return ok && std::isfinite(degrees) ? degrees : 0.0;
}

// The display matrix's turn, clockwise; 0 without one.
double matrixDegrees(const AVStream* stream) {
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix) return 0.0;
    const double degrees = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    return std::isfinite(degrees) ? degrees : 0.0;
}

}  // namespace

int quarterTurnsOf(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    // Taken into one turn first, a hair below a whole turn counting as none,
    // then to whole degrees toward zero.
    const double inTurn = degrees - 360.0 * std::floor(degrees / 360.0 + 0.0025);
    const int d = ((static_cast<int>(inTurn) % 360) + 360) % 360;
    if (d >= 46 && d <= 135) return 1;
    if (d >= 136 && d <= 225) return 2;
    if (d >= 226 && d <= 315) return 3;
    return 0;
}

int videoQuarterTurns(const AVStream* stream) {
    if (!stream) return 0;
    const double tagged = taggedDegrees(stream);
    return quarterTurnsOf(tagged != 0.0 ? tagged : matrixDegrees(stream));
}

QImage turnedPicture(const QImage& picture, int quarterTurns) {
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0 || picture.isNull()) return picture;
    return picture.transformed(QTransform().rotate(90.0 * turns));
}

}  // namespace KYZUVideoEngine::Cutbench
