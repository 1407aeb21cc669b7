// The picture frame's geometry and loading without GL: the nine-slice strip,
// its grid counts and fallbacks, the content placements and the data forms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Render/Core/Rect.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/SuperFrame.h"
#include "Render/Template/Config.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

SuperFrame::Layout layoutWith(int32_t frameType, int32_t margin, int32_t inset = 0, int32_t contentType = 1) {
    SuperFrame::Layout layout;
    layout.mFrameScaleType = frameType;
    layout.mContentScaleType = contentType;
    for (int i = 0; i < 4; ++i) {
        layout.mMargin[i] = margin;
        layout.mInset[i] = inset;
    }
    return layout;
}

size_t vertexCount(const std::vector<float>& mesh) {
    return mesh.size() / 6;
}

Vec2 positionAt(const std::vector<float>& mesh, size_t vertex) {
    return Vec2(mesh[vertex * 6], mesh[vertex * 6 + 1]);
}

Vec2 texAt(const std::vector<float>& mesh, size_t vertex) {
    return Vec2(mesh[vertex * 6 + 3], mesh[vertex * 6 + 4]);
}

// The summed area of the strip's triangles; zero-area joins add nothing.
double stripArea(const std::vector<float>& mesh) {
    double area = 0.0;
    for (size_t i = 0; i + 2 < vertexCount(mesh); ++i) {
        const Vec2 a = positionAt(mesh, i), b = positionAt(mesh, i + 1), c = positionAt(mesh, i + 2);
        area += std::fabs((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y())) / 2.0;
    }
    return area;
}

bool allFinite(const std::vector<float>& mesh) {
    for (float v : mesh) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// K + 8 (nc - 1) + 8 (nd - 1) + 14 vertices for a grid of nc by nd points.
size_t expectedCount(const SuperFrame::Grid& g) {
    const auto nc = static_cast<size_t>(std::ceil(g.c));
    const auto nd = static_cast<size_t>(std::ceil(g.d));
    const size_t middle = g.tiled ? (nd - 1) * (2 + 4 * (nc - 1)) : 4;
    return middle + 8 * (nc - 1) + 8 * (nd - 1) + 14;
}

TEST(SuperFrameMesh, MarginsZeroStretchedIsOneQuadOfTheWholePicture) {
    const Rect frame(0, 0, 100, 50);
    const std::vector<float> mesh = SuperFrame::buildFrameMesh(frame, Vec2(40, 20), layoutWith(3, 0));
    ASSERT_EQ(vertexCount(mesh), 34u);
    const Vec2 corners[4] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
    const Vec2 coords[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(positionAt(mesh, i), corners[i]) << i;
        EXPECT_EQ(texAt(mesh, i), coords[i]) << i;
    }
    // Every other triangle of the strip has no area.
    EXPECT_NEAR(stripArea(mesh), 100.0 * 50.0, 1e-3);
    for (size_t i = 2; i + 2 < vertexCount(mesh); ++i) {
        std::vector<float> three(mesh.begin() + static_cast<long>(i * 6),
                                 mesh.begin() + static_cast<long>((i + 3) * 6));
        EXPECT_NEAR(stripArea(three), 0.0, 1e-6) << "triangle " << i;
    }
}

TEST(SuperFrameMesh, AnInnerWidthOfThreeMiddlesTilesThreeTimes) {
    // Borders of 10 around a 20-pixel middle: a 40 by 40 picture.
    const SuperFrame::Layout layout = layoutWith(6, 10);
    for (float inner : {60.0f, 60.01f}) {
        const Rect frame(0, 0, 20 + inner, 20 + 40);
        const SuperFrame::Grid g = SuperFrame::frameGrid(frame, Vec2(40, 40), layout);
        EXPECT_EQ(g.c, 4.0f) << inner;
        EXPECT_EQ(g.d, 3.0f) << inner;
        EXPECT_TRUE(g.tiled);
        const std::vector<float> mesh = SuperFrame::buildFrameMesh(frame, Vec2(40, 40), layout);
        EXPECT_EQ(vertexCount(mesh), expectedCount(g));
        // The tiles, borders and corners cover the frame once.
        EXPECT_NEAR(stripArea(mesh), frame.width() * frame.height(), 0.5) << inner;
    }
    // Three and a half middles: a partial last tile showing half the middle.
    const Rect frame(0, 0, 90, 60);
    const SuperFrame::Grid g = SuperFrame::frameGrid(frame, Vec2(40, 40), layout);
    EXPECT_FLOAT_EQ(g.c, 4.5f);
    const std::vector<float> mesh = SuperFrame::buildFrameMesh(frame, Vec2(40, 40), layout);
    EXPECT_EQ(vertexCount(mesh), expectedCount(g));
    EXPECT_NEAR(stripArea(mesh), 90.0 * 60.0, 0.5);
}

TEST(SuperFrameMesh, TilingAcrossANarrowFrameUsesATinyTile) {
    const SuperFrame::Layout layout = layoutWith(4, 10);
    // 15 pixels across, narrower than the two side borders.
    const SuperFrame::Grid g = SuperFrame::frameGrid(Rect(0, 0, 15, 60), Vec2(40, 40), layout);
    EXPECT_EQ(g.c, 2.0f);
    EXPECT_FLOAT_EQ(g.middle.x(), 0.0001f);
    EXPECT_EQ(g.d, 2.0f);
    EXPECT_TRUE(g.stretchDown);
    // Tiled across only: each tile is stretched to the whole inner height.
    const SuperFrame::Grid across = SuperFrame::frameGrid(Rect(0, 0, 80, 75), Vec2(40, 40), layout);
    EXPECT_EQ(across.c, 4.0f);
    EXPECT_EQ(across.d, 2.0f);
    const std::vector<float> mesh = SuperFrame::buildFrameMesh(Rect(0, 0, 80, 75), Vec2(40, 40), layout);
    // The first tile of the middle: from the top inner edge to the bottom one.
    EXPECT_EQ(positionAt(mesh, 1), Vec2(10, 10));
    EXPECT_EQ(positionAt(mesh, 2), Vec2(10, 65));
    EXPECT_EQ(texAt(mesh, 2), Vec2(0.25f, 0.25f));
}

TEST(SuperFrameMesh, TilingBothWaysWithoutAWholeTileOrWithTooManyStretchesThatAxis) {
    const SuperFrame::Layout layout = layoutWith(7, 10);
    const SuperFrame::Grid narrow = SuperFrame::frameGrid(Rect(0, 0, 15, 12), Vec2(40, 40), layout);
    EXPECT_TRUE(narrow.stretchAcross);
    EXPECT_TRUE(narrow.stretchDown);
    EXPECT_EQ(narrow.c, 2.0f);
    EXPECT_EQ(narrow.d, 2.0f);
    const std::vector<float> mesh = SuperFrame::buildFrameMesh(Rect(0, 0, 15, 12), Vec2(40, 40), layout);
    EXPECT_EQ(vertexCount(mesh), expectedCount(narrow));
    EXPECT_TRUE(allFinite(mesh));
    // A one-pixel middle over 4000 pixels: stretched across, tiled down.
    const SuperFrame::Layout thin = layoutWith(7, 10);
    const SuperFrame::Grid wide = SuperFrame::frameGrid(Rect(0, 0, 4000, 60), Vec2(21, 40), thin);
    EXPECT_TRUE(wide.stretchAcross);
    EXPECT_FALSE(wide.stretchDown);
    EXPECT_EQ(vertexCount(SuperFrame::buildFrameMesh(Rect(0, 0, 4000, 60), Vec2(21, 40), thin)),
              expectedCount(wide));
    EXPECT_LT(expectedCount(wide), 100u);
    // Within the tile limit the tiles stay.
    const SuperFrame::Grid many = SuperFrame::frameGrid(Rect(0, 0, 532, 60), Vec2(21, 40), thin);
    EXPECT_FALSE(many.stretchAcross);
    EXPECT_EQ(many.c, 513.0f);
    // No picture (a missing frame layer): no mesh.
    EXPECT_TRUE(SuperFrame::buildFrameMesh(Rect(0, 0, 50, 50), Vec2(0, 0), layout).empty());
}

TEST(SuperFrameMesh, ContentIsFilledWithEqualCropsFittedWithTheFrameFollowingOrStretched) {
    const Vec2 layer(100, 100);
    const Vec2 wide(200, 100);
    // Fill: the centred half of the wide content.
    const std::vector<float> fill = SuperFrame::buildContentQuad(layer, wide, layoutWith(3, 0, 0, 1));
    ASSERT_EQ(vertexCount(fill), 4u);
    EXPECT_FLOAT_EQ(texAt(fill, 0).x(), 0.25f);
    EXPECT_FLOAT_EQ(texAt(fill, 1).x(), 0.75f);
    EXPECT_EQ(positionAt(fill, 3), Vec2(100, 100));
    // Fit: 70 by 35 centred in the area inside margins 10 and insets 5; the
    // frame hugs it.
    const SuperFrame::Layout fit = layoutWith(3, 10, 5, 2);
    const std::vector<float> fitted = SuperFrame::buildContentQuad(layer, wide, fit);
    EXPECT_EQ(positionAt(fitted, 0), Vec2(15, 32.5f));
    EXPECT_EQ(positionAt(fitted, 3), Vec2(85, 67.5f));
    EXPECT_EQ(SuperFrame::frameRect(layer, wide, fit), Rect(0, 17.5f, 100, 65));
    // Stretch: the whole area.
    const std::vector<float> stretched = SuperFrame::buildContentQuad(layer, wide, layoutWith(3, 10, 5, 3));
    EXPECT_EQ(positionAt(stretched, 0), Vec2(15, 15));
    EXPECT_EQ(texAt(stretched, 0), Vec2(0, 1));
    // No content size or an unknown type: no content, the whole layer framed.
    EXPECT_TRUE(SuperFrame::buildContentQuad(layer, Vec2(0, 0), fit).empty());
    EXPECT_EQ(SuperFrame::frameRect(layer, Vec2(0, 0), fit), Rect(0, 0, 100, 100));
    EXPECT_TRUE(SuperFrame::buildContentQuad(layer, wide, layoutWith(3, 0, 0, 4)).empty());
}

TEST(SuperFrameLoad, ReadsTheInlineLayoutByPositionAndNamedTracksFromAFile) {
    kytest::GraphTestTemplate folder;
    kytest::EffectFixture fixture;
    kytest::FixtureLayer* owner = fixture.addLayer("owner");

    SuperFrame inline_(owner);
    inline_.load(kytest::parseJson(R"({"data":[5,"f","c",1,2,3,4,2,5,6,7,8,2]})"), &folder.config());
    EXPECT_EQ(inline_.frameLayerId(), "f");
    EXPECT_EQ(inline_.contentLayerId(), "c");
    const SuperFrame::Layout& l = inline_.layout();
    EXPECT_EQ(l.mFrameScaleType, 5);
    EXPECT_EQ(l.mMargin[SuperFrame::Top], 1);
    EXPECT_EQ(l.mMargin[SuperFrame::Right], 4);
    EXPECT_EQ(l.mContentScaleType, 2);
    EXPECT_EQ(l.mInset[SuperFrame::Left], 7);
    EXPECT_EQ(l.mContentOrder, 2);
    EXPECT_FALSE(inline_.isAnimated());

    // A short array or entries of the wrong type leave those entries alone.
    SuperFrame partial(owner);
    partial.load(kytest::parseJson(R"({"data":[4.5,"f",7]})"), nullptr);
    EXPECT_EQ(partial.frameLayerId(), "f");
    EXPECT_EQ(partial.contentLayerId(), "");
    EXPECT_EQ(partial.layout().mFrameScaleType, 3);

    folder.writeData("frame.json", R"({"frame_id":"f","content_id":"c",
        "c_order":{"index":2,"value":[1,2,2]},"margin":{"index":0,"value":[[1,2,3,4],"x",[9.7]]},
        "c_inset":{"index":"no","value":[[5,5,5,5]]},"f_scale_t":{"value":"not a list"},"other":1})");
    SuperFrame tracks(owner);
    tracks.load(kytest::parseJson(R"({"data":"frame.json"})"), &folder.config());
    EXPECT_TRUE(tracks.isAnimated());
    EXPECT_EQ(tracks.contentLayerId(), "c");
    const struct {
        int64_t frame;
        int32_t order;
        int32_t topMargin;
    } frames[] = {{0, 1, 1}, {3, 2, 9}, {4, 2, 9}, {40, 2, 9}};
    for (const auto& f : frames) {
        tracks.update(TimeUnit(f.frame, 25.0));
        EXPECT_EQ(tracks.layout().mContentOrder, f.order) << f.frame;
        EXPECT_EQ(tracks.layout().mMargin[SuperFrame::Top], f.topMargin) << f.frame;
        EXPECT_EQ(tracks.layout().mMargin[SuperFrame::Bottom], f.frame == 0 ? 2 : 0) << f.frame;
        EXPECT_EQ(tracks.layout().mInset[SuperFrame::Top], 5);
        // The file's frame scale type is no list: the track is emptied and
        // the layout keeps its own.
        EXPECT_EQ(tracks.layout().mFrameScaleType, 3);
    }

    // A file that is no object, or none at all, loads nothing.
    folder.writeData("list.json", "[1,2]");
    SuperFrame bad(owner);
    bad.load(kytest::parseJson(R"({"data":"list.json"})"), &folder.config());
    EXPECT_FALSE(bad.isAnimated());
    EXPECT_EQ(bad.contentLayerId(), "");
    bad.load(kytest::parseJson(R"({"data":"missing.json"})"), &folder.config());
    EXPECT_FALSE(bad.isAnimated());

    // A clone keeps what was loaded.
    std::unique_ptr<RenderEffect> copy(tracks.clone(owner));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(dynamic_cast<SuperFrame&>(*copy).contentLayerId(), "c");
    EXPECT_TRUE(copy->isAnimated());
}

TEST(SuperFrameLoad, AppliesOnlyWhileTheFrameOrTheContentLayerExists) {
    kytest::EffectFixture fixture;
    kytest::FixtureLayer* owner = fixture.addLayer("owner");
    SuperFrame frame(owner);
    frame.load(kytest::parseJson(R"({"data":[3,"f","c",0,0,0,0,1,0,0,0,0,1]})"), nullptr);
    EXPECT_FALSE(frame.isApplicable());
    fixture.addLayer("c");
    EXPECT_TRUE(frame.isApplicable());
}

}  // namespace
