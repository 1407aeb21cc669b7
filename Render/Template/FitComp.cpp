/*
 * Wraps one medium in a new composition the size of its slot, holding a single layer whose
 * transform at frame 0 does all the fitting. The function taking a record checks its input, picks
 * a length, registers the composition with the root and fills it; the one taking an adapt type
 * builds a default record and forwards to it. Both return null when nothing could be made, so
 * callers must test the result.
 */
#include "Render/Template/FitComp.h"

#include <algorithm>

#include "Render/Core/EulerAngles.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec3.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/MediaReplaceAttr.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

namespace {

// The image test comes first, so a still keeps its single frame even when longVideo is set. The
// long-video length, 100000000 frames at 6000 fps, is about 16667 seconds or 4.6 hours.
TimeUnit fitDuration(const AVSource* media, bool longVideo) {
    if (media->mediaType() == AVSource::kMediaImage) return TimeUnit(int64_t{1}, 1.0);
    if (longVideo) return TimeUnit(int64_t{100000000}, TimeUnit::kDefaultRate);
    return media->duration();
}

// The fitted transform of the media layer at frame 0.
void fitLayer(RenderLayer* layer, float w, float h, float srcW, float srcH, const MediaReplaceAttr& record) {
    // The anchor is in media pixels and the centre in slot pixels. Pinning middle to middle keeps
    // the media centred whatever scale is chosen below.
    const Vec3 anchor(srcW / 2.0f, srcH / 2.0f, 0.0f);
    const Vec3 centre(w / 2.0f, h / 2.0f, 0.0f);
    const Vec3 noRotation(0.0f, 0.0f, 0.0f);
    switch (record.mAdaptType) {
        case MediaReplaceAttr::kAdaptContain: {
            // The smaller ratio keeps the whole picture inside: 1920x1080 in a 1080x1080 slot
            // gives min(0.5625, 1) = 0.5625, a picture of 1080x607.5 with the rest of the height
            // left empty.
            const float s = std::min(w / srcW, h / srcH);
            layer->setTransformAt(anchor, centre, noRotation, Vec3(s, s, 1.0f), 0);
            break;
        }
        case MediaReplaceAttr::kAdaptStretch:
            layer->setTransformAt(anchor, centre, noRotation, Vec3(w / srcW, h / srcH, 1.0f), 0);
            break;
        case MediaReplaceAttr::kAdaptMatrix: {
            Mat4 matrix;
            matrix.setFromAffine(record.mTransform);
            Vec3 position;
            Quaternion rotation;
            Vec3 scale;
            // The layer takes position, rotation and scale separately, so the matrix is split into
            // them. Only the turn about z is passed on, in degrees, and the anchor is the origin
            // because the matrix's own translation already says where the origin lands.
            Mat4::decompose(matrix, position, rotation, scale);
            EulerAngles angles;
            angles.setFromQuaternion(rotation);
            layer->setTransformAt(Vec3(0.0f, 0.0f, 0.0f), position, Vec3(0.0f, 0.0f, radToDeg(angles.z())),
                                  scale, 0);
            break;
        }
        default: {
            // The larger ratio leaves no gap: 1920x1080 in a 1080x1080 slot gives max(0.5625, 1) =
            // 1, so the picture overhangs by 420 pixels left and right.
            const float s = std::max(w / srcW, h / srcH);
            layer->setTransformAt(anchor, centre, noRotation, Vec3(s, s, 1.0f), 0);
            break;
        }
    }
}

}  // namespace

RenderComp* createFitComp(RenderManager* root, int w, int h, AVSource* media, const MediaReplaceAttr& record,
                          bool longVideo) {
    if (record.mAdaptType == MediaReplaceAttr::kAdaptNone || !root || !media || !root->isValid()) {
        return nullptr;
    }
    const int srcW = media->width(false);
    const int srcH = media->height(false);
    // fitLayer divides by the source size, so a zero must be stopped here.
    if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) {
        logWarn("Can't fit media %dx%d into a slot of %dx%d!", srcW, srcH, w, h);
        return nullptr;
    }
    const TimeUnit duration = fitDuration(media, longVideo);
    // A negative frame count is raised to 0 before the cast; cast directly to unsigned it would
    // become an enormous length.
    const std::string name =
        root->createComp(w, h, static_cast<uint64_t>(std::max<int64_t>(duration.frame(), 0)), duration.rate(),
                         generateUniqueId());
    RenderComp* comp = root->findComp(name);
    if (!comp) return nullptr;
    auto* layer = new RenderAVLayer(comp);
    layer->setSourceKey(media->key(), true);
    fitLayer(layer, static_cast<float>(w), static_cast<float>(h), static_cast<float>(srcW),
             static_cast<float>(srcH), record);
    // The layer lasts exactly as long as its composition. It is completed and added before setup()
    // runs on the composition.
    layer->setDuration(duration);
    comp->addLayer(layer, false, LayerGroupType::Content);
    comp->setup();
    return comp;
}

RenderComp* createFitComp(RenderManager* root, int w, int h, AVSource* media, int32_t adaptType) {
    MediaReplaceAttr record;
    record.mAdaptType = adaptType;
    return createFitComp(root, w, h, media, record, false);
}

}  // namespace KYVideoEngine::Core
