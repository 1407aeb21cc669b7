// Text tracks' bubbles and text animations: what the bubble manager shows,
// what it reports each frame, and how text animations take their timing.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUTextAnimationEffect.h"
#include "Render/Edit/effects/BubbleTemplateContext.h"
#include "Render/Edit/effects/KYTextAnimationEffectImpl.h"
#include "Render/Edit/effects/KYTextBubbleManager.h"
#include "Render/Edit/effects/ZuBubbleComp.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYTextTrackImpl.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/text/animation/TextAnimatorGroup.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/BubblePackages.h"
#include "tests/support/TextPackageFolders.h"

using namespace KYEdit;
using KYVideoEngine::Core::RenderManager;
using KYVideoEngine::Core::TextAnimatorGroup;
using KYVideoEngine::Core::TimeUnit;

namespace {

// These tests drive a text track through its bubble manager in two ways. Tracks in a group are
// drawn through the test project and judged by pixels, source keys and flags; tracks outside a
// group are stepped by calling the manager's update and judged by the bits it returns. Bubble and
// animation packages are written into a temporary folder first and handed over as resources.
// Changes to bubbles and animation groups reach the picture at a later update or draw, so the
// order of edits, draws and checks matters in the tests.
constexpr int32_t kBubbleFlags = 0x21001;
constexpr int32_t kPlainTextFlags =
    KYVideoEngine::Core::RenderLayer::kFlagAudioVideo | KYVideoEngine::Core::RenderLayer::kFlagTextSource;
// All three channels lie below 200, so neither inkOf nor whitePixels takes the bare plate for
// white text.
const kytest::Rgba kPlate{0x20, 0x40, 0xC0, 255};

// The rectangle of the white pixels of a picture, rows from the top.
struct Ink {
    // Starts inside out, so the first white pixel sets all four edges. With no white pixel left
    // stays at 1048576 and right at -1, and a check such as left - edge < 10 fails instead of
    // passing on an empty picture.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int centreX() const { return (left + right) / 2; }
};

// Scans the whole picture and widens the rectangle at each pixel whose red, green and blue all
// reach 200. The buffer must hold width * height * 4 bytes, as the indices are not checked against
// its size.
Ink inkOf(const std::vector<uint8_t>& rgba, int width, int height) {
    Ink ink;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const size_t at =
                (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            if (rgba[at] < 200 || rgba[at + 1] < 200 || rgba[at + 2] < 200) continue;
            // The buffer's first row is the bottom of the picture: with height 360, row 0 becomes
            // y 359 and row 359 becomes y 0.
            const int y = height - 1 - row;
            // The braced list is worked out in full from the old edges before it is assigned, so
            // ink can be read and replaced in one statement.
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
                   std::max(ink.bottom, y)};
        }
    }
    return ink;
}

int whitePixels(const std::vector<uint8_t>& rgba) {
    int count = 0;
    // Adding 3 to the index, rather than taking it from the size, keeps the unsigned sum from
    // wrapping on an empty buffer, which counts as 0.
    for (size_t at = 0; at + 3 < rgba.size(); at += 4) {
        if (rgba[at] > 200 && rgba[at + 1] > 200 && rgba[at + 2] > 200) ++count;
    }
    return count;
}

class TextBubble : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp returns before the project is made and keeps the test body from running,
        // so the tests may use mProject without a null check.
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        mProject = std::make_unique<kytest::EditTestProject>(640, 360);
    }

    KYEditManagerInternal* internal() { return mProject->manager().internal(); }
    RenderManager* root() { return internal()->renderManager(); }

    // A text track of 6 s, drawn when in a group.
    KYTextTrackImpl* textTrack(bool drawn) {
        // Preset to an error, so that a call which succeeds without writing its result code fails
        // the check below.
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUTextTrack* track = mProject->manager().createTextTrack(6.0, &error);
        EXPECT_EQ(error, KYZU_ERROR_NONE);
        if (!track) return nullptr;
        track->setContent("Hello");
        if (drawn) {
            // The group is made for the first drawn track and shared by later ones. A track left
            // out of it has to be stepped with updateAt.
            if (!mGroup) mGroup = mProject->manager().addGroupAtIndex(0);
            mGroup->addTrackById(track->uuid(), track->startTime());
        }
        return dynamic_cast<KYTextTrackImpl*>(track);
    }
    // Each name becomes a folder under mDir, so packages that must exist side by side need
    // different names.
    KYZUResource bubble(const kytest::BubblePackage& package, const std::string& name) {
        return KYZUResource(KYZUResourceTypeTextBubble, kytest::writePackage(mDir, name, package));
    }
    KYZUResource bubble(bool textSource = true) {
        // The two variants get folders of their own, so one test could use both without the second
        // overwriting the first.
        return KYZUResource(KYZUResourceTypeTextBubble,
                            kytest::textBubblePackage(mDir, textSource ? "cloud" : "bare", textSource));
    }
    KYZUResource animation(const std::string& name, int frames = 10) {
        return KYZUResource(KYZUResourceTypeTextAnimation, kytest::textAnimationPackage(mDir, name, frames));
    }
    // Adds an animation and sets its window to [start, start + duration) on the track. The add
    // call takes no start time, so that is set afterwards. Returns null when the track refuses the
    // resource, which callers assert on.
    KYTextAnimationEffectImpl* addAnimation(KYTextTrackImpl* track, double start, double duration,
                                            const std::string& name = "rise") {
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        auto* made = dynamic_cast<KYTextAnimationEffectImpl*>(
            track->addTextAnimation(animation(name), duration, -1, &error));
        EXPECT_EQ(error, KYZU_ERROR_NONE);
        if (made) {
            made->setFollowType(1);
            made->setStartTime(start);
            made->setDuration(duration);
        }
        return made;
    }
    // Steps the manager by hand at 25 frames a second, without drawing. In the result, bit 1 tells
    // of a changed source and bit 2 of a changed animation set; 3 means both.
    static unsigned updateAt(KYTextTrackImpl* track, double seconds) {
        return track->bubbleManager()->update(TimeUnit(seconds, 25.0));
    }

    // Declared before mProject, so it is destroyed after it: the package folders outlast the
    // project that uses them.
    kytest::TempDir mDir;
    std::unique_ptr<kytest::EditTestProject> mProject;
    KYZUTrackGroup* mGroup = nullptr;
};

bool startsWith(const std::string& text, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned. An empty prefix matches any text.
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// Follows the source key and flags through a whole cycle. The key keeps its value until a draw,
// while the track's size already follows the bubble when setBubble returns.
TEST_F(TextBubble, ATrackShowsPlainTextThenTheBubbleThenPlainTextAgain) {
    KYTextTrackImpl* track = textTrack(true);
    ASSERT_NE(track, nullptr);
    mProject->drawAt(0.5);
    // Copied as a string, since the track's key changes with the bubble and the old one is needed
    // to look the retired source up.
    const std::string plain = track->sourceKey();
    EXPECT_TRUE(startsWith(plain, "p_text_")) << plain;
    EXPECT_EQ(track->flags(), kPlainTextFlags);

    ASSERT_TRUE(track->setBubble(bubble(), nullptr));
    EXPECT_EQ(track->width(), 400);
    EXPECT_EQ(track->height(), 200);
    mProject->drawAt(0.5);
    const std::string shown = track->sourceKey();
    EXPECT_TRUE(startsWith(shown, "bubble_m_")) << shown;
    EXPECT_EQ(track->flags(), kBubbleFlags);
    const auto bounds = track->bubbleManager()->textBounds();
    EXPECT_FLOAT_EQ(bounds.width(), 400.0f);
    EXPECT_FLOAT_EQ(bounds.height(), 200.0f);
    // The plain text goes the frame after the bubble came.
    EXPECT_NE(root()->findSource(plain), nullptr);
    mProject->drawAt(0.5);
    EXPECT_EQ(root()->findSource(plain), nullptr);
    // The bubble's plate stands centred where the track does, with the
    // track's text in white on it.
    EXPECT_TRUE(kytest::near(mProject->pixel(130, 90), kPlate));
    EXPECT_TRUE(kytest::near(mProject->pixel(509, 269), kPlate));
    EXPECT_FALSE(kytest::near(mProject->pixel(110, 90), kPlate));
    EXPECT_GT(whitePixels(mProject->pixels()), 0);

    track->removeBubble();
    mProject->drawAt(0.5);
    EXPECT_TRUE(startsWith(track->sourceKey(), "p_text_")) << track->sourceKey();
    EXPECT_EQ(track->flags(), kPlainTextFlags);
    // Unlike the plain text, which lasts one frame longer, the bubble's source is gone after the
    // first draw that follows its removal.
    EXPECT_EQ(root()->findSource(shown), nullptr);
    EXPECT_FALSE(track->bubbleManager()->hasBubble());
}

// Puts three bubbles in turn on the same track, each replacing the last, and measures the white
// pixels against the box in the package. Align 0 is left, 1 is right and 2 is centred.
TEST_F(TextBubble, TheWordsStandInTheBoxOfTheBubblesTextAlignedAsItSays) {
    KYTextTrackImpl* track = textTrack(true);
    ASSERT_NE(track, nullptr);
    struct Case {
        // Left, top, width and height. The first case, {150, 30, 220, 60}, covers x 270 to 490 and
        // y 110 to 170 in the picture.
        std::array<int, 4> bound;  // on the 400 x 200 plate
        int align;
    };
    // Boxes away from the plate's corner; the text shrinks to fit each.
    const Case cases[] = {{{150, 30, 220, 60}, 0}, {{40, 100, 320, 80}, 2}, {{60, 20, 300, 50}, 1}};
    // The plate stands centred in the 640 x 360 picture.
    const int plateLeft = 120, plateTop = 80;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        kytest::BubblePackage package;
        package.bound = c.bound;
        package.align = c.align;
        // The running number gives each package a new folder (box0, box1, box2), so a package is
        // not written over the one the track still shows.
        ASSERT_TRUE(track->setBubble(bubble(package, "box" + std::to_string(n++)), nullptr));
        // The bubble's alignment becomes the track's own as soon as it is set, before a draw.
        EXPECT_EQ(track->alignment(), c.align);
        mProject->drawAt(0.5);
        mProject->drawAt(0.5);
        const Ink ink = inkOf(mProject->pixels(), 640, 360);
        const int left = plateLeft + c.bound[0], top = plateTop + c.bound[1];
        const int right = left + c.bound[2], bottom = top + c.bound[3];
        // Tall letters may rise a little over the box: the first baseline
        // lies 0.7 of the text size below its top.
        EXPECT_GE(ink.left, left);
        // The allowance is a tenth of the box height, for example 6 pixels for a box 60 high.
        EXPECT_GE(ink.top, top - c.bound[3] / 10);
        EXPECT_LE(ink.right, right);
        EXPECT_LE(ink.bottom, bottom);
        // The glyphs' side bearings are all that parts the words from an edge.
        if (c.align == 0) {
            EXPECT_LT(ink.left - left, 10);
        } else if (c.align == 1) {
            EXPECT_LT(right - ink.right, 10);
        } else {
            EXPECT_NEAR(ink.centreX(), (left + right) / 2, 6);
        }
    }
    // The host's alignment holds from then on.
    track->setAlignment(0);
    mProject->drawAt(0.5);
    // The last bubble was right aligned in a box starting 60 pixels into the plate. Moved to the
    // left, its ink must begin within 10 pixels of x 180, which shows that the bubble does not put
    // its own alignment back at the draw.
    EXPECT_LT(inkOf(mProject->pixels(), 640, 360).left - (plateLeft + 60), 10);
}

// Works on the manager without drawing. Each change is reported by the next update and by that one
// only, even though the time stays at 0.0, so the bit stands for a change of source and not for
// the passing of time.
TEST_F(TextBubble, UpdateReportsEveryBubbleChangeOnce) {
    KYTextTrackImpl* track = textTrack(false);
    ASSERT_NE(track, nullptr);
    KYTextBubbleManager* manager = track->bubbleManager();
    // A new track reports a change too, as its plain text source appears for the first time.
    EXPECT_EQ(updateAt(track, 0.0), 1u);
    EXPECT_EQ(updateAt(track, 0.0), 0u);
    manager->setBubble(bubble());
    EXPECT_EQ(updateAt(track, 0.0), 1u);
    EXPECT_TRUE(manager->showsBubble());
    EXPECT_TRUE(startsWith(manager->sourceKey(), "bubble_m_"));
    EXPECT_EQ(updateAt(track, 0.0), 0u);
    manager->removeBubble();
    EXPECT_EQ(updateAt(track, 0.0), 1u);
    EXPECT_TRUE(startsWith(manager->sourceKey(), "p_text_"));
}

// A time past the end must wrap instead of stopping at the last frame: 5.0 s comes back as 1.0 s,
// as in a loop of 2 s or 4 s.
TEST_F(TextBubble, TheBubbleCompositionLoopsItsAnimation) {
    KYTextTrackImpl* track = textTrack(false);
    ASSERT_NE(track, nullptr);
    track->bubbleManager()->setBubble(bubble());
    // The bubble is taken in by an update, so this comes before the context is asked for; the
    // track is in no group and no draw would do it.
    updateAt(track, 0.0);
    BubbleTemplateContext* context = track->bubbleManager()->bubbleContext();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->mainComp, nullptr);
    context->mainComp->setCurrentTime(TimeUnit(5.0, 25.0));
    EXPECT_NEAR(context->mainComp->currentTime().seconds(), 1.0, 1e-6);
}

// The plate's opacity over the project's black ground, from its blue.
double plateOpacity(const kytest::Rgba& seen) {
    return static_cast<double>(seen[2]) / static_cast<double>(kPlate[2]);
}

// Samples one bare point of the plate while a fade in and a fade out run, and holds it against the
// opacity the text provider reports for the words.
TEST_F(TextBubble, TheBubbleComesInAndGoesOutWithItsWords) {
    KYTextTrackImpl* track = textTrack(true);
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(track->setBubble(bubble(), nullptr));
    // Without animations the plate stands at its own opacity from the start.
    for (double t : {5.96, 0.0, 0.0}) mProject->drawAt(t);
    EXPECT_TRUE(kytest::near(mProject->pixel(130, 90), kPlate));
    // The animations come at the frame shown, the first case draws it again.
    // A fade in over the first second and a fade out over the last.
    const struct {
        const char* name;
        bool in;
        double start;
    } roles[] = {{"in", true, 0.0}, {"out", false, 5.0}};
    for (const auto& role : roles) {
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        const KYZUResource fade(KYZUResourceTypeTextAnimation,
                                kytest::textFadePackage(mDir, role.name, role.in));
        auto* made = dynamic_cast<KYTextAnimationEffectImpl*>(track->addTextAnimation(fade, 1.0, -1, &error));
        ASSERT_NE(made, nullptr);
        made->setFollowType(1);
        made->setStartTime(role.start);
        made->setDuration(1.0);
        // With this extend type the group's speed is its preset's length over the effect's, so
        // each fade fills exactly its 1 s window.
        made->setExtendType(2);
    }
    struct Case {
        double seconds, low, high;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.05}, {0.5, 0.4, 0.7}, {3.0, 0.97, 1.02}, {5.5, 0.3, 0.6}, {5.96, 0.0, 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        mProject->drawAt(c.seconds);
        const double plate = plateOpacity(mProject->pixel(130, 90));
        EXPECT_GE(plate, c.low);
        EXPECT_LE(plate, c.high);
        // The ranges above would let plate and words drift apart; this ties the two together at
        // every sampled time.
        EXPECT_NEAR(plate, track->bubbleManager()->textProvider()->wordsOpacity(), 0.03);
    }
    // Without its animations the bubble stands at full strength again.
    for (KYZUTextAnimationEffect* animation : track->textAnimations())
        track->removeTextAnimation(animation->uuid());
    // A removal is carried out by the next draw; the second draw gives a frame that starts without
    // the animations.
    for (double t : {0.0, 0.0}) mProject->drawAt(t);
    EXPECT_TRUE(kytest::near(mProject->pixel(130, 90), kPlate));
}

// Such a template is accepted and stays set on the track, yet no context is built for it and the
// source remains the plain text. hasBubble therefore does not tell whether a bubble is shown.
TEST_F(TextBubble, ATemplateWithoutItsTextSourceKeepsThePlainText) {
    KYTextTrackImpl* track = textTrack(true);
    ASSERT_NE(track, nullptr);
    mProject->drawAt(0.5);
    ASSERT_TRUE(track->setBubble(bubble(false), nullptr));
    EXPECT_TRUE(track->bubbleManager()->hasBubble());
    mProject->drawAt(0.5);
    EXPECT_TRUE(startsWith(track->sourceKey(), "p_text_")) << track->sourceKey();
    EXPECT_EQ(track->flags(), kPlainTextFlags);
    EXPECT_EQ(track->bubbleManager()->bubbleContext(), nullptr);
}

// The windows are [1, 2) and [3, 4). An update reports bit 2 when the set of active groups differs
// from the one before, so both the opening and the closing edge count, while times inside or
// between windows give 0.
TEST_F(TextBubble, AnimationWindowsChangeTheAnimationSetAtTheirEdges) {
    KYTextTrackImpl* track = textTrack(false);
    ASSERT_NE(track, nullptr);
    ASSERT_NE(addAnimation(track, 1.0, 1.0), nullptr);
    ASSERT_NE(addAnimation(track, 3.0, 1.0), nullptr);
    struct Step {
        double t;
        unsigned flags;
    };
    // The first update also takes both new groups and shows the first source.
    const std::vector<Step> steps = {{0.0, 3u}, {0.5, 0u}, {1.0, 2u}, {1.5, 0u}, {2.0, 2u},
                                     {2.5, 0u}, {3.0, 2u}, {3.5, 0u}, {4.0, 2u}};
    for (const Step& step : steps) EXPECT_EQ(updateAt(track, step.t), step.flags) << step.t;
    // A new package for the first: its group is taken over at the next update.
    std::vector<KYZUTextAnimationEffect*> effects = track->textAnimations();
    ASSERT_EQ(effects.size(), 2u);
    ASSERT_TRUE(effects[0]->setResource(animation("fall", 20), nullptr));
    // The time is unchanged and neither window is open at 4.0 s, so the bit can come only from the
    // group that was swapped in. The update after it gives 0, as the group is taken over once.
    EXPECT_EQ(updateAt(track, 4.0), 2u);
    EXPECT_EQ(updateAt(track, 4.0), 0u);
}

// Checks the window and then how extend type and speed turn into the group's loop flag and speed.
TEST_F(TextBubble, TextAnimationsTakeTheirTimingFromTheEffect) {
    KYTextTrackImpl* track = textTrack(false);
    ASSERT_NE(track, nullptr);
    KYTextAnimationEffectImpl* effect = addAnimation(track, 0.5, 2.0);
    ASSERT_NE(effect, nullptr);
    TextAnimatorGroup* group = effect->animatorGroup();
    ASSERT_NE(group, nullptr);
    // The window is half open: 0.5 s is inside and 0.5 + 2.0 = 2.5 s is already outside.
    for (double t : {0.5, 1.5, 2.4999}) EXPECT_TRUE(group->isActiveAt(t)) << t;
    for (double t : {0.4999, 2.5, 3.0}) EXPECT_FALSE(group->isActiveAt(t)) << t;

    struct Case {
        int extend;
        float speed;
        bool loop;
        float groupSpeed;
    };
    // The preset lasts 1.0 s, the effect 2.0 s.
    const Case cases[] = {
        {2, 1.0f, false, 0.5f}, {0, 2.0f, true, 2.0f}, {1, 2.0f, true, 1.0f}, {3, 2.0f, false, 1.0f}};
    for (const Case& c : cases) {
        effect->setSpeed(c.speed);
        effect->setExtendType(c.extend);
        EXPECT_EQ(group->loop(), c.loop) << c.extend;
        EXPECT_FLOAT_EQ(group->speed(), c.groupSpeed) << c.extend;
    }
    // An unknown extend type leaves the timing as it was.
    effect->setExtendType(9);
    // These are the values left by type 3, the last case above; reordering the cases would change
    // what is expected here.
    EXPECT_FALSE(group->loop());
    EXPECT_FLOAT_EQ(group->speed(), 1.0f);
}

// A new package leaves a pending group until someone takes it. Here the second arrives before the
// first was taken, so there must be one group to take, and it must be the second.
TEST_F(TextBubble, ASecondPackageBeforeAFrameReplacesTheFirstPendingGroup) {
    KYTextTrackImpl* track = textTrack(false);
    ASSERT_NE(track, nullptr);
    KYTextAnimationEffectImpl* effect = addAnimation(track, 0.0, 2.0);
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->setResource(animation("fall", 20), nullptr));
    EXPECT_TRUE(effect->takePendingGroup());
    // Taking clears the pending mark, which is why an update reports a new group just once.
    EXPECT_FALSE(effect->takePendingGroup());
    ASSERT_NE(effect->animatorGroup(), nullptr);
    EXPECT_EQ(effect->animatorGroup()->durationFrames(), 20);

    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    // A valid resource of the wrong kind and an empty resource give different codes, so a code
    // left over from the first call would not pass the second check.
    EXPECT_FALSE(effect->setResource(bubble(), &error));
    EXPECT_EQ(error, KYZU_ERROR_RESOURCE_TYPE);
    EXPECT_FALSE(effect->setResource(KYZUResource(), &error));
    EXPECT_EQ(error, KYZU_ERROR_INVALID_RESOURCE);
    // Refused resources leave the current group in place: still the 20 frames of the second
    // package.
    EXPECT_EQ(effect->animatorGroup()->durationFrames(), 20);
}

// Writes one track's manager to JSON and reads it into a second track. Resources are stored as
// paths, so the packages must still be on disk when they are read.
TEST_F(TextBubble, ABubbleAndItsAnimationsSurviveTheJson) {
    KYTextTrackImpl* track = textTrack(false);
    ASSERT_NE(track, nullptr);
    track->bubbleManager()->setBubble(bubble());
    KYTextAnimationEffectImpl* first = addAnimation(track, 0.5, 1.0, "rise");
    KYTextAnimationEffectImpl* second = addAnimation(track, 2.0, 1.5, "fall");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Set on one effect only, so the comparison covers an extend type chosen by the caller beside
    // an untouched one.
    second->setExtendType(3);

    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    track->bubbleManager()->toJson(writer);
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, buffer.GetString()));

    KYTextTrackImpl* copy = textTrack(false);
    ASSERT_NE(copy, nullptr);
    copy->bubbleManager()->fromJson(document);
    ASSERT_TRUE(copy->bubbleManager()->hasBubble());
    EXPECT_EQ(copy->bubble()->resourcePath(), track->bubble()->resourcePath());
    const std::vector<KYZUTextAnimationEffect*> read = copy->textAnimations();
    // Must stop the test on a mismatch, as the loop below indexes the two originals by the read
    // list's size.
    ASSERT_EQ(read.size(), 2u);
    const KYTextAnimationEffectImpl* originals[] = {first, second};
    for (size_t i = 0; i < read.size(); ++i) {
        // The effects themselves are not const, only the array's view of them, so casting that
        // away to call their getters is well defined.
        auto* original = const_cast<KYTextAnimationEffectImpl*>(originals[i]);
        EXPECT_EQ(read[i]->resource()->resourcePath(), original->resource()->resourcePath()) << i;
        EXPECT_DOUBLE_EQ(read[i]->startTime(), original->startTime()) << i;
        EXPECT_DOUBLE_EQ(read[i]->duration(), original->duration()) << i;
        EXPECT_EQ(read[i]->extendType(), original->extendType()) << i;
        // The effects keep their stored ids, even though the original track still holds effects
        // with the same ones.
        EXPECT_EQ(read[i]->uuid(), original->uuid()) << i;
    }
}

// Removal has two stages: the effect can no longer be looked up at once, while its group stays
// with the text provider until the next draw.
TEST_F(TextBubble, ARemovedAnimationLeavesTheTextSourceBeforeItGoes) {
    KYTextTrackImpl* track = textTrack(true);
    ASSERT_NE(track, nullptr);
    KYTextAnimationEffectImpl* effect = addAnimation(track, 0.0, 3.0);
    ASSERT_NE(effect, nullptr);
    mProject->drawAt(0.5);
    KYVideoEngine::Core::TextSourceProvider* provider = track->bubbleManager()->textProvider();
    ASSERT_NE(provider, nullptr);
    // Without this, the check for an empty list below could pass because the group had never
    // arrived.
    ASSERT_EQ(provider->animatorGroups().size(), 1u);

    // Taken as a copy before the removal, since the effect must not be touched once it is removed.
    const std::string id = effect->uuid();
    EXPECT_TRUE(track->removeTextAnimation(id));
    EXPECT_FALSE(track->removeTextAnimation(id));
    EXPECT_EQ(track->textAnimation(id), nullptr);
    // The next draw runs the deletion first: nothing holds the group after.
    mProject->drawAt(0.6);
    EXPECT_TRUE(provider->animatorGroups().empty());
    // One more frame after the deletion, which would reach the group again if anything still
    // pointed to it.
    mProject->drawAt(0.7);
}
