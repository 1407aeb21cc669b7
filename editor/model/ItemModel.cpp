#include "editor/model/ItemModel.h"

#include <cmath>

#include "editor/helper/FileTypes.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/ProjectModel.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// Seconds that the engine settled on are whole frames divided by the rate;
// multiplied back they may come out a hair below the frame (29 / 25 * 25),
// which plain truncation would turn into the frame before.
constexpr double kFrameTolerance = 1e-6;
// The same for percentages of values stored as floats.
constexpr double kPercentTolerance = 1e-4;

}  // namespace

ItemModel::ItemModel(const QString& path, int kind)
    : mKind(kind),
      mPath(path),
      mDurationLimited(kind == TrackContentAudio || (kind == TrackContentMedia && isVideoFile(path))) {}

ItemModel::ItemModel(const ItemModel& other)
    : QObject(),
      mKind(other.mKind),
      mEnabled(other.mEnabled),
      mPath(other.mPath),
      mStart(other.mStart),
      mDuration(other.mDuration),
      mSourceOffset(other.mSourceOffset),
      mSourceDuration(other.mSourceDuration),
      mDurationLimited(other.mDurationLimited) {}

ItemModel::~ItemModel() = default;

double ItemModel::secondsOf(int frames) {
    return static_cast<double>(frames) / ProjectModel::instance()->fps();
}

int ItemModel::framesOf(double seconds) {
    const double frames = seconds * ProjectModel::instance()->fps();
    return static_cast<int>(std::trunc(frames + std::copysign(kFrameTolerance, frames)));
}

int ItemModel::percentOf(double value) {
    const double percent = value * 100.0;
    return static_cast<int>(std::trunc(percent + std::copysign(kPercentTolerance, percent)));
}

std::string ItemModel::enginePath(const QString& path) {
    return path.toUtf8().toStdString();
}

int ItemModel::startFrame() const {
    return framesOf(mStart);
}

int ItemModel::durationFrames() const {
    return framesOf(mDuration);
}

int ItemModel::endFrame() const {
    return framesOf(endTime());
}

int ItemModel::sourceOffsetFrames() const {
    return framesOf(mSourceOffset);
}

int ItemModel::sourceDurationFrames() const {
    return framesOf(mSourceDuration);
}

void ItemModel::setSourceDurationFrames(int frames) {
    mSourceDuration = secondsOf(frames);
}

}  // namespace KYZUVideoEngine::Cutbench
