/*
 * Builds a small throwaway engine project for each picture, puts clips and one package into it,
 * draws it into a texture and reads the pixels back as an image. The public entry picks a builder
 * by kind; each builder makes a Project, adds its tracks and effects, and ends in drawAt, which
 * needs them in place. The Project owns the texture and the manager for one picture only, so no
 * engine state is carried between calls. A step the engine refuses ends in fail, whose exception
 * unwinds the Project.
 */
#include "tools/PresetPainter.h"

#include <GL/gl.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUStickerTrack.h"
#include "Render/Edit/KYZUTextAnimationEffect.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUTrackAnimationEffect.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/KYZUVideoEffect.h"

using namespace KYEdit;

namespace {

// Every clip lasts three seconds; an entrance or an exit one of them.
constexpr double kClipSeconds = 3.0;
// Also the length asked for a transition.
constexpr double kAnimationSeconds = 1.0;

// Callers hand over the error variable that the engine call filled. If it still reads
// KYZU_ERROR_NONE the message goes out without a number, so a bare null result is reported too.
[[noreturn]] void fail(const std::string& what, KYZU_ERROR_CODE error = KYZU_ERROR_NONE) {
    throw std::runtime_error(error == KYZU_ERROR_NONE ? what
                                                      : what + " (error " + std::to_string(error) + ")");
}

// Checks the package before any track or effect is made from it, so a folder of the wrong sort is
// reported as such and not as a failed load. The message leaves out the path; the caller has to
// add which package it was.
KYZUResource resourceOf(KYZUResourceType type, const std::string& path, const char* what) {
    KYZUResource resource(type, path);
    if (!resource.isValid()) fail(std::string("the engine does not take it as ") + what);
    return resource;
}

// The texture a project draws into, the host's own.
class Texture {
public:
    // Needs a current GL context. Only level 0 is given, and the default minifying filter expects
    // mipmaps, so without GL_LINEAR the texture would be incomplete when sampled. The null data
    // pointer reserves the storage and leaves its contents undefined until the engine draws.
    Texture(int width, int height) {
        glGenTextures(1, &mId);
        glBindTexture(GL_TEXTURE_2D, mId);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ~Texture() { glDeleteTextures(1, &mId); }
    // A copy would hold the same id and delete the texture twice.
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    GLuint id() const { return mId; }

private:
    GLuint mId = 0;
};

// One project of the picture's size, drawn on this thread: made, filled,
// drawn once and read back.
class Project {
public:
    // With clear set the background is transparent, for pictures that keep their alpha; otherwise
    // it is opaque black. The manager is given the texture's id, so the texture has to be made
    // first, which the member order ensures.
    Project(int width, int height, const std::string& font, bool clear)
        : mWidth(width), mHeight(height), mTexture(width, height) {
        KYZUOptions options(width, height, 25);
        options.setDefaultFontFile(font);
        mManager = std::make_unique<KYZUEditManager>(options, false, mTexture.id(), -1);
        mManager->setBackgroundColor(clear ? KYZUColor{0, 0, 0, 0} : KYZUColor{0, 0, 0, 1});
        mGroup = mManager->addGroupAtIndex(0);
    }
    // The manager goes while the texture it was given still exists. Keep mManager declared after
    // mTexture, so that the order also holds if the constructor throws.
    ~Project() { mManager.reset(); }
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    KYZUEditManager& manager() { return *mManager; }

    // A media clip of the still, filling the picture, at the time.
    KYZUMediaTrack& addStill(const std::string& path, double start) {
        KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
        KYZUMediaTrack* track = mManager->createMediaTrack(
            resourceOf(KYZUResourceTypeMediaFile, path, "a picture"), kClipSeconds, &error);
        if (!track) fail("the sample picture makes no clip", error);
        track->fitToComposite(true, 0);
        mGroup->addTrack(track, start);
        return *track;
    }

    void add(KYZURenderTrack& track) { mGroup->addTrack(&track, 0.0); }
    // In a row of its own over the others.
    void addOnTop(KYZURenderTrack& track) { mManager->addGroupAtIndex(-1)->addTrack(&track, 0.0); }
    KYZUTrackGroup& group() { return *mGroup; }

    // The frame at the time, the top row first; straight alpha.
    QImage drawAt(double seconds) {
        // Taken from the content at every call, so clips added or moved since the last draw count.
        // The time is set after it.
        mManager->setDuration(mManager->contentMaxTime(false));
        mManager->setCurrentTime(seconds);
        // The first draw loads the material; the second shows it whole.
        mManager->draw();
        mManager->draw();
        // The pixels come back with colour multiplied by alpha, and the conversion at the end
        // divides it out: a half-covered red read as (128, 0, 0, 128) becomes (255, 0, 0, 128).
        QImage picture(mWidth, mHeight, QImage::Format_RGBA8888_Premultiplied);
        mManager->beginReadContent();
        // Four bytes a pixel make each row a multiple of four, so GL's rows match QImage's without
        // padding at any width.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
        mManager->endReadContent();
        // GL keeps an error flag until it is asked for, so an error raised during the draws ends
        // up here as well.
        if (glGetError() != GL_NO_ERROR) fail("the drawn frame cannot be read back");
        // GL reads the bottom row first; mirrored() turns the picture upright.
        return picture.mirrored().convertToFormat(QImage::Format_ARGB32);
    }

private:
    int mWidth;
    int mHeight;
    Texture mTexture;
    std::unique_ptr<KYZUEditManager> mManager;
    KYZUTrackGroup* mGroup = nullptr;
};

// The time on a clip from 0 of the frame that shows an animation of the
// role: an entrance or an exit half-way, a loop (which repeats its
// template) a quarter into its first round, where the loops stand apart.
double shownAt(PresetRole role) {
    // An entrance gives 0.5 and an exit 3.0 - 0.5 = 2.5, the middle of the clip's last second. A
    // loop leaves the switch and takes the value below.
    switch (role) {
        case PresetRole::kEntrance:
            return kAnimationSeconds / 2;
        case PresetRole::kExit:
            return kClipSeconds - kAnimationSeconds / 2;
        case PresetRole::kLoop:
            break;
    }
    return 0.5;
}

// The animation's place on its clip, as the editor gives it.
void placeAnimation(KYZUBaseEffect& effect, PresetRole role) {
    // Use the same role here and in shownAt, or the frame drawn may fall outside the animation's
    // span. Entrance and exit differ in the follow type alone.
    switch (role) {
        case PresetRole::kEntrance:
            effect.setFollowType(1);
            effect.setExtendType(2);
            return;
        case PresetRole::kExit:
            effect.setFollowType(2);
            effect.setExtendType(2);
            return;
        case PresetRole::kLoop:
            effect.setFollowType(3);
            effect.setExtendType(0);
            return;
    }
}

// Pictures of the clips' own shape: a filter tile is as wide as the
// picture, effect, transition and animation tiles of a clip are upright,
// a sticker or text animation's square.
constexpr int kWideWidth = 192, kWideHeight = 108;
constexpr int kTallWidth = 134, kTallHeight = 240;
constexpr int kSquare = 160;

}  // namespace

PresetPainter::PresetPainter(std::string sample, std::string second, std::string font, std::string sticker)
    : mSample(std::move(sample)),
      mSecond(std::move(second)),
      mFont(std::move(font)),
      mSticker(std::move(sticker)) {}

// The role matters to the three animation kinds and is ignored for the others. There is no default
// case; a value outside the enum reaches the fail below, which never returns.
QImage PresetPainter::paint(const std::string& folder, PresetKind kind, PresetRole role) const {
    switch (kind) {
        case PresetKind::kBubble:
            return bubble(folder);
        case PresetKind::kSticker:
            return sticker(folder);
        case PresetKind::kFilter:
            return filter(folder);
        case PresetKind::kVideoEffect:
            return videoEffect(folder);
        case PresetKind::kTransition:
            return transition(folder);
        case PresetKind::kMediaAnimation:
            return mediaAnimation(folder, role);
        case PresetKind::kStickerAnimation:
            return stickerAnimation(folder, role);
        case PresetKind::kTextAnimation:
            return textAnimation(folder, role);
    }
    fail("no such kind of package");
}

QImage PresetPainter::filter(const std::string& folder) const {
    Project project(kWideWidth, kWideHeight, mFont, false);
    KYZUMediaTrack& still = project.addStill(mSample, 0.0);
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    // resourceOf throws before the engine is asked to add anything. The effect is given the clip's
    // full three seconds, so the frame at 1.0 lies well inside it.
    if (!still.addFilterEffect(resourceOf(KYZUResourceTypeFilter, folder, "a filter"), kClipSeconds, -1,
                               &error))
        fail("the filter does not load", error);
    return project.drawAt(1.0);
}

QImage PresetPainter::videoEffect(const std::string& folder) const {
    Project project(kTallWidth, kTallHeight, mFont, false);
    KYZUMediaTrack& still = project.addStill(mSample, 0.0);
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    if (!still.addVideoEffect(resourceOf(KYZUResourceTypeVideoEffect, folder, "a video effect"), kClipSeconds,
                              -1, &error))
        fail("the video effect does not load", error);
    return project.drawAt(1.0);
}

QImage PresetPainter::transition(const std::string& folder) const {
    Project project(kTallWidth, kTallHeight, mFont, false);
    KYZUMediaTrack& from = project.addStill(mSample, 0.0);
    // Starts where the first clip ends, at 3.0, so the two only touch until the tracks are
    // arranged.
    KYZUMediaTrack& to = project.addStill(mSecond, kClipSeconds);
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    if (!from.setTransition(resourceOf(KYZUResourceTypeTransition, folder, "a transition"), kAnimationSeconds,
                            &error))
        fail("the transition does not load", error);
    // Arranging may move the clips, so their times are read afterwards and not worked out from the
    // constants. If the second clip now starts at 2.0 and the first ends at 3.0, the frame drawn
    // is at 2.5.
    project.group().arrangeTracks(true);
    // The middle of the span where the two clips meet.
    const double end = from.startTime() + from.duration();
    return project.drawAt((to.startTime() + end) / 2);
}

QImage PresetPainter::mediaAnimation(const std::string& folder, PresetRole role) const {
    Project project(kTallWidth, kTallHeight, mFont, false);
    KYZUMediaTrack& still = project.addStill(mSample, 0.0);
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUAnimationEffect* animation = still.addAnimationEffect(
        resourceOf(KYZUResourceTypeAnimation, folder, "an animation"), kAnimationSeconds, -1, &error);
    if (!animation) fail("the animation does not load", error);
    placeAnimation(*animation, role);
    return project.drawAt(shownAt(role));
}

QImage PresetPainter::sticker(const std::string& folder) const {
    Project project(kSquare, kSquare, mFont, true);
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUStickerTrack* track = project.manager().createStickerTrack(
        resourceOf(KYZUResourceTypeSticker, folder, "a sticker"), kClipSeconds, &error);
    if (!track) fail("the sticker makes no clip", error);
    track->fitToComposite(false, 0);
    project.add(*track);
    return project.drawAt(1.0);
}

QImage PresetPainter::bubble(const std::string& folder) const {
    // Twice as wide as high, 216 by 108, and transparent around the bubble.
    Project project(2 * kWideHeight, kWideHeight, mFont, true);
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUTextTrack* text = project.manager().createTextTrack(kClipSeconds, &error);
    if (!text) fail("no text clip", error);
    text->setFontFile(mFont);
    text->setContent("Text");
    text->setFontSize(40.0f);
    if (!text->setBubble(resourceOf(KYZUResourceTypeTextBubble, folder, "a text bubble"), &error))
        fail("the bubble does not load", error);
    project.add(*text);
    // A bubble's size is known once a frame laid it out.
    project.drawAt(1.0);
    // Fitted only now, because before the first frame there is no size to fit; the picture of that
    // frame is dropped and a second one drawn.
    text->fitToComposite(false, 0);
    return project.drawAt(1.0);
}

QImage PresetPainter::stickerAnimation(const std::string& folder, PresetRole role) const {
    Project project(kSquare, kSquare, mFont, true);
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    // The sticker is the fixed one from the constructor; the folder under test supplies only the
    // motion.
    KYZUStickerTrack* track = project.manager().createStickerTrack(
        resourceOf(KYZUResourceTypeSticker, mSticker, "a sticker"), kClipSeconds, &error);
    if (!track) fail("the sticker makes no clip", error);
    track->fitToComposite(false, kSquare / 8);
    project.add(*track);
    KYZUTrackAnimationEffect* animation = track->addTrackAnimationEffect(
        resourceOf(KYZUResourceTypeTrackAnimation, folder, "a sticker animation"), kAnimationSeconds, -1,
        &error);
    if (!animation) fail("the sticker animation does not load", error);
    placeAnimation(*animation, role);
    return project.drawAt(shownAt(role));
}

// The text moves over the sample still, as a title over a clip.
QImage PresetPainter::textAnimation(const std::string& folder, PresetRole role) const {
    Project project(kSquare, kSquare, mFont, false);
    project.addStill(mSample, 0.0);
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUTextTrack* text = project.manager().createTextTrack(kClipSeconds, &error);
    if (!text) fail("no text clip", error);
    text->setFontFile(mFont);
    text->setContent("Text");
    text->setFontSize(64.0f);
    text->setFillColor(KYZUColor{1.0f, 0.85f, 0.3f, 1.0f});
    // The still stays in the first group and the text gets a row above it, so the text is not
    // hidden. The track joins the project before the animation is added to it.
    project.addOnTop(*text);
    KYZUTextAnimationEffect* animation = text->addTextAnimation(
        resourceOf(KYZUResourceTypeTextAnimation, folder, "a text animation"), kAnimationSeconds, -1, &error);
    if (!animation) fail("the text animation does not load", error);
    placeAnimation(*animation, role);
    return project.drawAt(shownAt(role));
}
