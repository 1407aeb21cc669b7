/*
 * Makes or clones an engine text track and passes the text's look, bubble and animations through
 * to it. Attributes are not cached here: setters write to the track and getters read its attribute
 * set, so without a track setters change nothing in the engine and getters return fixed defaults.
 * Only the bubble path and the animation uuids are kept on the model's side. Bubble and animation
 * packages are opened and checked first, and the engine lock is taken just for the change itself.
 */
#include "editor/model/TextTrackItemModel.h"

#include <vector>

#include <QFileInfo>
#include <QtDebug>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTextAnimationEffect.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "editor/helper/FontDataCache.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/ModelEditLock.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/ProjectTimeline.h"

namespace KYZUVideoEngine::Cutbench {

using KYEdit::KYZUColor;
using KYEdit::KYZUTextAnimationEffect;
using KYEdit::KYZUTextTrack;

namespace {

// The same number as the centre code, so a caller cannot tell a missing track from centred text by
// this value alone.
constexpr int kNoTrackAlignment = 2;

// Both sides hold channels as fractions from 0 to 1, so nothing is rescaled: an 8-bit red of 51
// passes as 0.2, and 255 as 1.0.
KYZUColor engineColor(const QColor& color) {
    return KYZUColor{static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
                     static_cast<float>(color.blueF()), static_cast<float>(color.alphaF())};
}

QColor editorColor(const KYZUColor& color) {
    return QColor::fromRgbF(color.r, color.g, color.b, color.a);
}

}  // namespace

// The literal's bytes are decoded as UTF-8, so this source has to stay saved in that encoding.
QString TextTrackItemModel::defaultText() {
    return QString::fromUtf8("默认内容");
}

TextTrackItemModel::TextTrackItemModel(const QString& bubblePath, int startFrame, int durationFrames)
    : TrackItemModel(bubblePath, TrackContentText, startFrame) {
    const std::string font = enginePath(FontDataCache::instance()->defaultFontFile());
    ModelEditLock lock;
    KYEdit::KYZUEditManager* manager = lock.editManager();
    KYZUTextTrack* track = manager ? manager->createTextTrack(secondsOf(durationFrames), nullptr) : nullptr;
    if (!track) return;
    // The calls below reach the track through textTrack(), which needs this id; set any later,
    // they would find no track and leave the clip without text, bubble or place.
    setTrackId(track->uuid());
    mDuration = track->duration();
    track->setFontFile(font);
    setText(defaultText());
    // An empty path is fine here: setBubble then takes the branch that removes the bubble.
    setBubble(bubblePath);
    placeOnCanvas();
}

// The unnamed lock is held until the delegated constructor ends, which covers the base class's
// cloning as well as the animation copies, so no other holder of the lock gets in between the two.
TextTrackItemModel::TextTrackItemModel(const TextTrackItemModel& other)
    : TextTrackItemModel(other, ModelEditLock()) {}

TextTrackItemModel::TextTrackItemModel(const TextTrackItemModel& other, const ModelEditLock& /*hold*/)
    : TrackItemModel(other) {
    KYZUTextTrack* track = textTrack();
    if (!track) return;
    // The ids of animations cloned with the track are unknown to this model, which could then
    // neither replace nor remove them. They are cleared away and each role is copied afresh from
    // the source, with its new uuid recorded.
    for (KYZUTextAnimationEffect* effect : track->textAnimations())
        track->removeTextAnimation(effect->uuid());
    for (const int which : {0, 1, 2}) {
        KYZUTextAnimationEffect* source = other.animation(which);
        if (!source) continue;
        if (KYZUTextAnimationEffect* copy = track->addTextAnimationCopy(source, -1, nullptr)) {
            mAnimations.of(which) = copy->uuid();
        }
    }
}

// Null when the clip has no track and also when its track is of another kind; the methods below
// rely on this one check.
KYZUTextTrack* TextTrackItemModel::textTrack() const {
    return dynamic_cast<KYZUTextTrack*>(track());
}

// ---- attributes ----

// The timeline's bar shows the words.
void TextTrackItemModel::setText(const QString& text) {
    KYZUTextTrack* track = textTrack();
    if (!track) return;
    // The engine holds the content as UTF-8, and text() decodes it as such, so Chinese words
    // survive the round trip.
    track->setContent(text.toUtf8().toStdString());
    if (ProjectTimeline* timeline = ProjectModel::instance()->timeline()) timeline->clipContentChanged(this);
}

QString TextTrackItemModel::text() const {
    KYZUTextTrack* track = textTrack();
    return track ? QString::fromStdString(track->textAttribute().content) : QString();
}

void TextTrackItemModel::setTextColor(const QColor& color) {
    if (KYZUTextTrack* track = textTrack()) track->setFillColor(engineColor(color));
}

QColor TextTrackItemModel::textColor() const {
    KYZUTextTrack* track = textTrack();
    return track ? editorColor(track->textAttribute().fillColor) : QColor();
}

void TextTrackItemModel::setStrokeColor(const QColor& color) {
    if (KYZUTextTrack* track = textTrack()) track->setStrokeColor(engineColor(color));
}

QColor TextTrackItemModel::strokeColor() const {
    KYZUTextTrack* track = textTrack();
    return track ? editorColor(track->textAttribute().strokeColor) : QColor();
}

void TextTrackItemModel::setStrokeWidth(int width) {
    if (KYZUTextTrack* track = textTrack()) track->setStrokeWidth(static_cast<float>(width));
}

int TextTrackItemModel::strokeWidth() const {
    KYZUTextTrack* track = textTrack();
    // The engine keeps a float and the cast drops the fraction: a width of 2.7 reads as 2.
    // fontSize() does the same.
    return track ? static_cast<int>(track->textAttribute().strokeWidth) : 0;
}

void TextTrackItemModel::setFontSize(int size) {
    if (KYZUTextTrack* track = textTrack()) track->setFontSize(static_cast<float>(size));
}

int TextTrackItemModel::fontSize() const {
    KYZUTextTrack* track = textTrack();
    return track ? static_cast<int>(track->textAttribute().fontSize) : 0;
}

// The path is converted for the engine on the way in but not converted back by fontFile(), which
// returns it as the track stores it.
void TextTrackItemModel::setFontFile(const QString& path) {
    if (KYZUTextTrack* track = textTrack()) track->setFontFile(enginePath(path));
}

QString TextTrackItemModel::fontFile() const {
    KYZUTextTrack* track = textTrack();
    return track ? QString::fromStdString(track->textAttribute().fontFile) : QString();
}

QString TextTrackItemModel::fontFileName() const {
    const QString file = fontFile();
    return file.isEmpty() ? QString() : QFileInfo(file).fileName();
}

void TextTrackItemModel::setLetterSpacing(int spacing) {
    if (KYZUTextTrack* track = textTrack()) track->setTracking(spacing);
}

int TextTrackItemModel::letterSpacing() const {
    KYZUTextTrack* track = textTrack();
    return track ? track->textAttribute().tracking : 0;
}

void TextTrackItemModel::setVertical(int direction) {
    // Any value but 0 means vertical, so -1 and 5 both reach the engine as 1.
    if (KYZUTextTrack* track = textTrack()) track->setDirection(direction != 0 ? 1 : 0);
}

int TextTrackItemModel::isVertical() const {
    KYZUTextTrack* track = textTrack();
    return track ? track->textAttribute().direction : 0;
}

void TextTrackItemModel::setAlignment(int code) {
    if (KYZUTextTrack* track = textTrack()) track->setAlignment(code);
}

int TextTrackItemModel::alignment() const {
    KYZUTextTrack* track = textTrack();
    return track ? track->textAttribute().alignment : kNoTrackAlignment;
}

// ---- bubble ----

void TextTrackItemModel::setBubble(const QString& packagePath) {
    // Recorded before any check, so the path names the last bubble asked for even if its package
    // turns out unreadable. hasBubble() asks the track and tells whether a bubble is really there.
    mPath = packagePath;
    KYZUTextTrack* track = textTrack();
    if (!track) return;
    if (packagePath.isEmpty()) {
        ModelEditLock lock;
        track->removeBubble();
        return;
    }
    const KYEdit::KYZUResource package(KYEdit::KYZUResourceTypeTextBubble, enginePath(packagePath));
    if (!package.isValid()) {
        qWarning("TextTrackItemModel: %s is no text bubble package; the clip keeps its bubble",
                 qUtf8Printable(packagePath));
        return;
    }
    ModelEditLock lock;
    track->setBubble(package, nullptr);
}

bool TextTrackItemModel::hasBubble() const {
    KYZUTextTrack* track = textTrack();
    return track && track->bubble() && track->bubble()->isValid();
}

// ---- animations ----

KYZUTextAnimationEffect* TextTrackItemModel::animation(int which) const {
    // An empty id means the role has no animation. An id the track no longer knows depends on the
    // track's own lookup.
    const std::string& id = mAnimations.of(which);
    KYZUTextTrack* track = textTrack();
    return track && !id.empty() ? track->textAnimation(id) : nullptr;
}

KYZUTextAnimationEffect* TextTrackItemModel::entranceAnimation() const {
    return animation(0);
}

KYZUTextAnimationEffect* TextTrackItemModel::exitAnimation() const {
    return animation(1);
}

KYZUTextAnimationEffect* TextTrackItemModel::loopAnimation() const {
    return animation(2);
}

void TextTrackItemModel::setEntranceAnimation(const QString& packagePath) {
    setAnimation(packagePath, 0);
}

void TextTrackItemModel::setExitAnimation(const QString& packagePath) {
    setAnimation(packagePath, 1);
}

void TextTrackItemModel::setLoopAnimation(const QString& packagePath) {
    setAnimation(packagePath, 2);
}

void TextTrackItemModel::setAnimation(const QString& packagePath, int which) {
    std::string& id = mAnimations.of(which);
    KYZUTextAnimationEffect* existing = animation(which);
    KYZUTextTrack* track = textTrack();
    if (packagePath.isEmpty()) {
        // Without an effect to remove the lock is not taken, but the id is cleared either way, so
        // a stale one does not linger.
        if (existing && track) {
            ModelEditLock lock;
            track->removeTextAnimation(existing->uuid());
        }
        id.clear();
        return;
    }
    const KYEdit::KYZUResource package(KYEdit::KYZUResourceTypeTextAnimation, enginePath(packagePath));
    if (!package.isValid()) {
        qWarning("TextTrackItemModel: %s is no text animation package; the clip keeps its animation",
                 qUtf8Printable(packagePath));
        return;
    }
    if (!track) return;
    ModelEditLock lock;
    // Removal waits until the package is known to be readable. From here on there is no way back:
    // if the engine refuses the new animation, the role stays empty.
    if (existing) track->removeTextAnimation(existing->uuid());
    id.clear();
    // The length is worked out from the clip's duration at this moment, whatever the role;
    // setAnimationDuration can change it afterwards.
    KYZUTextAnimationEffect* effect =
        track->addTextAnimation(package, animationSeconds(mDuration), -1, nullptr);
    if (!effect) return;
    // The role decides how the effect follows and extends with the clip. The id is stored last,
    // once the effect is fully set up.
    const AnimationRole role = animationRoleOf(which);
    effect->setFollowType(role.followType);
    effect->setExtendType(role.extendType);
    id = effect->uuid();
}

void TextTrackItemModel::setAnimationDuration(double seconds, int which) {
    if (KYZUTextAnimationEffect* effect = animation(which)) effect->setDuration(seconds);
}

}  // namespace KYZUVideoEngine::Cutbench
