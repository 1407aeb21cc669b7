// Test stand-in of the timeline clip item: a clip bar of a kind, a name, a
// path and a geometry that owns the clip model of its kind, made from the
// drop (or copied for a clone) as its owner describes, and that hands the
// model its row's engine group. Laid out from its model, it takes the
// model's start and length at 4 pixels a frame (no source-width limit).
// The timeline issue deletes this file when it builds the class.
#include "editor/view/TrackControllerItem.h"

#include <QUuid>

#include "editor/helper/FileTypes.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/AudioTrackItemModel.h"
#include "editor/model/EffectTrackItemModel.h"
#include "editor/model/FilterTrackItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/StickerTrackItemModel.h"
#include "editor/model/TextTrackItemModel.h"
#include "editor/model/TrackContentType.h"
#include "editor/view/TrackControllerManager.h"
#include "editor/view/TrackControllerObject.h"
#include "editor/view/TrackItemData.h"
#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// Turns a drop into a clip item with its own model, and keeps the item's geometry, model and row
// in step. The constructor picks the model class from the drop's kind and a clone copies the
// model, so each item deletes its own. updateFromModel() carries start and length from the model
// to the geometry, while setTrackObject() carries the row's group to the model. Transitions are
// taken down through the timeline manager that the project holds, so that manager must exist while
// clips are made or laid out.
ItemModel* modelOfDrop(const TrackItemData& data) {
    TrackControllerManager* timeline = ProjectModel::instance()->trackControllerManager();
    const int start = timeline->xToFrame(data.x);
    switch (data.kind) {
        case TrackContentMedia: {
            auto* model = new AssetTrackItemModel(data.path, start);
            // Only a video file gives the model a source length here; other media, such as a still
            // picture, keeps the model's own default.
            if (isVideoFile(data.path)) model->setSourceDurationFrames(data.durationFrames);
            return model;
        }
        case TrackContentAudio: {
            auto* model = new AudioTrackItemModel(data.path, start);
            model->setSourceDurationFrames(data.durationFrames);
            return model;
        }
        case TrackContentText:
            return new TextTrackItemModel(data.path, start, data.durationFrames);
        case TrackContentFilter:
            return new FilterTrackItemModel(data.path, start, data.durationFrames);
        case TrackContentEffect:
            return new EffectTrackItemModel(data.path, start, data.durationFrames);
        case TrackContentSticker: {
            auto* model = new StickerTrackItemModel(data.path, start, data.durationFrames);
            model->setSourceDurationFrames(data.durationFrames);
            return model;
        }
        // A kind without a clip model, such as a transition, gives null; the item then lives with
        // a null mModel, which the methods using it check for.
        default:
            return nullptr;
    }
}

template <class Model>
ItemModel* copyOf(ItemModel* model) {
    // The cast finds the concrete class so that its own copy constructor runs. It gives null if
    // the object is not of the class its type() stands for.
    auto* source = dynamic_cast<Model*>(model);
    return source ? new Model(*source) : nullptr;
}

ItemModel* modelCopy(ItemModel* model) {
    if (!model) return nullptr;
    switch (model->type()) {
        case TrackContentMedia:
            return copyOf<AssetTrackItemModel>(model);
        case TrackContentAudio:
            return copyOf<AudioTrackItemModel>(model);
        case TrackContentText:
            return copyOf<TextTrackItemModel>(model);
        case TrackContentFilter:
            return copyOf<FilterTrackItemModel>(model);
        case TrackContentEffect:
            return copyOf<EffectTrackItemModel>(model);
        case TrackContentSticker:
            return copyOf<StickerTrackItemModel>(model);
        default:
            return nullptr;
    }
}

bool hasTransition(ItemModel* model) {
    // A null model or one of another class fails the cast and counts as having no transition, so
    // callers need no check of their own.
    auto* media = dynamic_cast<AssetTrackItemModel*>(model);
    return media && media->hasTransition();
}

}  // namespace

TrackControllerItem::TrackControllerItem(const TrackItemData& data)
    : mKind(data.kind),
      mHeight(data.kind == TrackContentMedia ? 50 : 35),
      mThumbnail(data.thumbnail),
      mTextColor(255, 255, 255, 255),
      mName(data.name),
      mPath(data.path),
      mUuid(QUuid::createUuid().toString()) {
    mModel = modelOfDrop(data);
    // The item keeps the exact drop position while the model gets a whole frame: x 10 stays 10
    // here, but the model starts at frame 2, which updateFromModel() would lay out at x 8.
    setItemPos(QPointF(data.x, 0));
    setWidth(data.width);
    setZValue(10);
}

// A clone gets a new uuid and its own model, so both items can be registered and deleted
// independently. Row, selection and source width are not taken from the source.
TrackControllerItem::TrackControllerItem(const TrackControllerItem& source)
    : QGraphicsObject(),
      mKind(source.mKind),
      mHeight(source.mHeight),
      mWidth(source.mWidth),
      mPos(source.mPos),
      mThumbnail(source.mThumbnail),
      mTextColor(source.mTextColor),
      mName(source.mName),
      mPath(source.mPath),
      mUuid(QUuid::createUuid().toString()),
      mModel(modelCopy(source.mModel)) {}

TrackControllerItem::~TrackControllerItem() {
    // Must come before the model is deleted: removeTransitionOf() reaches back through itemModel()
    // to clear the transition, and also deletes the block keyed by this item.
    if (hasTransition(mModel)) ProjectModel::instance()->trackControllerManager()->removeTransitionOf(this);
    delete mModel;
}

int TrackControllerItem::contentType() const {
    return mKind;
}

ItemModel* TrackControllerItem::itemModel() const {
    return mModel;
}

TrackControllerObject* TrackControllerItem::trackObject() const {
    return mTrackObject;
}

QString TrackControllerItem::uuid() const {
    return mUuid;
}

int TrackControllerItem::width() const {
    return mWidth;
}

QRectF TrackControllerItem::itemRect() const {
    return QRectF(mPos.x(), mPos.y(), mWidth, mHeight);
}

QRectF TrackControllerItem::boundingRect() const {
    return itemRect();
}

void TrackControllerItem::setItemPos(const QPointF& pos) {
    mPos = QPointF(qMax(0.0, pos.x()), qMax(0.0, pos.y()));
}

void TrackControllerItem::setWidth(int width) {
    width = qMax(0, width);
    // A source width of 0 means no limit. With a source width of 200, a request for 260 becomes
    // 200; a negative request has already become 0.
    if (mSourceWidth > 0 && mSourceWidth < width) width = mSourceWidth;
    mWidth = width;
}

void TrackControllerItem::updateSourceWidth(bool fromInPoint) {
    kytest::StandInCalls::record(
        QStringLiteral("TrackControllerItem::updateSourceWidth(%1)").arg(fromInPoint ? "true" : "false"));
    mSourceWidth = 0;
}

void TrackControllerItem::updateFromModel() {
    kytest::StandInCalls::record(QStringLiteral("TrackControllerItem::updateFromModel"));
    if (!mModel) return;
    TrackControllerManager* timeline = ProjectModel::instance()->trackControllerManager();
    // Only x follows the model; y is kept. A start of 10 and a length of 25 frames give x 40 and
    // width 100.
    setItemPos(QPointF(timeline->frameToX(mModel->startFrame()), mPos.y()));
    setWidth(timeline->frameToPosition(mModel->durationFrames()));
}

void TrackControllerItem::setTrackObject(TrackControllerObject* row) {
    // Tests the old row, so it has to run before mTrackObject is replaced. A first placement, with
    // no row yet, keeps the transition; a later call removes it, even when the row is the same.
    if (mKind == TrackContentMedia && mTrackObject && hasTransition(mModel)) {
        ProjectModel::instance()->trackControllerManager()->removeTransitionOf(this);
    }
    mTrackObject = row;
    if (auto* visual = dynamic_cast<TrackItemModel*>(mModel)) {
        // Leaving a row clears a visual model's group to an empty string. An audio model keeps its
        // last group instead, and takes a new one only when the row has a track group and the
        // model an audio track.
        visual->setGroupUuid(row ? row->groupUuid() : std::string());
    } else if (auto* audio = dynamic_cast<AudioTrackItemModel*>(mModel)) {
        if (row && row->trackGroup() && audio->audioTrack()) audio->setGroupUuid(row->groupUuid());
    }
}

void TrackControllerItem::setCurrent(bool current) {
    mCurrent = current;
}

bool TrackControllerItem::isCurrent() const {
    return mCurrent;
}

void TrackControllerItem::paint(QPainter* /*painter*/, const QStyleOptionGraphicsItem* /*option*/,
                                QWidget* /*widget*/) {}

}  // namespace KYZUVideoEngine::Cutbench
