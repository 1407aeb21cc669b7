/*
 * Looks up the selected media clip for the speed pages and, after a write, lays its timeline bar
 * out again before asking the project for a fresh frame. Each function reads the current selection
 * anew.
 */
#include "editor/settings/SpeedWrites.h"

#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"

namespace KYZUVideoEngine::Cutbench {

AssetTrackItemModel* selectedMediaClip() {
    TrackControllerItem* item = TrackControllerManager::instance()->currentItem();
    if (!item || item->contentType() != TrackContentMedia) return nullptr;
    // A model of another class also gives null, so one null test covers each refusal.
    return dynamic_cast<AssetTrackItemModel*>(item->itemModel());
}

void relayoutSelectedClip() {
    TrackControllerItem* item = TrackControllerManager::instance()->currentItem();
    if (!item) return;
    item->updateSourceWidth(false);
    item->updateFromModel();
    // Its key frames keep their material times: their markers move.
    item->layKeyFrameItems();
}

void finishSpeedWrite() {
    relayoutSelectedClip();
    ProjectModel::instance()->refreshCurrentFrame();
}

}  // namespace KYZUVideoEngine::Cutbench
