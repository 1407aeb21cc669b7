/*
 * Pins down what the brush kinds accept, refuse and clamp. Factories return raw pointers that the
 * tests own, and the kind fixed there decides which later setters take effect. Setters for colours
 * and stops report a refusal by returning false, while setTransform and setImagePattern leave an
 * unsuitable brush unchanged without a result.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Render/Shape/Brush.h"

using namespace KYVideoEngine::Core;

namespace {

const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);
const Color kGreen(0, 1, 0, 1);

}  // namespace

TEST(Brush, FactoriesAndKinds) {
    std::unique_ptr<Brush> solid(Brush::solidColor(kRed));
    EXPECT_EQ(solid->type(), static_cast<int>(BrushType::SolidColor));
    Color c;
    ASSERT_TRUE(solid->color(&c));
    EXPECT_EQ(c, kRed);
    EXPECT_FALSE(solid->setStartColor(kBlue));
    EXPECT_FALSE(solid->addStop(kBlue, 0.5f));
    // A kind without an extent answers -1, -1, so callers must not take it for a size.
    EXPECT_EQ(solid->extent(), Vec2(-1, -1));

    // Two equal colours give a solid brush of the first.
    std::unique_ptr<Brush> same(Brush::linearGradient(0, 0, 10, 0, kRed, Color(1, 0, 0, 1.0000001f)));
    // The alphas are written one float step apart and still count as equal.
    EXPECT_EQ(same->type(), static_cast<int>(BrushType::SolidColor));
    // The choice is final: a gradient made from equal colours cannot be given a second colour
    // later.
    EXPECT_FALSE(same->setStartColor(kBlue));

    std::unique_ptr<Brush> linear(Brush::linearGradient(1, 2, 10, 20, kRed, kBlue));
    EXPECT_EQ(linear->type(), static_cast<int>(BrushType::LinearGradient));
    EXPECT_EQ(linear->complexPoint(), Vec2(1, 2));
    // For a linear gradient this is the end point as passed in, not the distance from the start.
    EXPECT_EQ(linear->extent(), Vec2(10, 20));
    EXPECT_TRUE(linear->setEndColor(kGreen));
    ASSERT_TRUE(linear->endColor(&c));
    EXPECT_EQ(c, kGreen);
    EXPECT_EQ(linear->stopCount(), 2);
    Mat4 moved;
    moved.setToTranslation(5, 5, 0);
    linear->setTransform(moved);
    EXPECT_EQ(linear->transform(), Mat4());  // two-colour kinds keep the identity
    EXPECT_EQ(linear->texture(), GLTexture());

    std::unique_ptr<Brush> radial(Brush::radialGradient(3, 4, 7, kRed, kBlue));
    EXPECT_EQ(radial->radius(), 7.0f);
    std::unique_ptr<Brush> focal(Brush::focalGradient(1, 1, 2, 2, 9));
    EXPECT_EQ(focal->extent(), Vec2(2, 2));
    focal->setTransform(moved);
    EXPECT_EQ(focal->transform(), moved);
    focal->setAlpha(1.5f);
    // Alpha is clamped to 0..1 rather than refused.
    EXPECT_EQ(focal->alpha(), 1.0f);
    focal->setAlpha(-1.0f);
    EXPECT_EQ(focal->alpha(), 0.0f);
}

TEST(Brush, StopsKeepTheirOrderAndLimit) {
    std::unique_ptr<Brush> brush(Brush::linearGradientStops(0, 0, 1, 0));
    EXPECT_TRUE(brush->addStop(kBlue, 1.0f));
    EXPECT_TRUE(brush->addStop(kRed, 0.0f));
    EXPECT_TRUE(brush->addStop(kGreen, 0.5f));
    EXPECT_EQ(brush->stopCount(), 3);
    EXPECT_EQ(brush->offsets(), (std::vector<float>{1.0f, 0.0f, 0.5f}));  // insertion order
    EXPECT_EQ(brush->colors()[0], kBlue);

    // The same offset replaces that stop's colour.
    EXPECT_TRUE(brush->addStop(kRed, 0.5f));
    EXPECT_EQ(brush->stopCount(), 3);
    EXPECT_EQ(brush->colors()[2], kRed);
    // Clamping comes before the search for an equal offset: 1.7 becomes 1 and recolours stop 0,
    // and -0.2 becomes 0 and recolours stop 1. Neither adds a stop.
    EXPECT_TRUE(brush->addStop(kRed, 1.7f));
    EXPECT_TRUE(brush->addStop(kGreen, -0.2f));
    EXPECT_EQ(brush->colors()[0], kRed);  // 1.7 stored as 1
    EXPECT_EQ(brush->colors()[1], kGreen);

    // Moving a stop onto another's offset leaves one distinct offset fewer.
    EXPECT_TRUE(brush->setStopOffset(2, 1.0f));
    EXPECT_EQ(brush->stopCount(), 2);
    float offset = -1;
    // Index 2 was valid before the merge, so indices must be checked again after an offset
    // changes.
    EXPECT_FALSE(brush->stopOffset(2, &offset));
    EXPECT_TRUE(brush->stopOffset(1, &offset));
    EXPECT_EQ(offset, 0.0f);
    EXPECT_TRUE(brush->setStopColor(1, kBlue));
    Color c;
    EXPECT_TRUE(brush->stopColor(1, &c));
    EXPECT_EQ(c, kBlue);

    std::unique_ptr<Brush> full(Brush::sweepGradientStops(0, 0));
    // The 21 stops run from 0 / 20 to 20 / 20, so their offsets are distinct and within range;
    // clamped or equal offsets would merge and never fill the brush.
    for (int i = 0; i < Brush::kMaxStops; ++i)
        EXPECT_TRUE(full->addStop(kRed, static_cast<float>(i) / 20.0f)) << i;
    EXPECT_FALSE(full->addStop(kBlue, 0.99f));
    EXPECT_FALSE(full->addStop(kBlue, 0.0f));  // at 21 even a replacement is refused
    EXPECT_EQ(full->colors()[0], kRed);
    EXPECT_EQ(full->stopCount(), 21);
}

TEST(Brush, ImagePatternPlacement) {
    std::unique_ptr<Brush> pattern(Brush::imagePattern(GLTexture(7, true), {640, 360}, Rect(), 30.0f, 2.0f));
    EXPECT_EQ(pattern->type(), static_cast<int>(BrushType::ImagePattern));
    // An empty rectangle means the image's own size; the given alpha of 2 is clamped to 1.
    EXPECT_EQ(pattern->extent(), Vec2(640, 360));
    EXPECT_EQ(pattern->texture(), GLTexture(7, true));
    EXPECT_EQ(pattern->alpha(), 1.0f);
    Affine rotation;
    rotation.setRotation(30.0f);
    EXPECT_EQ(pattern->transform().toAffine(), rotation);  // a pure rotation
    EXPECT_TRUE(pattern->colors().empty());

    pattern->setImagePattern(GLTexture(9, false), {100, 100}, Rect(10, 20, 30, 40), 0.0f, 0.5f);
    // A rectangle that is not empty overrides the image size of 100 x 100, and its corner becomes
    // the translation.
    EXPECT_EQ(pattern->extent(), Vec2(30, 40));
    EXPECT_EQ(pattern->transform().toAffine(), Affine(1, 0, 0, 1, 10, 20));
    EXPECT_EQ(pattern->alpha(), 0.5f);
    pattern->setTexture(GLTexture(11, false));
    EXPECT_EQ(pattern->texture().id(), 11u);
    std::unique_ptr<Brush> solid(Brush::solidColor(kRed));
    solid->setImagePattern(GLTexture(3, false), {1, 1}, Rect(), 0, 1);
    // A solid brush ignores the call: neither its kind nor its texture changes.
    EXPECT_EQ(solid->type(), static_cast<int>(BrushType::SolidColor));
    EXPECT_EQ(solid->texture(), GLTexture());
}
