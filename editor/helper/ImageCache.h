#pragma once

#include <functional>
#include <map>
#include <mutex>

#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>

#include "editor/helper/PictureStore.h"

namespace KYZUVideoEngine::Cutbench {

// The editor's store of pictures that are slow to make: first frames of
// videos, rounded (and blurred) tile thumbnails, blurred stills, the strips
// inside timeline clips and the waveforms inside audio clips (per timeline
// zoom level), and the decoded waveform samples of audio files. A picture
// is made once per key and kept while it fits the budget: the pictures
// share the setting "cache/imageBudgetMiB" (MiB, 256 by default) and the
// least recently used goes first; one let go is made again when it is asked
// for. A null picture (a file that gave none) costs nothing and stays, so
// it is not tried again. Samples are kept whole, outside the budget.
//
// Stills and first frames are read at most 512 pixels on their longer side;
// blur and corner radii shrink with them, so a tile looks as it would from
// the whole picture. Keys are paths exactly as given.
//
// Threads: the pictures on the GUI thread only; the samples from any thread
// (the waveform loading thread stores them), under a lock of their own, so
// the waveform view may read them while waveformPixmap holds its lock.
class ImageCache : public QObject {
    Q_OBJECT

public:
    // Made on the first call (from any thread), never destroyed.
    static ImageCache* instance();

    // The first frame of a video file, turned as the video is shown (its
    // rotation tag applied), so that tiles, strips and drag pictures stand
    // as the preview does; null for any other path.
    QPixmap videoFirstFrame(const QString& path);
    // A tile thumbnail with rounded corners: a video's first frame (never
    // blurred: blurred only chooses the table), else the still, blurred
    // when asked. The first radius asked for a path decides its picture.
    QPixmap roundedThumbnail(const QString& path, int radius, bool blurred);
    // The still image blurred with radius 32 (as measured on the whole
    // picture).
    QPixmap blurredImagePixmap(const QString& path);
    // A strip of the file's picture at least size's width wide: the stored
    // one when it is wide enough, else a new strip of size replacing it.
    // Null (and nothing stored) for a file that is no image or video.
    QPixmap clipStripPixmap(const QString& path, const QSize& size);
    // Draws an audio file's waveform for the zoom level asked for; null for
    // a file that gives none.
    using WaveformMaker = std::function<QPixmap()>;
    // The audio file's waveform for a timeline zoom level: the stored one,
    // else the picture make draws, with the waveform lock held, stored once
    // per level (a null one too). The timeline asks through
    // timelineWaveform (editor/timeline/).
    QPixmap waveformPixmap(const QString& path, int zoom, const WaveformMaker& make);

    // Stores the samples unless the path has some already.
    void setWaveformData(const QString& path, const QVector<float>& samples);
    // The stored samples, or an empty vector.
    QVector<float> waveformData(const QString& path);

    // The bytes the pictures hold now.
    qint64 heldBytes() const;
    // How many first frames were decoded so far.
    int framesGrabbed() const;

private:
    ImageCache() = default;

    using Table = PictureStore::Table;
    const PictureStore::Entry* find(Table table, const QString& path, int zoom = 0);
    QPixmap store(Table table, const QString& path, const QPixmap& picture, double scale, int zoom = 0);
    // A first frame with its scale, made when missing.
    PictureStore::Entry firstFrameEntry(const QString& path);
    PictureStore::Entry blurredImageEntry(const QString& path);

    // Held while an outdated strip is removed.
    QMutex mStripMutex;
    // Held while a waveform picture is made and stored.
    QMutex mWaveformMutex;
    // Guards mSamples alone; never held while another lock is taken.
    std::mutex mSampleMutex;
    std::map<QString, QVector<float>> mSamples;
    PictureStore mPictures;
    int mFramesGrabbed = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
