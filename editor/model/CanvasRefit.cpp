/*
 * Carries the clips' placement across a change of canvas size in two steps. The constructor
 * records scales, scale keys and content sizes while the old canvas is still in force; applyTo
 * then writes the corrected values after the rebuild. Between the two it holds plain model
 * pointers, so the models must outlive this object.
 */
#include "editor/model/CanvasRefit.h"

#include <cmath>

#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/KYZUVariant.h"
#include "editor/helper/Geometry.h"
#include "editor/model/TrackItemModel.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kScale = 2;

}  // namespace

CanvasRefit::CanvasRefit(const std::vector<TrackItemModel*>& clips, QSize oldCanvas) : mOldCanvas(oldCanvas) {
    for (TrackItemModel* model : clips) {
        if (model && model->track()) mClips.push_back(takenFrom(*model));
    }
}

CanvasRefit::Clip CanvasRefit::takenFrom(TrackItemModel& model) {
    Clip clip;
    clip.model = &model;
    clip.placed = model.isPlacedByUser();
    clip.content = model.size();
    clip.scale = model.scale();
    for (const auto& [key, frame] : model.track()->keyframes(kScale)) {
        if (!frame.value.isVec2()) continue;
        const KYEdit::KYZUVec2 value = frame.value.getVec2();
        clip.scaleKeys[key] = QPointF(value.x, value.y);
    }
    return clip;
}

void CanvasRefit::applyTo(QSize newCanvas) const {
    for (const Clip& clip : mClips) {
        // Looked up again because the track found by the constructor may be gone after the
        // rebuild.
        if (!clip.model->track()) continue;
        if (!clip.placed) {
            clip.model->placeOnCanvas();
            continue;
        }
        if (clip.content.isEmpty() || mOldCanvas.isEmpty()) continue;
        // Example: content of 1920x1080 fits a 1920x1080 canvas at scale 1 and a 1080x1920 canvas
        // at 0.5625, so the factor is 0.5625 and a clip scaled to 0.5 ends at 0.28125.
        const float factor = fitScale(clip.content, newCanvas) / fitScale(clip.content, mOldCanvas);
        if (std::isfinite(factor)) rescale(clip, factor);
    }
}

// Straight on the track: what the model's setters would add (a key frame
// at the time pointer, the user's placement) is no part of a refit. The
// scale keys are the stored ones, each reached whatever speed wrote it.
void CanvasRefit::rescale(const Clip& clip, float factor) {
    KYEdit::KYZURenderTrack* track = clip.model->track();
    track->setScale(static_cast<float>(clip.scale.x()) * factor, static_cast<float>(clip.scale.y()) * factor);
    if (clip.scaleKeys.empty()) return;
    // Works on the frames as they are after the rebuild and replaces just their values, computed
    // from the recorded ones, so the factor is not applied on top of the rebuild's own change.
    // Keys that no longer exist are skipped.
    std::map<int64_t, KYEdit::KYZUKeyFrameData> frames = track->keyframes(kScale);
    for (const auto& [key, value] : clip.scaleKeys) {
        const auto found = frames.find(key);
        if (found == frames.end()) continue;
        found->second.value = KYEdit::KYZUVariant(
            KYEdit::KYZUVec2{static_cast<float>(value.x()) * factor, static_cast<float>(value.y()) * factor});
    }
    track->setKeyframes(kScale, frames);
}

}  // namespace KYZUVideoEngine::Cutbench
