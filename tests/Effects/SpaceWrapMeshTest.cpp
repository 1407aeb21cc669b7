// The cylinder's and the box's meshes, face orders, rebuild rules and
// bounds without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/SimpleBox.h"
#include "Render/Effects/SimpleCylinder.h"
#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "tests/support/EffectDefinition.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::numberParameter;
using kytest::textParameter;

namespace {

const TimeUnit kFrame0(int64_t{0}, 25.0);

// The extra text goes into the definition as raw JSON; one test uses it to add the define_version
// member.
std::string cylinderDefinition(const std::vector<kytest::DefinitionParameter>& parameters,
                               const std::string& extra = "") {
    return kytest::definitionJson("ZU_Simple_Cylinder", parameters, extra);
}

// Rows come first among the arguments, but by index the segments are parameter 4 and the rows
// parameter 5.
std::vector<kytest::DefinitionParameter> cylinderGrid(double rows, double segments) {
    return {textParameter(1, "picture"),  numberParameter(2, 100),  numberParameter(3, 100),
            numberParameter(4, segments), numberParameter(5, rows), numberParameter(6, 0),
            numberParameter(7, 100)};
}

TEST(SimpleCylinderMesh, OneRowOfFourSegmentsIsTenVerticesAndTwentyFourIndices) {
    kytest::EffectFixture fixture(64, 64);
    SimpleCylinder cylinder(fixture.addLayer("owner"));
    cylinder.load(kytest::parseJson(cylinderDefinition(cylinderGrid(1, 4))), nullptr);
    // The order matters: update reads the frame's values and setMeshSize sets the height, and a
    // change in either can drop the mesh, so buildMesh comes last.
    cylinder.update(kFrame0);
    cylinder.setMeshSize(Vec2i(64, 80));
    cylinder.buildMesh();
    // One row needs two rings of 4 + 1 points, which makes 10 vertices. Its four quads have two
    // triangles each, 4 * 2 * 3 = 24 indices.
    ASSERT_EQ(cylinder.vertices().size(), 10u);
    ASSERT_EQ(cylinder.indices().size(), 24u);
    // Row 0 is the top edge, angle 0 along +z; a full turn closes the ring.
    const SimpleCylinder::PointData& first = cylinder.vertices()[0];
    // The mesh is 80 high and centred on the origin, so its edges lie at y 40 and y -40.
    EXPECT_NEAR(first.y, 40.0f, 1e-5f);
    EXPECT_NEAR(first.z, 100.0f, 1e-4f);
    EXPECT_EQ(first.u, 0.0f);
    EXPECT_EQ(first.v, 1.0f);
    // One of four segments is a quarter turn, which leads from +z to +x.
    const SimpleCylinder::PointData& quarter = cylinder.vertices()[1];
    EXPECT_NEAR(quarter.x, 100.0f, 1e-4f);
    EXPECT_NEAR(quarter.z, 0.0f, 1e-4f);
    // The last point sits at the same angle as the first of its ring but carries u 1 instead of 0,
    // so the texture runs right up to the seam. A shared vertex could not hold both values.
    const SimpleCylinder::PointData& last = cylinder.vertices()[9];
    EXPECT_NEAR(last.y, -40.0f, 1e-5f);
    EXPECT_NEAR(last.z, 100.0f, 1e-3f);
    EXPECT_EQ(last.u, 1.0f);

    // Sorted farthest first: projected depths never rise.
    Mat4 mvp;
    mvp.setToPerspective(0.8f, 1.0f, 1.0f, 5000.0f);
    Mat4 back;
    // Moving the cylinder 600 back puts its radius of 100 between 500 and 700 in front of the
    // viewpoint, so all depths come from points that lie ahead.
    back.setToTranslation(0.0f, 0.0f, -600.0f);
    mvp = mvp * back;
    cylinder.sortFaces(mvp);
    // Infinity lets the first triangle pass whatever its depth; the small slack below allows for
    // rounding between triangles of equal depth.
    float previous = INFINITY;
    const auto& v = cylinder.vertices();
    // Three indices make one triangle, and its depth is that of the projected average of its three
    // corners.
    for (size_t t = 0; t < cylinder.indices().size(); t += 3) {
        Vec3 centre(0, 0, 0);
        for (size_t k = 0; k < 3; ++k) {
            const auto& p = v[cylinder.indices()[t + k]];
            centre = centre + Vec3(p.x, p.y, p.z);
        }
        const float depth = mvp.projectPoint(centre * (1.0f / 3.0f)).z();
        EXPECT_LE(depth, previous + 1e-6f) << "triangle " << t / 3;
        previous = depth;
    }
}

TEST(SimpleCylinderMesh, OnlyTheShapeParametersOrTheLayersBaseSizeRebuildTheMesh) {
    kytest::EffectFixture fixture(64, 64);
    SimpleCylinder cylinder(fixture.addLayer("owner"));
    // Frame 0 and 1 differ only in the position, rotation, scale and texture
    // values; frame 2 in the radius; frame 3 in the rows.
    cylinder.load(kytest::parseJson(R"({"name":"ZU_Simple_Cylinder","data":[
        {"param_index":2,"type":5,"start_frame":0,"frames":4,"value":[50,50,60,60]},
        {"param_index":3,"type":5,"frames":1,"value":50},
        {"param_index":4,"type":5,"frames":1,"value":8.4},
        {"param_index":5,"type":5,"start_frame":0,"frames":4,"value":[2,2,2,3]},
        {"param_index":7,"type":5,"frames":1,"value":100},
        {"param_index":9,"type":5,"start_frame":0,"frames":2,"value":[0,20]},
        {"param_index":15,"type":5,"start_frame":0,"frames":2,"value":[0,30]},
        {"param_index":20,"type":5,"start_frame":0,"frames":2,"value":[0,45]},
        {"param_index":25,"type":5,"start_frame":0,"frames":2,"value":[100,150]}]})"),
                  nullptr);
    cylinder.update(kFrame0);
    // The count of 8.4 is read as 8 whole segments.
    EXPECT_EQ(cylinder.values().segments, 8);
    cylinder.buildMesh();
    // An empty vertex list is the sign that the mesh has to be rebuilt, so the checks below mean
    // something only if there is a mesh to lose.
    ASSERT_FALSE(cylinder.vertices().empty());
    cylinder.update(TimeUnit(int64_t{1}, 25.0));
    EXPECT_FALSE(cylinder.vertices().empty()) << "placement and texture values keep the mesh";
    // Offsets and scales are given in percent: 20 becomes 0.2 and 150 becomes 1.5.
    EXPECT_FLOAT_EQ(cylinder.values().uvOffset.x(), 0.2f);
    EXPECT_FLOAT_EQ(cylinder.values().scale.x(), 1.5f);
    cylinder.update(TimeUnit(int64_t{2}, 25.0));
    EXPECT_TRUE(cylinder.vertices().empty()) << "a radius change";
    // The mesh is built again before the next frame so that losing it there can be traced to the
    // rows going from 2 to 3, the radius having stayed at 60.
    cylinder.buildMesh();
    cylinder.update(TimeUnit(int64_t{3}, 25.0));
    EXPECT_TRUE(cylinder.vertices().empty()) << "a row change";
    cylinder.buildMesh();
    // Setting the size it already has must keep the mesh, or a caller that passes the size on each
    // frame would force a rebuild each time.
    cylinder.setMeshSize(cylinder.meshSize());
    EXPECT_FALSE(cylinder.vertices().empty()) << "the same base size";
    cylinder.setMeshSize(Vec2i(10, 20));
    EXPECT_TRUE(cylinder.vertices().empty()) << "another base size";
}

TEST(SimpleCylinderMesh, NegativeCountsAreRefusedHugeOnesHeldAndZeroDrawsNothing) {
    kytest::EffectFixture fixture(64, 64);
    SimpleCylinder cylinder(fixture.addLayer("owner"));
    cylinder.load(kytest::parseJson(R"({"name":"ZU_Simple_Cylinder","data":[
        {"param_index":4,"type":5,"start_frame":0,"frames":4,"value":[6,-3,1e9,0]},
        {"param_index":5,"type":5,"start_frame":0,"frames":4,"value":[2,-1,5000,2]}]})"),
                  nullptr);
    cylinder.update(kFrame0);
    EXPECT_EQ(cylinder.values().segments, 6);
    cylinder.update(TimeUnit(int64_t{1}, 25.0));
    // The refused -3 and -1 leave the counts of frame 0 in place, so the result depends on the
    // frames having been updated in this order.
    EXPECT_EQ(cylinder.values().segments, 6);
    EXPECT_EQ(cylinder.values().rows, 2);
    cylinder.update(TimeUnit(int64_t{2}, 25.0));
    // Both 1e9 and 5000 lie above the limit and are stored as the limit itself, which bounds the
    // size of the mesh.
    EXPECT_EQ(cylinder.values().segments, SimpleCylinder::kMaxGrid);
    EXPECT_EQ(cylinder.values().rows, SimpleCylinder::kMaxGrid);
    cylinder.update(TimeUnit(int64_t{3}, 25.0));
    // Unlike a negative count, zero is accepted and stored. With no segments there are no quads
    // and so no indices, even though the rows are back at 2.
    EXPECT_EQ(cylinder.values().segments, 0);
    cylinder.buildMesh();
    EXPECT_TRUE(cylinder.indices().empty());
}

TEST(SimpleCylinderMesh, TheBoundsGoBackToTheBaseSizeUnlessTheOwnerIsCollapsedOrAdjusting) {
    kytest::EffectFixture fixture(64, 64);
    kytest::FixtureLayer* owner = fixture.addLayer("owner", 40, 30);
    SimpleCylinder cylinder(owner);
    // These bounds stand for a 40 by 30 layer already enlarged by 10 on each side, hence 60 by 50
    // with the origin at (10, 10).
    LayerBounds grown;
    grown.init(Vec2i(40, 30));
    grown.mSize = Vec2i(60, 50);
    grown.mOrigin = Vec2(10, 10);
    LayerBounds bounds = grown;
    // The size returns to 40 by 30 while mPreviousSize keeps the 60 by 50 it came from. The offset
    // is the change of origin, 0 - 10 = -10 on both axes.
    EXPECT_TRUE(cylinder.expandBounds(bounds, 0));
    EXPECT_EQ(bounds.mSize, Vec2i(40, 30));
    EXPECT_EQ(bounds.mPreviousSize, Vec2i(60, 50));
    EXPECT_EQ(bounds.mOrigin, Vec2(0, 0));
    EXPECT_EQ(bounds.mOffset, Vec2(-10, -10));
    for (int32_t flag : {RenderLayer::kFlagCollapse, RenderLayer::kFlagAdjustment}) {
        owner->setFlags(RenderLayer::kFlagAudioVideo | flag, false);
        // The call above shrank the bounds, so each flag starts again from the enlarged ones; an
        // unchanged 60 by 50 then shows that the effect stepped back.
        bounds = grown;
        EXPECT_FALSE(cylinder.expandBounds(bounds, 0));
        EXPECT_EQ(bounds.mSize, Vec2i(60, 50));
    }
}

TEST(SimpleCylinderMesh, DefineVersionOneTakesTheCompositionAsTheViewport) {
    kytest::EffectFixture fixture(64, 48);
    for (const char* version : {"1", "2"}) {
        // The version is part of the layer's name because both layers are added to the same
        // fixture.
        SimpleCylinder cylinder(fixture.addLayer(std::string("owner") + version, 32, 20));
        cylinder.load(kytest::parseJson(cylinderDefinition(cylinderGrid(1, 4),
                                                           std::string("\"define_version\":") + version)),
                      nullptr);
        cylinder.update(kFrame0);
        // The camera's viewport is read after this call. Version 1 gives the fixture's 64 by 48
        // and version 2 the owner's 32 by 20.
        cylinder.computeMvp(cylinder.viewSize());
        const bool composition = std::string(version) == "1";
        EXPECT_EQ(cylinder.camera()->viewportWidth(), composition ? 64 : 32) << version;
        EXPECT_EQ(cylinder.camera()->viewportHeight(), composition ? 48 : 20) << version;
        // The version affects the viewport alone; in both cases the focal length is that of the
        // composition's active camera.
        EXPECT_FLOAT_EQ(cylinder.camera()->focalLength(), fixture.root().activeCamera()->focalLength());
    }
}

// ---- the box ----

std::vector<kytest::DefinitionParameter> boxFaces(double closed, bool withKeys) {
    std::vector<kytest::DefinitionParameter> parameters;
    // A face's parameters lie five apart: the switch at 5 * i + 3, the layer key at 5 * i + 4 and
    // the closed amount in percent at 5 * i + 5. For face 1 these are 8, 9 and 10.
    for (int i = 0; i < 6; ++i) {
        parameters.push_back(numberParameter(5 * i + 3, 1));
        if (withKeys) parameters.push_back(textParameter(5 * i + 4, "face"));
        parameters.push_back(numberParameter(5 * i + 5, closed));
    }
    return parameters;
}

TEST(SimpleBoxMesh, TheEdgeIsHalfTheSmallerSideAndTheNetLiesFlatWhenOpen) {
    kytest::EffectFixture fixture(64, 64);
    SimpleBox box(fixture.addLayer("owner", 1920, 1080));
    box.load(kytest::parseJson(kytest::definitionJson("ZU_Simple_Box", boxFaces(100, true))), nullptr);
    box.update(kFrame0);
    // The smaller side is 1080, and half of it is 540.
    EXPECT_EQ(box.boxSize(), 540);
    box.buildMesh();
    // Faces share no vertices: 6 * 4 = 24. Two triangles a face give 36 indices and 12 face
    // numbers, one for each triangle.
    ASSERT_EQ(box.vertices().size(), 24u);
    ASSERT_EQ(box.indices().size(), 36u);
    ASSERT_EQ(box.faceNumbers().size(), 12u);
    // The closed box is centred on the origin, so the coordinates of its corners are plus or minus
    // half the edge, 270.
    for (const auto& p : box.vertices()) {
        for (float c : {p.x, p.y, p.z}) EXPECT_NEAR(std::fabs(c), 270.0f, 1e-3f);
    }

    // With a closed amount of 0 the faces unfold into the plane of the bottom, y -270.
    SimpleBox open(fixture.addLayer("open", 1920, 1080));
    open.load(kytest::parseJson(kytest::definitionJson("ZU_Simple_Box", boxFaces(0, true))), nullptr);
    open.update(kFrame0);
    open.buildMesh();
    float topZ = 0.0f;
    for (size_t i = 0; i < open.vertices().size(); ++i) {
        const auto& p = open.vertices()[i];
        EXPECT_NEAR(p.y, -270.0f, 1e-2f) << "vertex " << i;
        // Faces in mesh order 4, 5, 0, 1, 2, 3: the top is the fifth.
        if (i / 4 == 4) topZ = std::max(topZ, -p.z);
    }
    // The back face reaches z = -810; the top lies beyond it, to -1350.
    EXPECT_NEAR(topZ, 1350.0f, 1e-2f);
    // sortFaces has not run here, so the face numbers still stand in mesh order, from 4 to 3.
    EXPECT_EQ(open.faceNumbers().front(), SimpleBox::LeftSide);
    EXPECT_EQ(open.faceNumbers().back(), SimpleBox::Bottom);
}

TEST(SimpleBoxMesh, AFoldChangeRebuildsOnlyForAnEnabledFaceWithALayer) {
    kytest::EffectFixture fixture(64, 64);
    SimpleBox box(fixture.addLayer("owner", 100, 80));
    // Face 0 is switched on with a key, face 1 has no key, face 2 is off.
    box.load(kytest::parseJson(R"({"name":"ZU_Simple_Box","data":[
        {"param_index":3,"type":5,"frames":1,"value":1},
        {"param_index":4,"type":9,"frames":1,"value":"front"},
        {"param_index":5,"type":5,"start_frame":0,"frames":4,"value":[100,100,100,50]},
        {"param_index":8,"type":5,"frames":1,"value":1},
        {"param_index":10,"type":5,"start_frame":0,"frames":4,"value":[100,40,40,40]},
        {"param_index":13,"type":5,"frames":1,"value":0},
        {"param_index":14,"type":9,"frames":1,"value":"top"},
        {"param_index":15,"type":5,"start_frame":0,"frames":4,"value":[100,100,30,30]}]})"),
             nullptr);
    box.update(kFrame0);
    // The owner is 100 by 80, so the edge is 80 / 2 = 40.
    EXPECT_EQ(box.boxSize(), 40);
    box.buildMesh();
    // In frame 1 just the closed amount of face 1 changes, from 100 to 40. The fold is its
    // complement, 1 - 0.4 = 0.6, and it is stored even though the mesh stays.
    box.update(TimeUnit(int64_t{1}, 25.0));
    EXPECT_FALSE(box.vertices().empty()) << "a face without a key";
    EXPECT_FLOAT_EQ(box.face(SimpleBox::Back).fold, 0.6f);
    // Frame 2 moves face 2 from 100 to 30; it has a key but is switched off.
    box.update(TimeUnit(int64_t{2}, 25.0));
    EXPECT_FALSE(box.vertices().empty()) << "a disabled face";
    // Frame 3 moves face 0 from 100 to 50, and this face is both switched on and has a key.
    box.update(TimeUnit(int64_t{3}, 25.0));
    EXPECT_TRUE(box.vertices().empty()) << "an enabled face with a key";
    // A missing closed amount counts as closed.
    EXPECT_EQ(box.face(SimpleBox::Bottom).fold, 0.0f);
    // The base size: a change that keeps the truncated half keeps the mesh.
    box.buildMesh();
    auto* owner = static_cast<kytest::FixtureLayer*>(box.owner());
    // The smaller side of 81 gives 40.5, truncated to the 40 already in use. The later height of
    // 82 gives 41. The frame stays at 3 throughout, so the folds play no part in either result.
    owner->setContentSize(101, 81);
    box.update(TimeUnit(int64_t{3}, 25.0));
    EXPECT_FALSE(box.vertices().empty());
    owner->setContentSize(100, 82);
    box.update(TimeUnit(int64_t{3}, 25.0));
    EXPECT_EQ(box.boxSize(), 41);
    EXPECT_TRUE(box.vertices().empty());
}

TEST(SimpleBoxMesh, FacesAreSortedFarthestFirstWithTheirNumbers) {
    kytest::EffectFixture fixture(64, 64);
    SimpleBox box(fixture.addLayer("owner", 100, 100));
    box.load(kytest::parseJson(kytest::definitionJson("ZU_Simple_Box", boxFaces(100, true))), nullptr);
    box.update(kFrame0);
    box.buildMesh();
    Mat4 mvp;
    mvp.setToPerspective(0.8f, 1.0f, 1.0f, 5000.0f);
    Mat4 back;
    // The edge is 50 here, so the box ends up between z -275 and -325 with its back face farther
    // away.
    back.setToTranslation(0.0f, 0.0f, -300.0f);
    mvp = mvp * back;
    box.sortFaces(mvp);
    // The back face (z = -25) first, the front face (z = +25) last.
    EXPECT_EQ(box.faceNumbers()[0], SimpleBox::Back);
    EXPECT_EQ(box.faceNumbers()[1], SimpleBox::Back);
    EXPECT_EQ(box.faceNumbers()[10], SimpleBox::Front);
    EXPECT_EQ(box.faceNumbers()[11], SimpleBox::Front);
    // Each triangle still carries the vertices of its own face.
    for (size_t t = 0; t < 12; ++t) {
        // Sorting has to move a triangle's indices and its face number together. If just one of
        // the lists were reordered, a triangle would carry the number of another face, and the z
        // of its corners would not match here.
        const int32_t face = box.faceNumbers()[t];
        for (size_t k = 0; k < 3; ++k) {
            const auto& p = box.vertices()[box.indices()[t * 3 + k]];
            if (face == SimpleBox::Front) {
                EXPECT_FLOAT_EQ(p.z, 25.0f);
            } else if (face == SimpleBox::Back) {
                EXPECT_FLOAT_EQ(p.z, -25.0f);
            }
        }
    }
}

}  // namespace
