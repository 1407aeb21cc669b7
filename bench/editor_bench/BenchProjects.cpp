/*
 * Builds the bench projects inside an edit manager supplied by the caller. Both start from the
 * same step, which creates a clip, centres it and puts it at time 0 in a row of its own; the
 * layered project then shrinks the upper clip, adds filters and lays a text on top. A false result
 * can leave the tracks made so far in the manager, so the caller should discard it, as EngineAlone
 * does.
 */
#include "bench/editor_bench/BenchProjects.h"

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/helper/FontDataCache.h"

namespace kybench {

namespace {

using KYEdit::KYZUEditManager;
using KYEdit::KYZUResource;

const std::string kClip = KY_EDITOR_BENCH_CLIP;
const std::string kSecondClip = KY_EDITOR_BENCH_SECOND_CLIP;
// Both clips last 12 s.
constexpr double kClipSeconds = 12.0;

KYEdit::KYZUMediaTrack* addClipAt(KYZUEditManager& manager, const std::string& path, int row) {
    KYEdit::KYZUMediaTrack* track =
        manager.createMediaTrack(KYZUResource(KYEdit::KYZUResourceTypeMediaFile, path), nullptr);
    if (!track) return nullptr;
    // Centred, as the project model places a new clip.
    track->setPosition(track->width() / 2.0f, track->height() / 2.0f);
    manager.addGroupAtIndex(row)->addTrackById(track->uuid(), 0.0);
    return track;
}

}  // namespace

bool addOneClip(KYZUEditManager& manager) {
    return addClipAt(manager, kClip, 0) != nullptr;
}

// mFilter comes from mPackages, so mPackages has to stay declared first in the class.
LayeredProject::LayeredProject() : mFilter(mPackages.filter(kytest::FilterLook::warm())) {}

bool LayeredProject::build(KYZUEditManager& manager, const Parts& parts) const {
    KYEdit::KYZUMediaTrack* under = addClipAt(manager, kClip, 0);
    KYEdit::KYZUMediaTrack* over = addClipAt(manager, kSecondClip, 1);
    if (!under || !over) return false;
    over->setScale(0.5f, 0.5f);
    // The position is the clip's centre: (1440, 270) with a half-size 960x540 picture covers x 960
    // to 1920 and y 0 to 540.
    over->setPosition(kBenchWidth * 0.75f, kBenchHeight * 0.25f);
    const KYZUResource filter(KYEdit::KYZUResourceTypeFilter, mFilter);
    KYEdit::KYZUMediaTrack* const clips[] = {under, over};
    // A value of 1 filters only the lower clip, 0 neither, and anything above 2 stops at the
    // array's end.
    for (int i = 0; i < parts.filteredClips && i < 2; ++i) {
        if (!clips[i]->addFilterEffect(filter, kClipSeconds, -1, nullptr)) return false;
    }
    if (!parts.text) return true;
    KYEdit::KYZUTextTrack* text = manager.createTextTrack(kClipSeconds, nullptr);
    if (!text) return false;
    // The font every new text clip of the editor gets.
    text->setFontFile(
        KYZUVideoEngine::Cutbench::FontDataCache::instance()->defaultFontFile().toUtf8().toStdString());
    text->setContent("Reelwick 1080p");
    text->setFontSize(96.0f);
    text->setPosition(kBenchWidth / 2.0f, kBenchHeight * 0.8f);
    return manager.addGroupAtIndex(2)->addTrackById(text->uuid(), 0.0);
}

}  // namespace kybench
