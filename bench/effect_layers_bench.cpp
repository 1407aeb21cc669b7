// Effects that picture other layers on a 1920x1080 frame on Mesa's software
// rasteriser (headless EGL), in ms per frame: the transition kit beside
// ffmpeg's xfade on the same clips, the displacement map (map-layer mode)
// beside ffmpeg's displace fed the same grey map, and every effect beside a
// raw-GL pass of the same program text over the same geometry (the floor:
// upload, one draw, read-back). The geometry the effects build on the CPU
// each frame (frame mesh, pattern cells, face sorts) is timed alone in µs,
// with no peer. Aim: each effect within 1.5 times its raw-GL pass.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Affine.h"
#include "Render/Core/Rect.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/DisplacementMap.h"
#include "Render/Effects/SimpleBox.h"
#include "Render/Effects/SimpleCylinder.h"
#include "Render/Effects/SuperFrame.h"
#include "Render/Effects/SuperPattern.h"
#include "Render/Effects/TransitionKit.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace {

// Times effects that draw other layers or their own meshes, as engine effects and as raw GL
// passes, with an ffmpeg peer where a case names a filter. The raw builders often create the
// engine effect first and take its computed uniforms, vertices or matrices, so that both sides
// draw the same thing. LayersRoot supplies the scene: effects find their pictures through layer
// uuids, and the root deletes the textures given to it. kRegistered sets up these cases from one
// list before main, and four further benchmarks time mesh building and face sorting alone. Setup
// order matters there, because a mesh, its matrix or its cells exist only after the effect has
// been updated or rendered once.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Used as the length of the project, the duration of its layers and the frame count given to the
// effect timer, so that these agree.
constexpr int kFrames = 250;
// Frames of the peers' input files, and how often ffmpeg loops over them.
constexpr int kPeerFrames = 4;
// 4 * 10 = 40 frames pass through ffmpeg in one peer run, the number runPeer reports.
constexpr int kPeerLoops = 10;

// A texture of one colour (with a soft ramp so that tiles and sorts show).
uint32_t pictureTexture(int width, int height, uint8_t red, uint8_t green, uint8_t blue,
                        uint8_t alpha = 255) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = red;
            // The ramp wraps at 256, so it repeats across the width: with green 140, column 200
            // gives 340 & 0xFF = 84.
            p[1] = static_cast<uint8_t>((green + x) & 0xFF);
            p[2] = static_cast<uint8_t>((blue + y) & 0xFF);
            p[3] = alpha;
        }
    }
    // The texture belongs to the caller until it is handed to LayersRoot::addPicture.
    const uint32_t texture = kybench::makeRgbaTexture(width, height);
    OpenGLSuite* gl = openGLSuite();
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// All four channels, alpha included, are 128, about 0.502 in the shader and so close to the middle
// of the range. This is the same level as the grey file made for ffmpeg's displace.
uint32_t greyTexture(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 128);
    const uint32_t texture = kybench::makeRgbaTexture(width, height);
    OpenGLSuite* gl = openGLSuite();
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// A 1920x1080 root with the owner layer "owner" and layers showing
// textures of the benchmark's making, by uuid.
class LayersRoot {
public:
    // Needs a current GL context. The owner goes in before any picture, and it gets bounds of the
    // full frame because effects are measured at that size.
    LayersRoot() : mConfig(kWidth, kHeight, 25.0, kFrames, "bench", 1), mRoot(&mConfig, false, 0, -1) {
        mRoot.ensureDefaultTextures();
        mOwner = addLayer("owner");
        mOwner->bounds().init(Vec2i(kWidth, kHeight));
    }
    ~LayersRoot() {
        // Deletes the pictures in one call. With no picture added there is nothing to delete and
        // GL is not called.
        if (!mTextures.empty())
            openGLSuite()->glDeleteTextures(static_cast<GLsizei>(mTextures.size()), mTextures.data());
    }
    // A copy would delete the same textures a second time, and its mRoot would still refer to the
    // mConfig of the first object.
    LayersRoot(const LayersRoot&) = delete;
    LayersRoot& operator=(const LayersRoot&) = delete;

    RenderAVLayer* owner() const { return mOwner; }
    RenderManager& root() { return mRoot; }

    // A layer showing the texture (owned here from now on).
    RenderAVLayer* addPicture(const std::string& uuid, uint32_t texture, int width, int height) {
        mTextures.push_back(texture);
        // The source key is derived from the uuid, for example "next" gives "next-source". Effects
        // name the layer by its uuid, while the layer finds its texture by this key, so the same
        // key must be set on the layer below. Uuids must therefore be unique within a root.
        mRoot.addTextureSource(GLTexture(texture, false), 2, width, height, uuid + "-source");
        RenderAVLayer* layer = addLayer(uuid);
        layer->setSourceKey(uuid + "-source", true);
        // The bounds take the picture's own size, whereas addLayer has set the layer's width and
        // height to those of the frame.
        layer->bounds().init(Vec2i(width, height));
        return layer;
    }

private:
    // Gives a layer its uuid by loading a one-member document, then sets its flags, time range and
    // size. These come after load so that nothing load does to them can remain.
    RenderAVLayer* addLayer(const std::string& uuid) {
        auto* layer = new RenderAVLayer(&mRoot);
        mRoot.addLayer(layer, false, LayerGroupType::Content);
        rapidjson::Document document;
        document.SetObject();
        // The value is built with the allocator and so holds a copy of the uuid's characters; the
        // key is a literal and needs none.
        document.AddMember("uuid", rapidjson::Value(uuid.c_str(), document.GetAllocator()),
                           document.GetAllocator());
        // The qualified call runs the base class's load directly, even if RenderAVLayer overrides
        // it, so the document needs no more than the base reads.
        layer->RenderLayer::load(document, nullptr);
        layer->setFlags(RenderLayer::kFlagAudioVideo, true);
        layer->setInPoint(TimeUnit(int64_t{0}, 25.0));
        layer->setDuration(TimeUnit(int64_t{kFrames}, 25.0));
        layer->setWidth(kWidth);
        layer->setHeight(kHeight);
        return layer;
    }

    // Must stay above mRoot, which keeps being used with this object's address: it is built first
    // and destroyed last.
    Config mConfig;
    RenderManager mRoot;
    RenderAVLayer* mOwner = nullptr;
    std::vector<uint32_t> mTextures;
};

// The value is pasted in as it stands and must already be valid JSON, such as 30, [960,540] or a
// quoted string. parameter(4, 10, "30") gives {"param_index":4,"type":10,"frames":1,"value":30}.
std::string parameter(int index, int type, const std::string& value) {
    return R"({"param_index":)" + std::to_string(index) + R"(,"type":)" + std::to_string(type) +
           R"(,"frames":1,"value":)" + value + "}";
}

// std::to_string writes six decimals, so 50 becomes 50.000000 and anything finer than a millionth
// is lost.
std::string number(int index, double value) {
    return parameter(index, 5, std::to_string(value));
}

// Nothing is escaped, so the value must not contain quotes or backslashes. The callers pass layer
// uuids.
std::string text(int index, const std::string& value) {
    return parameter(index, 9, "\"" + value + "\"");
}

// Joins the parameters with commas, none before the first: two entries p and q give "data":[p,q],
// and an empty list gives "data":[].
std::string definition(const std::string& name, const std::vector<std::string>& parameters) {
    std::string list;
    for (const std::string& p : parameters) list += (list.empty() ? "" : ",") + p;
    return R"({"name":")" + name + R"(","data":[)" + list + "]}";
}

// Returns the concrete effect type and not the base, because the raw builders and the sort
// benchmarks call members such as computeUniforms, vertices and sortFaces. The document ends with
// this function, so load has to take over what the effect needs.
template <class Effect>
std::unique_ptr<Effect> loaded(RenderLayer* owner, const std::string& entry) {
    auto effect = std::make_unique<Effect>(owner);
    rapidjson::Document document;
    document.Parse(entry.c_str());
    effect->load(document, nullptr);
    return effect;
}

// ---- the cases ----

const TimeUnit kFirst(int64_t{0}, 25.0);

// Adds the incoming picture to the root before the effect is loaded; parameter 1 names it by uuid.
// Call it once per root, as a second call would add another layer called "next".
std::unique_ptr<TransitionKit> transitionKit(LayersRoot& root) {
    root.addPicture("next", pictureTexture(kWidth, kHeight, 30, 140, 200), kWidth, kHeight);
    return loaded<TransitionKit>(
        root.owner(), definition("ZU_Transition_Kit",
                                 {text(1, "next"), number(3, 50), parameter(5, 3, "[960,540]"), number(6, 20),
                                  number(9, 10), number(10, 10), number(12, 5), number(16, 4), number(17, 2),
                                  number(19, 6), number(23, 10), number(24, 5), number(29, 30),
                                  number(30, 10), number(31, 20), number(32, 5), number(33, 10)}));
}

std::unique_ptr<DisplacementMap> displacementMap(LayersRoot& root, bool pattern) {
    // In pattern mode the effect makes its own map, so no grey layer is added and parameter 16,
    // which would name it, is left out. Parameter 2 selects the mode: 1 for the pattern, 2 for the
    // map layer.
    if (!pattern) root.addPicture("map", greyTexture(kWidth, kHeight), kWidth, kHeight);
    std::vector<std::string> parameters = {number(2, pattern ? 1 : 2),
                                           number(19, 1),
                                           number(25, 5),
                                           number(26, 5),
                                           number(29, 100),
                                           number(30, 100),
                                           number(33, 3),
                                           number(34, 10)};
    // rawDisplacement repeats these by hand in shader units: 30 columns and rows stay 30, a blur
    // of 50 becomes 0.5, randomness 80 becomes 0.8 and seed 7 becomes 0.0007. Change both places
    // together.
    if (pattern) {
        for (const std::string& p : {parameter(4, 10, "30"), parameter(5, 10, "30"), number(9, 50),
                                     number(10, 80), number(11, 80), parameter(12, 10, "7")}) {
            parameters.push_back(p);
        }
    } else {
        parameters.push_back(text(16, "map"));
    }
    return loaded<DisplacementMap>(root.owner(), definition("ZU_Displacement_Map", parameters));
}

// The grid size is a parameter so that the cost can be seen to grow: 16 by 9 asks for 144 cells of
// 120 by 120 pixels, 64 by 36 for 2304 cells of 30 by 30.
std::unique_ptr<SuperPattern> superPattern(LayersRoot& root, int columns, int rows) {
    return loaded<SuperPattern>(
        root.owner(),
        definition("ZU_Super_Pattern",
                   {parameter(1, 10, std::to_string(columns)), parameter(2, 10, std::to_string(rows)),
                    parameter(3, 10, "1"), parameter(4, 6, "[1,0.5,0.2,1]"), parameter(6, 10, "3"),
                    parameter(10, 10, "2"), number(12, 50), number(23, 30), number(24, 50), number(28, 20),
                    number(33, 40), number(45, 2), number(46, 2)}));
}

// The owner's own picture as the frame, tiled both ways.
std::unique_ptr<SuperFrame> superFrame(LayersRoot& root) {
    // This effect takes a flat array in place of indexed parameters, so the definition helper does
    // not fit. The leading 6 and the four 200s are the frame type and margins that rawSuperFrame
    // sets in its Layout, and "owner" is the uuid given to the first layer of LayersRoot.
    auto effect = std::make_unique<SuperFrame>(root.owner());
    rapidjson::Document document;
    document.Parse(R"({"data":[6,"owner","",200,200,200,200,1,0,0,0,0,1]})");
    effect->load(document, nullptr);
    return effect;
}

// Parameters 4 and 5 carry the 64 by 64 of the benchmark names; keep them in step with
// "Cylinder64x64" and BM_CylinderSort64x64.
std::unique_ptr<SimpleCylinder> cylinder(LayersRoot& root) {
    root.addPicture("picture", pictureTexture(kWidth, kHeight, 200, 90, 40), kWidth, kHeight);
    return loaded<SimpleCylinder>(
        root.owner(),
        definition("ZU_Simple_Cylinder",
                   {text(1, "picture"), number(2, 500), number(3, 400), number(4, 64), number(5, 64),
                    number(7, 100), number(11, 100), number(12, 100), number(20, 15), number(21, 30),
                    number(25, 100), number(26, 100), number(27, 100)}));
}

std::unique_ptr<SimpleBox> box(LayersRoot& root) {
    root.addPicture("picture", pictureTexture(kWidth, kHeight, 60, 200, 120), kWidth, kHeight);
    std::vector<std::string> parameters = {number(45, 20), number(46, 35)};
    // The six sides occupy runs of five indexes, of which three are set: side 0 uses 3, 4 and 5,
    // side 5 uses 28, 29 and 30. The runs stay clear of 45 and 46 set above. Every side shows the
    // same picture, and side 3 alone gets 100 where the others get 60.
    for (int i = 0; i < 6; ++i) {
        parameters.push_back(number(5 * i + 3, 1));
        parameters.push_back(text(5 * i + 4, "picture"));
        parameters.push_back(number(5 * i + 5, i == 3 ? 100 : 60));
    }
    return loaded<SimpleBox>(root.owner(), definition("ZU_Simple_Box", parameters));
}

// ---- raw-GL passes of the same programs ----

void setAffine(kybench::RawGLFrame& pass, const char* name, const Affine& a) {
    // GL reads a matrix column by column, so each group of three is one column and the translation
    // comes last: a shift by (10, 20) ends in 10, 20, 1.
    const float m[9] = {a.a(), a.b(), 0.0f, a.c(), a.d(), 0.0f, a.tx(), a.ty(), 1.0f};
    pass.setUniformMatrix3fv(name, m);
}

// Takes the standard quad and renames its second attribute to the one these shaders declare. The
// geometry is a copy, so other passes keep the default name.
kybench::RawGLFrame::Geometry quadWith(const char* coordinates) {
    kybench::RawGLFrame::Geometry g = kybench::RawGLFrame::quad();
    g.attributes[1].name = coordinates;
    return g;
}

// The engine effect exists here just to work out the uniforms for the first frame; it is destroyed
// on return and the pass draws without it. The texture next stays the caller's and must outlive
// the pass.
std::unique_ptr<kybench::RawGLFrame> rawTransitionKit(LayersRoot& root, uint32_t next) {
    auto effect = transitionKit(root);
    // The effect must be updated to this time before computeUniforms, so that its parameters hold
    // their values for the frame.
    effect->update(kFirst);
    const TransitionKit::Uniforms u = effect->computeUniforms(kFirst, Vec2(kWidth, kHeight));
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, TransitionKit::vertexSource(),
                                                      TransitionKit::fragmentSource(0), quadWith("input_uv"),
                                                      "previousTexture");
    pass->addTexture("nextTexture", next, 1);
    pass->setUniform1f("previousFlip", 1.0f);
    pass->setUniform1f("nextFlip", 1.0f);
    pass->setUniform2f("viewPort", u.viewPort.x(), u.viewPort.y());
    pass->setUniform1f("factor", u.factor);
    pass->setUniform1f("lensDistortion0", u.lensDistortion0);
    pass->setUniform1f("lensDistortion1", u.lensDistortion1);
    pass->setUniform1f("chromaticAberration", u.chromaticAberration);
    setAffine(*pass, "transform0", u.transform0);
    setAffine(*pass, "transform1", u.transform1);
    pass->setUniform4f("tintColor", u.tintColor.r(), u.tintColor.g(), u.tintColor.b(), u.tintColor.a());
    pass->setUniform1f("tint", u.tint);
    pass->setUniform1f("hueAdjust", u.hueAdjust);
    pass->setUniform1f("saturation", u.saturation);
    pass->setUniform1f("brightness", u.brightness);
    pass->setUniform1f("contrast", u.contrast);
    return pass;
}

// With pattern set, map is ignored and the caller passes 0. The flag also picks the fragment
// program: 0 for the pattern, 1 for the map layer.
std::unique_ptr<kybench::RawGLFrame> rawDisplacement(bool pattern, uint32_t map) {
    kybench::RawGLFrame::Geometry g = quadWith("input_uv");
    // This vertex program takes a three-component position, so the quad's description is changed
    // before the pass is built from it.
    g.attributes[0].size = 3;
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, DisplacementMap::vertexSource(),
                                                      DisplacementMap::fragmentSource(pattern ? 0 : 1), g,
                                                      "videoTexture");
    pass->setUniform1f("v_flip", 1.0f);
    if (pattern) {
        pass->setUniform2f("columnsRows", 30, 30);
        pass->setUniform1f("patternBlur", 0.5f);
        pass->setUniform2f("patternRandom", 0.8f, 0.8f);
        pass->setUniform1f("patternRandomSeed", 0.0007f);
    } else {
        pass->addTexture("mapTexture", map, 1);
        pass->setUniform1f("m_flip", 1.0f);
    }
    pass->setUniform1f("mapGamma", 1.0f);
    pass->setUniform1f("reflect", 1.0f);
    // These follow displacementMap: offsets of 5 and scales of 100 are hundredths there, giving
    // 0.05 and 1.0.
    pass->setUniform2f("displaceOffset", 0.05f, 0.05f);
    pass->setUniform2f("displaceScale", 1.0f, 1.0f);
    pass->setUniform1i("edgeType", 2);
    pass->setUniform1f("chromaticAberration", 0.01f);
    pass->setUniform2f("viewPort", kWidth, kHeight);
    return pass;
}

std::unique_ptr<kybench::RawGLFrame> rawSuperPattern(LayersRoot& root, int columns, int rows) {
    auto effect = superPattern(root, columns, rows);
    effect->update(kFirst);
    // Fills the list that rects() returns, so it has to come after update and before the loop that
    // copies the cells.
    effect->buildRects(Vec2i(kWidth, kHeight));
    kybench::RawGLFrame::Geometry g;
    for (const SuperPattern::RectData& cell : effect->rects())
        g.vertices.insert(g.vertices.end(), cell.begin(), cell.end());
    // A vertex is three pairs of floats, 8 bytes a pair: the pairs start at bytes 0, 8 and 16, and
    // the next vertex follows at 24.
    g.attributes = {{"position", 2, 0}, {"input_grid", 2, 8}, {"input_origin", 2, 16}};
    g.stride = 24;
    g.mode = GL_TRIANGLES;
    g.clear = true;
    // The shader variant is chosen from the values the effect itself parsed, so changing a
    // parameter in superPattern changes the raw program too.
    const auto& v = effect->values();
    auto pass = std::make_unique<kybench::RawGLFrame>(
        kWidth, kHeight, SuperPattern::vertexSource(),
        SuperPattern::fragmentSource(v.contentKind, v.fitMode, v.affectMode, v.clipToCell), g,
        "videoTexture");
    const SuperPattern::Uniforms u = effect->computeUniforms(Vec2i(kWidth, kHeight), Vec2(100, 100));
    pass->setUniform1f("flip", 1.0f);
    pass->setUniform2f("viewPort", u.viewPort.x(), u.viewPort.y());
    pass->setUniform4f("contentColor", u.contentColor.r(), u.contentColor.g(), u.contentColor.b(),
                       u.contentColor.a());
    pass->setUniform2f("textureSize", u.textureSize.x(), u.textureSize.y());
    pass->setUniform1f("edgeSize", u.edgeSize);
    pass->setUniform2f("shapeSize", u.shapeSize.x(), u.shapeSize.y());
    pass->setUniform2f("gridSpace", u.gridSpace.x(), u.gridSpace.y());
    pass->setUniform2f("mirror", u.mirror.x(), u.mirror.y());
    pass->setUniform1f("dissolveTransitionPercent", u.dissolveTransitionPercent);
    pass->setUniform1f("offsetDirection", u.offsetDirection);
    pass->setUniform1f("opacity", u.opacity);
    pass->setUniform1f("scale", u.scale);
    pass->setUniform1f("rotation", u.rotation);
    pass->setUniform1f("rotationRandom", u.rotationRandom);
    return pass;
}

// Needs no root, since the mesh builder is static and takes the layout directly. The layout
// repeats the type and margins of the superFrame entry and must be changed along with it.
std::unique_ptr<kybench::RawGLFrame> rawSuperFrame() {
    SuperFrame::Layout layout;
    layout.mFrameScaleType = 6;
    for (int32_t& m : layout.mMargin) m = 200;
    std::vector<float> mesh =
        SuperFrame::buildFrameMesh(Rect(0, 0, kWidth, kHeight), Vec2(kWidth, kHeight), layout);
    kybench::RawGLFrame::Geometry g;
    g.vertices = std::move(mesh);
    // The texture coordinate has three components here, unlike the plain quads: 3 * 4 = 12 bytes
    // of position, then 12 of input_uv, 24 in all.
    g.attributes = {{"position", 3, 0}, {"input_uv", 3, 12}};
    g.stride = 24;
    g.mode = GL_TRIANGLE_STRIP;
    g.clear = true;
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, SuperFrame::vertexSource(),
                                                      SuperFrame::fragmentSource(), g, "tex");
    Mat4 projection;
    // Spans -960 to 960 across and 540 to -540 in height, so mesh positions are in pixels from the
    // centre of the frame with y counted downwards.
    projection.setToOrtho(-kWidth / 2.0f, kWidth / 2.0f, kHeight / 2.0f, -kHeight / 2.0f, -1.0f, 100.0f);
    pass->setUniform1f("flip", 1.0f);
    pass->setUniform2f("viewPort", kWidth, kHeight);
    pass->setUniformMatrix4fv("uxform", projection.data());
    return pass;
}

// Copies the mesh of a cylinder or box into the raw pass's format. The effect must have rendered a
// frame before, as its vertices and the sorted order of its indices come from that. The copy lets
// the effect go once the pass is built.
template <class Wrap>
kybench::RawGLFrame::Geometry wrapGeometry(const Wrap& effect, bool depth) {
    kybench::RawGLFrame::Geometry g;
    for (const auto& p : effect.vertices()) g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z, p.u, p.v});
    g.indices = effect.indices();
    // Five floats make a vertex: x, y, z take 12 bytes, u and v follow, and the stride is 20.
    g.attributes = {{"position", 3, 0}, {"input_uv", 2, 12}};
    g.stride = 20;
    g.mode = GL_TRIANGLES;
    g.blend = true;
    // Set for the box and not for the cylinder; both blend, and so depend on the order of the
    // indices.
    g.depth = depth;
    return g;
}

// A first engine frame builds the mesh and the matrices the raw pass takes.
template <class Wrap>
void firstFrame(Wrap& effect) {
    // A tiny input is enough, because the result of this frame is not looked at or timed. It is
    // deleted as soon as the render call is over, so a later timed frame needs its own input.
    const uint32_t input = pictureTexture(16, 16, 1, 2, 3);
    effect.render(GLTexture(input, false), kFirst);
    openGLSuite()->glDeleteTextures(1, &input);
}

std::unique_ptr<kybench::RawGLFrame> rawCylinder(LayersRoot& root) {
    auto effect = cylinder(root);
    // Must come before wrapGeometry and mvp(), which read what this frame leaves in the effect.
    firstFrame(*effect);
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, SimpleCylinder::vertexSource(),
                                                      SimpleCylinder::fragmentSource(),
                                                      wrapGeometry(*effect, false), "videoTexture");
    // No further texture is added to the pass: the uploaded frame itself is drawn on the mesh, and
    // the extra texture runRawPass makes goes unused.
    pass->setUniform1f("flip", 0.0f);
    pass->setUniform2f("uvScale", 1.0f, 1.0f);
    pass->setUniformMatrix4fv("mvp", effect->mvp().data());
    return pass;
}

std::unique_ptr<kybench::RawGLFrame> rawBox(LayersRoot& root) {
    auto effect = box(root);
    firstFrame(*effect);
    // Same steps as rawCylinder, but with the depth test asked for in the geometry.
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, SimpleBox::vertexSource(),
                                                      SimpleBox::fragmentSource(),
                                                      wrapGeometry(*effect, true), "videoTexture");
    pass->setUniform1f("flip", 1.0f);
    pass->setUniform2f("uvScale", 1.0f, 1.0f);
    pass->setUniformMatrix4fv("mvp", effect->mvp().data());
    return pass;
}

// One benchmark case. The root passed to make and raw is fresh for each run, so they may add
// layers under fixed uuids. The extra texture is used by the transition and the map displacement
// alone; the other lambdas ignore it.
struct LayersCase {
    const char* name;
    std::function<std::unique_ptr<RenderEffect>(LayersRoot&)> make;
    std::function<std::unique_ptr<kybench::RawGLFrame>(LayersRoot&, uint32_t extra)> raw;
    // The ffmpeg filter graph of the peer, or null for none.
    const char* peerFilter;
    // Null exactly when peerFilter is null. runPeer and the ratio label build strings from it,
    // which is not allowed with a null pointer, so a case with a filter must have a name as well.
    const char* peerName;
};

// Kept in a function static because the registered benchmarks hold references to the entries. The
// fade length of 1.6 s is 40 frames at 25 per second, so the blend lasts for the whole looped
// input. The displace graph uses input 1 twice, as the map for x and for y. The lambdas state the
// base type as their result because the helpers return concrete effects.
const std::vector<LayersCase>& cases() {
    static const std::vector<LayersCase> list = {
        {"TransitionKit", [](LayersRoot& r) -> std::unique_ptr<RenderEffect> { return transitionKit(r); },
         [](LayersRoot& r, uint32_t extra) { return rawTransitionKit(r, extra); },
         "[0][1]xfade=transition=fade:duration=1.6:offset=0", "xfade"},
        {"DisplacementMap",
         [](LayersRoot& r) -> std::unique_ptr<RenderEffect> { return displacementMap(r, false); },
         [](LayersRoot&, uint32_t extra) { return rawDisplacement(false, extra); }, "[0][1][1]displace",
         "displace"},
        {"PatternDisplacement",
         [](LayersRoot& r) -> std::unique_ptr<RenderEffect> { return displacementMap(r, true); },
         [](LayersRoot&, uint32_t) { return rawDisplacement(true, 0); }, nullptr, nullptr},
        {"SuperPattern16x9",
         [](LayersRoot& r) -> std::unique_ptr<RenderEffect> { return superPattern(r, 16, 9); },
         [](LayersRoot& r, uint32_t) { return rawSuperPattern(r, 16, 9); }, nullptr, nullptr},
        {"SuperPattern64x36",
         [](LayersRoot& r) -> std::unique_ptr<RenderEffect> { return superPattern(r, 64, 36); },
         [](LayersRoot& r, uint32_t) { return rawSuperPattern(r, 64, 36); }, nullptr, nullptr},
        {"SuperFrame", [](LayersRoot& r) -> std::unique_ptr<RenderEffect> { return superFrame(r); },
         [](LayersRoot&, uint32_t) { return rawSuperFrame(); }, nullptr, nullptr},
        {"Cylinder64x64", [](LayersRoot& r) -> std::unique_ptr<RenderEffect> { return cylinder(r); },
         [](LayersRoot& r, uint32_t) { return rawCylinder(r); }, nullptr, nullptr},
        {"Box", [](LayersRoot& r) -> std::unique_ptr<RenderEffect> { return box(r); },
         [](LayersRoot& r, uint32_t) { return rawBox(r); }, nullptr, nullptr},
    };
    return list;
}

void runEffect(benchmark::State& state, const LayersCase& c) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    // Declared before the effect, which is therefore destroyed while its owner and picture layers
    // are still there.
    LayersRoot root;
    std::unique_ptr<RenderEffect> effect = c.make(root);
    kybench::timeEffectFrames(state, *effect, kWidth, kHeight, kFrames);
}

void runRawPass(benchmark::State& state, const LayersCase& c) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    // The second picture of the transition, or the grey map.
    const uint32_t extra = std::string(c.name) == "DisplacementMap"
                               ? greyTexture(kWidth, kHeight)
                               : pictureTexture(kWidth, kHeight, 30, 140, 200);
    {
        // The pass and the root both end with this block, before the texture the pass samples is
        // deleted. The root is needed even here, as several raw builders create an engine effect
        // in it.
        LayersRoot root;
        std::unique_ptr<kybench::RawGLFrame> pass = c.raw(root, extra);
        if (!pass->isValid()) return state.SkipWithError("the program did not link");
        kybench::timeRawFrames(state, *pass, kWidth, kHeight);
    }
    openGLSuite()->glDeleteTextures(1, &extra);
}

// ---- the peers ----

// The peers' input: a few frames of the moving picture, of a second clip
// and of a grey map as raw RGBA, in a folder of the run's own.
struct PeerFiles {
    std::string frames;
    std::string second;
    std::string grey;
    bool ready = false;
};

// Written on the first call and kept for the run; if that fails, ready stays false and the peers
// skip without trying again.
const PeerFiles& peerFiles() {
    static const PeerFiles files = [] {
        PeerFiles f;
        const std::filesystem::path& folder = kybench::runFolder("ky_effect_layers_bench");
        f.frames = (folder / "frames.rgba").string();
        f.second = (folder / "second.rgba").string();
        f.grey = (folder / "grey.rgba").string();
        kybench::MovingPicture first(kWidth, kHeight);
        kybench::MovingPicture second(kWidth, kHeight);
        // Overwrites the starting picture so that the two clips differ and a blend has something
        // to mix. The product wraps in a byte: byte 20 gets 260 - 256 = 4.
        for (size_t i = 0; i < second.pixels.size(); ++i) second.pixels[i] = static_cast<uint8_t>(i * 13);
        f.ready = kybench::writeMovingFrames(f.frames, first, kPeerFrames) &&
                  kybench::writeMovingFrames(f.second, second, kPeerFrames);
        // The grey map does not move.
        const std::vector<uint8_t> grey(static_cast<size_t>(kWidth) * kHeight * 4, 128);
        std::ofstream out(f.grey, std::ios::binary);
        // The still map is repeated so that its file is as long as the clip it is paired with. A
        // frame is 1920 * 1080 * 4 = 8294400 bytes, four of them 33177600.
        for (int i = 0; i < kPeerFrames; ++i) {
            out.write(reinterpret_cast<const char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
        }
        // A failed open or write leaves the stream's error state set, so one test after the loop
        // covers them all.
        f.ready = f.ready && out.good();
        return f;
    }();
    return files;
}

// Called for cases with a filter only, as kRegistered registers no peer for the others.
void runPeer(benchmark::State& state, const LayersCase& c) {
    if (!kybench::haveProgram("ffmpeg")) return state.SkipWithError("ffmpeg not installed");
    const PeerFiles& files = peerFiles();
    if (!files.ready) return state.SkipWithError("the peer's input could not be made");
    // The transition gets the second clip and any other peer the grey map, so a new peer with
    // another kind of second input needs a branch here.
    const std::string second = std::string(c.peerName) == "xfade" ? files.second : files.grey;
    // The order of the inputs fixes the labels in the filter text: the clip is [0], the second
    // file [1].
    const std::string command = "ffmpeg -nostdin -v error" +
                                kybench::rawVideoInput(files.frames, kWidth, kHeight, kPeerLoops) +
                                kybench::rawVideoInput(second, kWidth, kHeight, kPeerLoops) +
                                " -filter_complex '" + c.peerFilter + "' -f null -";
    kybench::timePeerFrames(state, command, kPeerFrames * kPeerLoops);
}

// ---- the geometry the effects build on the CPU ----

void BM_FrameMesh(benchmark::State& state) {
    SuperFrame::Layout layout;
    layout.mFrameScaleType = 6;
    // On the 64 by 64 picture, margins of 16 leave a centre of 64 - 2 * 16 = 32 pixels each way.
    // That small piece has to cover a 1920x1080 frame, which gives the builder far more tiles than
    // the full-size picture of the render case.
    for (int32_t& m : layout.mMargin) m = 16;
    for (auto _ : state) {
        std::vector<float> mesh =
            SuperFrame::buildFrameMesh(Rect(0, 0, kWidth, kHeight), Vec2(64, 64), layout);
        // Keeps the compiler from dropping the mesh, and with it the work, as unused.
        benchmark::DoNotOptimize(mesh.data());
    }
}

void BM_PatternCells64x36(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    LayersRoot root;
    auto effect = superPattern(root, 64, 36);
    // Once is enough: the parameters do not change, so the loop times the cell building without
    // the cost of update.
    effect->update(kFirst);
    for (auto _ : state) {
        effect->buildRects(Vec2i(kWidth, kHeight));
        benchmark::DoNotOptimize(effect->rects().data());
    }
}

void BM_CylinderSort64x64(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    LayersRoot root;
    auto effect = cylinder(root);
    // The sort needs the mesh and matrix that a rendered frame builds. Being outside the loop,
    // that frame and the root's setup do not count in the figure.
    firstFrame(*effect);
    for (auto _ : state) {
        // The matrix is the same in all iterations, so the figure is for sorting from one fixed
        // view.
        effect->sortFaces(effect->mvp());
        benchmark::DoNotOptimize(effect->indices().data());
    }
}

void BM_BoxSort(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    LayersRoot root;
    auto effect = box(root);
    // Sets up the vertices, indices and matrix for the box in the same way as for the cylinder;
    // without it there would be no mesh to sort.
    firstFrame(*effect);
    for (auto _ : state) {
        effect->sortFaces(effect->mvp());
        benchmark::DoNotOptimize(effect->indices().data());
    }
}

// Reported in microseconds, since these steps are small parts of a frame. They are registered
// directly and take no part in the ratio report.
BENCHMARK(BM_FrameMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatternCells64x36)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CylinderSort64x64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxSort)->Unit(benchmark::kMicrosecond);

// Registration happens while this constant is initialised, before main. Capturing c by reference
// is sound because cases() returns a list that lives as long as the program.
const bool kRegistered = [] {
    for (const LayersCase& c : cases()) {
        const std::string effect = kybench::registerFrameBenchmark(
            std::string("BM_Effect/") + c.name, [&c](benchmark::State& s) { runEffect(s, c); });
        const std::string raw = kybench::registerFrameBenchmark(
            std::string("BM_RawGL/") + c.name, [&c](benchmark::State& s) { runRawPass(s, c); });
        kybench::RatioReporter::addRatio(std::string(c.name) + " ms/frame (effect / raw GL)", effect, raw);
        // Cases without a peer stop here, after their raw GL ratio is recorded; going on would add
        // a null peerName to a string.
        if (!c.peerFilter) continue;
        const std::string peer = kybench::registerPeerBenchmark(std::string("BM_FFmpeg/") + c.name,
                                                                [&c](benchmark::State& s) { runPeer(s, c); });
        kybench::RatioReporter::addRatio(
            std::string(c.name) + " ms/frame (effect / ffmpeg " + c.peerName + ")", effect, peer);
    }
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
