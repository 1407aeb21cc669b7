#pragma once

#include <string>

#include <QList>
#include <QMatrix>
#include <QObject>
#include <QPointF>

namespace KYEdit {
class KYZUMediaTrack;
}

namespace KYZUVideoEngine::Cutbench {

// The mask of one media clip: a circle, rectangle, hexagon or five-pointed
// star in a box (a quarter of the clip's content width, never taller than
// it), moved, scaled and turned about the box's centre. The shape is drawn
// with its box at the content's top-left corner and a new shape is moved
// to the content's centre, so it lands in the middle of the clip. It sends
// the shape and the matrix to the clip's media track, which it finds by id
// at every use; the engine keeps them, the model the parameters it built
// them from. Mask types: 0 none, 1 circle, 2 rectangle, 3 hexagon, 4 star.
// The media clip model owns it; GUI thread. A new shape takes one engine
// lock, with the placement it resets; moving, scaling, turning and
// inverting take none (the track guards its mask).
class ItemMaskModel : public QObject {
public:
    explicit ItemMaskModel(KYEdit::KYZUMediaTrack* track);
    // The parameters (the rotation in whole degrees) and the track id.
    ItemMaskModel(const ItemMaskModel& other);
    ItemMaskModel& operator=(const ItemMaskModel&) = delete;
    ~ItemMaskModel() override;

    // Null without an engine or such a media track.
    KYEdit::KYZUMediaTrack* mediaTrack() const;
    // A copy made for another clip belongs to that clip's track.
    void bindTo(KYEdit::KYZUMediaTrack* track);
    std::string trackUuid() const { return mTrackId; }

    float width() const { return mWidth; }
    float height() const { return mHeight; }
    QPointF anchor() const { return mAnchor; }
    // The box's top-left corner in the clip's content.
    QPointF position() const { return mPosition; }
    // Where a new shape's box lies: centred on the clip's content; (0, 0)
    // without a shape or a track.
    QPointF centredPosition() const;
    QPointF scale() const { return mScale; }
    // Whole degrees, truncated.
    int rotation() const;
    int maskType() const { return mMaskType; }
    bool hasMask() const { return mMaskType != 0; }
    bool isInverted() const;

    // Resets position, scale, rotation and inversion, then sends the type's
    // shape (0 removes the mask), its box centred on the clip's content. A
    // track without a picture gets no shape.
    void setMaskType(int type);
    void setInverted(bool inverted);
    void setPositionX(float x);
    void setPositionY(float y);
    void setPosition(QPointF position);
    void setScale(QPointF scale);
    void setRotation(float degrees);
    void resetMask();
    void applyTransform();

    // The outline of the type in the clip's content, and the box it fills
    // (width, height, anchor); empty for type 0, without a track, or for a
    // picture too small for a box.
    QList<QPointF> maskPolygon(int type);
    void setMaskMatrix(const QMatrix& matrix);
    QMatrix maskMatrix() const;

private:
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    QPointF mAnchor{0, 0};
    QPointF mPosition{0, 0};
    QPointF mScale{1, 1};
    float mRotation = 0.0f;
    int mMaskType = 0;
    std::string mTrackId;
};

}  // namespace KYZUVideoEngine::Cutbench
