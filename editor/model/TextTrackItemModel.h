#pragma once

#include <string>

#include <QColor>
#include <QString>

#include "editor/model/AnimationRoles.h"
#include "editor/model/TrackItemModel.h"

namespace KYEdit {
class KYZUTextAnimationEffect;
class KYZUTextTrack;
}  // namespace KYEdit

namespace KYZUVideoEngine::Cutbench {

class ModelEditLock;

// The model of a text clip (kind 3): styled text on an engine text track,
// optionally inside a bubble (the clip's path is the bubble package), with
// an entrance, an exit and a loop text animation found by uuid. Every text
// attribute lives in the track. A new clip says "默认内容" in the editor's
// default font. Bubble and animation changes take one engine lock each;
// attribute edits take none. Alignment codes: 0 start, 1 end, 2 centre.
// GUI thread.
class TextTrackItemModel : public TrackItemModel {
public:
    // Plain text has its top-left corner at the canvas centre; a bubble is
    // centred on the canvas.
    TextTrackItemModel(const QString& bubblePath, int startFrame, int durationFrames);
    // A clone carrying exactly the source's text animation per role, under
    // new uuids.
    TextTrackItemModel(const TextTrackItemModel& other);

    KYEdit::KYZUTextTrack* textTrack() const;
    void setText(const QString& text);
    QString text() const;
    void setTextColor(const QColor& color);
    // Invalid without a track.
    QColor textColor() const;
    void setStrokeColor(const QColor& color);
    QColor strokeColor() const;
    void setStrokeWidth(int width);
    int strokeWidth() const;
    void setFontSize(int size);
    int fontSize() const;
    void setFontFile(const QString& path);
    QString fontFile() const;
    QString fontFileName() const;
    void setLetterSpacing(int spacing);
    int letterSpacing() const;
    // 0 horizontal, 1 vertical.
    void setVertical(int direction);
    int isVertical() const;
    void setAlignment(int code);
    // 2 without a track.
    int alignment() const;
    // An empty path removes the bubble; a package that cannot be used keeps
    // the current one. The path becomes the clip's either way.
    void setBubble(const QString& packagePath);
    bool hasBubble() const;

    KYEdit::KYZUTextAnimationEffect* entranceAnimation() const;
    KYEdit::KYZUTextAnimationEffect* exitAnimation() const;
    KYEdit::KYZUTextAnimationEffect* loopAnimation() const;
    void setEntranceAnimation(const QString& packagePath);
    void setExitAnimation(const QString& packagePath);
    void setLoopAnimation(const QString& packagePath);
    // Roles 0 entrance, 1 exit, anything else loop; as the media clip's.
    void setAnimation(const QString& packagePath, int which);
    void setAnimationDuration(double seconds, int which);

    // The content of a new text clip.
    static QString defaultText();

private:
    TextTrackItemModel(const TextTrackItemModel& other, const ModelEditLock& hold);
    KYEdit::KYZUTextAnimationEffect* animation(int which) const;

    AnimationIds mAnimations;
};

}  // namespace KYZUVideoEngine::Cutbench
