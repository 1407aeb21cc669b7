/*
 * Makes pictures on demand and keeps them in one PictureStore, keyed by table, zoom and path. On a
 * miss a picture is built from an earlier step that may itself be stored: a video's thumbnail from
 * its first frame, a blurred thumbnail from the blurred still. Entries carry the scale they were
 * read at, so that later steps can shrink their radii to match. Waveform samples go another way,
 * through a map with its own lock.
 */
#include "editor/helper/ImageCache.h"

#include <algorithm>
#include <cmath>

#include <QMutexLocker>

#include "editor/helper/FileTypes.h"
#include "editor/helper/GlobalVideo.h"
#include "editor/helper/PixmapUtilities.h"
#include "editor/helper/Settings.h"
#include "editor/helper/StillReader.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kBlurRadius = 32;
constexpr int kDefaultBudgetMiB = 256;

qint64 budgetBytes() {
    const int mebibytes = Settings::intValue(QStringLiteral("cache/imageBudgetMiB"), kDefaultBudgetMiB);
    // Widened to 64 bits before multiplying: 2048 MiB is 2147483648 bytes, one more than an int
    // holds. A negative setting counts as 0.
    return qint64(std::max(0, mebibytes)) * 1024 * 1024;
}

// A radius measured on the whole picture, for the picture read at scale.
int scaledRadius(int radius, double scale) {
    // A 1920 x 1080 picture read at 512 x 288 has scale 0.267, so a radius of 32 becomes 8.53 and
    // rounds to 9.
    return static_cast<int>(std::lround(radius * scale));
}

double scaleOf(const QSize& read, const QSize& original) {
    return original.width() > 0 && read.width() > 0 ? double(read.width()) / original.width() : 1.0;
}

QImage boundedImage(const QImage& image) {
    if (std::max(image.width(), image.height()) <= kPictureLongestSide) return image;
    return image.scaled(kPictureLongestSide, kPictureLongestSide, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

}  // namespace

ImageCache* ImageCache::instance() {
    static ImageCache* const cache = new ImageCache();
    return cache;
}

// The pointer leads into mPictures, so callers copy what they need from it before they store
// anything.
const PictureStore::Entry* ImageCache::find(Table table, const QString& path, int zoom) {
    return mPictures.find({table, zoom, path});
}

// Hands back the picture it was given and does not look it up again, so the caller has it even if
// the budget lets the entry go at once.
QPixmap ImageCache::store(Table table, const QString& path, const QPixmap& picture, double scale, int zoom) {
    mPictures.insert({table, zoom, path}, {picture, scale}, budgetBytes());
    return picture;
}

PictureStore::Entry ImageCache::firstFrameEntry(const QString& path) {
    if (const PictureStore::Entry* found = find(Table::FirstFrame, path)) return *found;
    // Time 0 means a seek to (0 / 10 + 1) = 1 second, back to the key frame at or before it.
    const QImage frame = GlobalVideo::shownPicture(path, 0);
    ++mFramesGrabbed;
    const QImage bounded = boundedImage(frame);
    const double scale = scaleOf(bounded.size(), frame.size());
    return {store(Table::FirstFrame, path, QPixmap::fromImage(bounded), scale), scale};
}

PictureStore::Entry ImageCache::blurredImageEntry(const QString& path) {
    if (const PictureStore::Entry* found = find(Table::BlurredImage, path)) return *found;
    QSize original;
    const QImage image = readStill(path, kPictureLongestSide, &original);
    const double scale = scaleOf(image.size(), original);
    // At least 1, since a very large picture scales the radius away: 40000 pixels read at 512 give
    // 32 * 0.0128 = 0.41, which rounds to 0.
    const QPixmap blurred = blurredImage(image, std::max(1, scaledRadius(kBlurRadius, scale)));
    return {store(Table::BlurredImage, path, blurred, scale), scale};
}

QPixmap ImageCache::videoFirstFrame(const QString& path) {
    if (!isVideoFile(path)) return {};
    return firstFrameEntry(path).picture;
}

QPixmap ImageCache::roundedThumbnail(const QString& path, int radius, bool blurred) {
    const Table table = blurred ? Table::BlurredThumbnail : Table::Thumbnail;
    if (const PictureStore::Entry* found = find(table, path)) return found->picture;
    if (isVideoFile(path)) {
        const PictureStore::Entry frame = firstFrameEntry(path);
        // A video that gives no frame falls through and is tried as a still.
        if (!frame.picture.isNull()) {
            return store(table, path, roundedPixmap(frame.picture, scaledRadius(radius, frame.scale)),
                         frame.scale);
        }
    }
    if (blurred) {
        const PictureStore::Entry image = blurredImageEntry(path);
        return store(table, path, roundedPixmap(image.picture, scaledRadius(radius, image.scale)),
                     image.scale);
    }
    QSize original;
    const QImage still = readStill(path, kPictureLongestSide, &original);
    const double scale = scaleOf(still.size(), original);
    return store(table, path, roundedPixmap(still, scaledRadius(radius, scale)), scale);
}

QPixmap ImageCache::blurredImagePixmap(const QString& path) {
    return blurredImageEntry(path).picture;
}

QPixmap ImageCache::clipStripPixmap(const QString& path, const QSize& size) {
    if (const PictureStore::Entry* found = find(Table::Strip, path)) {
        // Only widths are compared: a stored strip 300 wide serves a request for 200, while one
        // for 400 draws anew.
        if (found->picture.width() >= size.width()) return found->picture;
    }
    QPixmap picture;
    switch (fileTypeOf(path)) {
        case 1:
            picture = QPixmap::fromImage(readStill(path, kPictureLongestSide));
            break;
        case 2:
            picture = videoFirstFrame(path);
            break;
        default:
            break;
    }
    if (picture.isNull()) return picture;
    const QPixmap strip = pixmapStrip(picture, size, 1);
    {
        QMutexLocker lock(&mStripMutex);
        mPictures.remove({Table::Strip, 0, path});
    }
    return store(Table::Strip, path, strip, 1.0);
}

QPixmap ImageCache::waveformPixmap(const QString& path, int zoom, const WaveformMaker& make) {
    if (const PictureStore::Entry* found = find(Table::Waveform, path, zoom)) return found->picture;
    // make runs under this non-recursive lock, so it must not ask waveformPixmap for a picture
    // that is not stored: the thread would wait for itself.
    QMutexLocker lock(&mWaveformMutex);
    return store(Table::Waveform, path, make(), 1.0, zoom);
}

void ImageCache::setWaveformData(const QString& path, const QVector<float>& samples) {
    std::lock_guard<std::mutex> lock(mSampleMutex);
    mSamples.emplace(path, samples);
}

QVector<float> ImageCache::waveformData(const QString& path) {
    std::lock_guard<std::mutex> lock(mSampleMutex);
    const auto found = mSamples.find(path);
    return found == mSamples.end() ? QVector<float>() : found->second;
}

qint64 ImageCache::heldBytes() const {
    return mPictures.heldBytes();
}

int ImageCache::framesGrabbed() const {
    return mFramesGrabbed;
}

}  // namespace KYZUVideoEngine::Cutbench
