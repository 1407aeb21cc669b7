/*
 * Turns an audio file's duration into a width in pixels at the current zoom and has the waveform
 * drawn at that size. The image cache is asked first and is handed the drawing as a callback.
 */
#include "editor/timeline/TimelineWaveform.h"

#include <algorithm>
#include <cmath>

#include <QSize>

#include "editor/helper/GlobalAudio.h"
#include "editor/helper/ImageCache.h"
#include "editor/model/ProjectModel.h"
#include "editor/sound/AudioWaveforme.h"
#include "editor/timeline/TrackControllerManager.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kWaveformHeight = 35;
// The widest picture the raster engine paints reliably; the timeline
// stretches a waveform that would be wider.
constexpr int kWidestWaveform = 32767;

int waveformWidth(const QString& path, const TrackControllerManager& timeline) {
    const double frames = GlobalAudio::getAudioMetaData(path).duration * ProjectModel::instance()->fps();
    // A duration of 0 or one that is not finite gives width 0, for which drawWaveform returns a
    // null pixmap without rendering.
    if (!std::isfinite(frames) || frames <= 0) return 0;
    // Converting a double above the int range is undefined, hence the cap before the cast.
    const int width = timeline.frameToPosition(static_cast<int>(std::min(frames, 2147483647.0)));
    return std::clamp(width, 0, kWidestWaveform);
}

QPixmap drawWaveform(const QString& path, const TrackControllerManager& timeline) {
    const int width = waveformWidth(path, timeline);
    if (width <= 0) return QPixmap();
    const QPixmap picture = AudioWaveforme::instance()->renderWaveform(path, QSize(width, kWaveformHeight));
    if (picture.isNull()) return picture;
    // Forces the exact size, whatever size the renderer returned.
    return picture.scaled(width, kWaveformHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

QPixmap timelineWaveform(const QString& path) {
    const TrackControllerManager& timeline = *TrackControllerManager::instance();
    return ImageCache::instance()->waveformPixmap(path, timeline.zoomLevel(),
                                                  [&] { return drawWaveform(path, timeline); });
}

}  // namespace KYZUVideoEngine::Cutbench
