/*
 * Writes the state of the engine's tracks as lines of text, so that two states can be compared as
 * strings. The entry point goes through the manager's tracks, writes a common line for each and
 * then adds the lines of every track type it matches. The helpers append to one shared list and
 * only read from the engine. What they leave out, such as keyframe values, cannot show up as a
 * difference.
 */
#include "tests/support/editor/EngineState.h"

#include <vector>

#include <QStringList>

#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/KYZUAudio.h"
#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTextAnimationEffect.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUTrackAnimationEffect.h"
#include "Render/Edit/KYZUVideoEffect.h"

namespace kytest {

namespace {

using namespace KYEdit;

QString number(double value) {
    // Nine significant digits are enough to tell any two different floats apart: 0.1f comes out as
    // 0.100000001. Doubles that differ only beyond the ninth digit read the same.
    return QString::number(value, 'g', 9);
}

QString variantText(const KYZUVariant& value) {
    if (value.isNumber()) return number(value.getDouble());
    if (value.isString()) return QString::fromStdString(value.getString());
    if (value.isBool()) return value.getBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Values of other kinds all read alike, so a change from one such value to another does not
    // alter the text.
    return QStringLiteral("<other>");
}

QString effectText(KYZUBaseEffect& effect) {
    // The first call fills %1 to %3 together, and each later one takes the lowest marker left, so
    // the calls must stay in marker order. An effect "a" from 0 lasting 2.5 begins "a 0+2.5
    // follow".
    return QStringLiteral("%1 %2+%3 follow %4 extend %5 speed %6")
        .arg(QString::fromStdString(effect.uuid()), number(effect.startTime()), number(effect.duration()))
        .arg(effect.followType())
        .arg(effect.extendType())
        .arg(number(effect.speed()));
}

template <class Effect>
void addEffects(QStringList& out, const char* what, const std::vector<Effect*>& effects) {
    for (Effect* effect : effects) out << QLatin1String(what) + QLatin1Char(' ') + effectText(*effect);
}

void addRenderTrack(QStringList& out, KYZURenderTrack& track) {
    const KYZUVec2 position = track.position();
    const KYZUVec2 scale = track.scale();
    out << QStringLiteral("at %1,%2 scale %3,%4 rotation %5 opacity %6 flips %7%8")
               .arg(number(position.x), number(position.y), number(scale.x), number(scale.y),
                    number(track.rotation()), number(track.opacity()))
               .arg(track.isHorizontalFlip())
               .arg(track.isVerticalFlip());
    // Only the number of keys of properties 0 to 3 is written. Adding or removing a key shows, but
    // moving one or changing its value does not.
    for (int property = 0; property < 4; ++property) {
        out << QStringLiteral("keys %1: %2").arg(property).arg(track.keyframeCount(property));
    }
    // Filters are written here rather than through addEffects because their lines also carry the
    // alpha and the package path.
    std::vector<KYZUFilterEffect*> filters;
    track.filterEffects(filters);
    for (KYZUFilterEffect* filter : filters) {
        const KYZUResource* package = filter->resource();
        // A filter without a resource keeps its line, with nothing after "from".
        out << "filter " + effectText(*filter) + " alpha " + number(filter->alpha()) + " from " +
                   QString::fromStdString(package ? package->resourcePath() : std::string());
    }
    std::vector<KYZUVideoEffect*> videoEffects;
    track.videoEffects(videoEffects);
    addEffects(out, "video effect", videoEffects);
    std::vector<KYZUAnimationEffect*> animations;
    track.animationEffects(animations);
    addEffects(out, "animation", animations);
    std::vector<KYZUTrackAnimationEffect*> trackAnimations;
    track.trackAnimationEffects(trackAnimations);
    addEffects(out, "track animation", trackAnimations);
    std::vector<KYZUGenericEffect*> generics;
    track.genericEffects(generics);
    for (KYZUGenericEffect* generic : generics) {
        out << "generic " + effectText(*generic);
        for (const auto& [name, value] : generic->attributes()) {
            // Both texts go in with one call, so a marker such as %2 inside an attribute's name
            // stays as it is instead of being replaced.
            out << QStringLiteral("  %1 = %2").arg(QString::fromStdString(name), variantText(value));
        }
    }
}

void addMediaTrack(QStringList& out, KYZUMediaTrack& track) {
    const KYZUAffine& mask = track.maskAffine();
    out << QStringLiteral("mask %1 inverse %2 affine %3 %4 %5 %6 %7 %8")
               .arg(track.hasMask())
               .arg(track.isMaskInverse())
               .arg(number(mask.a), number(mask.b), number(mask.c), number(mask.d), number(mask.tx),
                    number(mask.ty));
    // A track without audio gets no sound line at all, so gaining or losing its sound changes the
    // number of lines.
    if (KYZUAudio* sound = track.audio()) {
        out << QStringLiteral("sound %1 fades %2 %3")
                   .arg(number(sound->volume()), number(sound->fadeIn()), number(sound->fadeOut()));
    }
}

void addTextTrack(QStringList& out, KYZUTextTrack& track) {
    const KYZUColor fill = track.fillColor();
    const KYZUColor stroke = track.strokeColor();
    // The content is written as it stands: a line break in it also breaks the line here, so lines
    // of the result do not map one to one to entries.
    out << "text " + QString::fromStdString(track.content()) + " font " +
               QString::fromStdString(track.fontFile());
    out << QStringLiteral("fill %1 %2 %3 %4 stroke %5 %6 %7 %8")
               .arg(number(fill.r), number(fill.g), number(fill.b), number(fill.a), number(stroke.r),
                    number(stroke.g), number(stroke.b), number(stroke.a));
    // Without a bubble the path is empty, but the line keeps its other fields.
    out << QStringLiteral("size %1 width %2 tracking %3 direction %4 alignment %5 bubble %6")
               .arg(number(track.fontSize()), number(track.strokeWidth()))
               .arg(track.tracking())
               .arg(track.direction())
               .arg(track.alignment())
               .arg(track.bubble() ? QString::fromStdString(track.bubble()->resourcePath()) : QString());
    for (KYZUTextAnimationEffect* animation : track.textAnimations()) {
        out << "text animation " + effectText(*animation);
    }
}

}  // namespace

// A null manager gives an empty string, the same as a manager without tracks, so a test that
// compares two states cannot tell these cases apart.
QString engineState(KYZUEditManager* manager) {
    if (!manager) return QString();
    QStringList out;
    // Tracks come in the order the manager's container yields them, and the result depends on that
    // order as well as on the tracks.
    for (const auto& [uuid, track] : manager->tracks()) {
        out << QStringLiteral("track %1 type %2 enabled %3 at %4 for %5 from %6")
                   .arg(QString::fromStdString(uuid))
                   .arg(static_cast<int>(track->type()))
                   .arg(track->isEnabled())
                   .arg(number(track->startTime()), number(track->duration()), number(track->sourceStart()));
        // The casts are separate tests, not alternatives: a track that matches several of these
        // types gets the lines of each, in this order. One that matches none has just the common
        // line.
        if (auto* render = dynamic_cast<KYZURenderTrack*>(track)) addRenderTrack(out, *render);
        if (auto* media = dynamic_cast<KYZUMediaTrack*>(track)) addMediaTrack(out, *media);
        if (auto* text = dynamic_cast<KYZUTextTrack*>(track)) addTextTrack(out, *text);
        if (auto* audio = dynamic_cast<KYZUAudioTrack*>(track)) {
            out << QStringLiteral("volume %1 fades %2 %3")
                       .arg(number(audio->volume()), number(audio->fadeIn()), number(audio->fadeOut()));
        }
    }
    return out.join(QLatin1Char('\n'));
}

}  // namespace kytest
