// Effects that change a layer's box, on a 1920x1080 frame on Mesa's
// software rasteriser (headless EGL), in ms per frame: each beside a raw-GL
// run of the same program texts, geometry and passes (upload, passes,
// read-back of the frame's region), and beside the ffmpeg filter nearest to
// it where there is one (rawvideo RGBA in, the filter, null output; its
// start-up spread over the frames). Aim: each effect within 1.5 times its
// raw-GL run. Last, the Bezier warp's grid and outline on the CPU, in us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include "Render/Core/Affine.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/BezierWarpEffect.h"
#include "Render/Effects/BoxProjection.h"
#include "Render/Effects/ChannelShift.h"
#include "Render/Effects/CornerPinEffect.h"
#include "Render/Effects/DirectionalBlurEffect.h"
#include "Render/Effects/MotionTileEffect.h"
#include "Render/Effects/Reflect.h"
#include "Render/Effects/WarpProgram.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderAVLayer.h"
#include "bench/support/EffectBenchRoot.h"
#include "bench/support/EffectBenchRuns.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The peer gets a short raw clip of four frames and a loop count, so little picture data has to be
// prepared while the filter still runs long enough to thin out ffmpeg's start-up.
constexpr int kPeerFrames = 4;
constexpr int kPeerLoops = 10;

template <class Effect>
std::unique_ptr<RenderEffect> loaded(RenderLayer* owner, const char* entry) {
    // The document is local and is gone once this function returns, so the effect has to take what
    // it needs from the entry during load. The result is held by its base type, and the raw-GL
    // builders cast it back.
    rapidjson::Document document;
    document.Parse(entry);
    auto effect = std::make_unique<Effect>(owner);
    effect->load(document, nullptr);
    return effect;
}

std::vector<float> matrixOf(const Vec2i& size) {
    BoxProjection projection;
    // The reference points into the local projection object, so the 16 floats are copied out, in
    // the matrix's own storage order, before that object goes.
    const Mat4& m = projection.forSize(size);
    return std::vector<float>(m.data(), m.data() + 16);
}

// The engine's frame: the layer's box back to its content, the effect's
// render (update, then the draw into its own destination), the read-back.
void engineFrame(RenderEffect& effect, RenderLayer* owner, uint32_t source, kybench::MovingPicture& picture,
                 int64_t frame) {
    // The picture moves on before the upload, so each frame sends new contents to the texture.
    picture.advance();
    kybench::uploadPicture(source, picture);
    // An effect may enlarge the layer's box while it renders. Without this reset, the next frame
    // would start from the enlarged box rather than from the content's own size.
    owner->bounds().reset();
    // The time value wraps at 250, so frame 250 gets the same time as frame 0 and frame 260 the
    // same as frame 10, however many iterations run.
    effect.render(GLTexture(source, false), TimeUnit(frame % 250, 25.0));
    // The read-back is given only the picture, not a framebuffer, so the effect's own destination
    // has to be the bound one when it runs.
    effect.destination()->bind();
    kybench::readBackPicture(picture);
}

// One row of the benchmark. make builds the effect for a layer, and raw turns that same effect
// into a plain GL run. The builder in raw casts to a concrete class without a check, so both
// members of a row must name the same effect.
struct WarpCase {
    const char* name;
    std::function<std::unique_ptr<RenderEffect>(RenderLayer* owner)> make;
    // The same programs, geometry and uniforms as raw GL, read from an
    // effect that has drawn one frame.
    std::function<std::unique_ptr<kybench::RawGLFrame>(RenderEffect& effect, RenderLayer* owner)> raw;
    // The nearest ffmpeg filter graph, if any, and its name.
    const char* peerFilter;
    // Null together with peerFilter. Registration tests only the filter, then uses this name, so a
    // row that has a filter needs a name as well.
    const char* peerName;
};

std::unique_ptr<kybench::RawGLFrame> rawCornerPin(RenderEffect& effect, RenderLayer*) {
    auto& pin = static_cast<CornerPinEffect&>(effect);
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, warpVertexShader(true),
                                                      CornerPinEffect::fragmentSource());
    // The vertices come from the effect itself rather than being worked out again here, so both
    // runs draw the same warped shape. They exist only after the effect has been given its corners
    // and drawn a frame.
    pass->setGeometry(pin.vertexData(), 4, GL_TRIANGLE_STRIP);
    pass->setClear(0, 0, 0, 0);
    pass->setUniform1f("flip", 1.0f);
    pass->setUniform2f("offset", 0.0f, 0.0f);
    // The plain frame size serves for both the viewport and the projection, which fits because the
    // corners in this case all lie within 0 to 1920 and 0 to 1080. Corners outside the frame would
    // call for the layer's enlarged box, as in the directional blur.
    pass->setUniform2f("viewPort", kWidth, kHeight);
    pass->setUniformMatrix4fv("projection", matrixOf(Vec2i(kWidth, kHeight)).data());
    return pass;
}

std::unique_ptr<kybench::RawGLFrame> rawDirectionalBlur(RenderEffect& effect, RenderLayer* owner) {
    auto& blur = static_cast<DirectionalBlurEffect&>(effect);
    // These are the bounds as the engine's frame left them, already enlarged for the blur. Reading
    // them after a reset would give the raw run a smaller target than the effect's.
    const LayerBounds& bounds = owner->bounds();
    const Vec2i view = bounds.mSize;
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, DirectionalBlurEffect::vertexSource(),
                                                      DirectionalBlurEffect::fragmentSource());
    pass->setTargetSize(view.x(), view.y());
    float quad[16];
    // The blur reaches half its length to either side, so a length of 60 gives a margin of 30
    // pixels for the quad.
    const float margin = blur.length() / 2.0f;
    DirectionalBlurEffect::grownQuad(kWidth, kHeight, margin, quad);
    pass->setGeometry(std::vector<float>(quad, quad + 16), 2, GL_TRIANGLE_STRIP);
    pass->setClear(0, 0, 0, 0);
    pass->setUniform1f("flip", 1.0f);
    // The x offset goes over as it is and the y offset with its sign turned: a box offset of (-30,
    // -30) reaches the shader as (-30, 30).
    pass->setUniform2f("offset", bounds.mOffset.x(), -bounds.mOffset.y());
    pass->setUniformMatrix4fv("projection", matrixOf(view).data());
    pass->setUniform2f("texSize", view.x(), view.y());
    // The direction is worked out against the unblurred frame, 1920x1080, whereas texSize above is
    // the enlarged box. The two sizes are not interchangeable.
    const Vec2 direction =
        DirectionalBlurEffect::directionUniform(blur.direction(), blur.length(), kWidth, kHeight);
    pass->setUniform2f("direction", direction.x(), direction.y());
    pass->setUniform1f("blur", blur.length());
    return pass;
}

void setTransform(kybench::RawGLFrame& pass, const char* name, const Affine& t) {
    // The order a, b, c, d, tx, ty is the layout of the six-float array in the shader. Swapping
    // entries would still link and run, but would draw another transform.
    const float values[6] = {t.a(), t.b(), t.c(), t.d(), t.tx(), t.ty()};
    pass.setUniform1fv(name, values, 6);
}

std::unique_ptr<kybench::RawGLFrame> rawChannelShift(RenderEffect& effect, RenderLayer*) {
    auto& shift = static_cast<ChannelShift&>(effect);
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, ChannelShift::vertexSource(),
                                                      ChannelShift::fragmentSource(), "videoTexture");
    pass->setClear(0, 0, 0, 0);
    // Source-over for premultiplied colour. On a target cleared to zero the first draw comes out
    // as the source itself, so the blend is here to match the work done rather than to change the
    // picture.
    pass->setBlend(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    pass->setUniform1f("flip", 1.0f);
    pass->setUniform3f("channelOpacity", shift.lightness().x(), shift.lightness().y(), shift.lightness().z());
    pass->setUniform2f("viewSize", kWidth, kHeight);
    setTransform(*pass, "rTransform", shift.redTransform());
    setTransform(*pass, "gTransform", shift.greenTransform());
    setTransform(*pass, "bTransform", shift.blueTransform());
    return pass;
}

std::unique_ptr<kybench::RawGLFrame> rawMotionTile(RenderEffect& effect, RenderLayer* owner) {
    auto& tile = static_cast<MotionTileEffect&>(effect);
    // The uniforms depend on the layer's box, so they are taken while it still has the state the
    // engine's frame gave it.
    const MotionTileEffect::Uniforms u = tile.uniforms(owner->bounds());
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, MotionTileEffect::vertexSource(),
                                                      MotionTileEffect::fragmentSource());
    // The target follows the effect's viewport, not the source frame, since tiling can make the
    // output larger than its input. The casts drop any fraction.
    pass->setTargetSize(static_cast<int>(u.viewPort.x()), static_cast<int>(u.viewPort.y()));
    pass->setClear(0, 0, 0, 0);
    pass->setUniform1f("flip", 1.0f);
    pass->setUniform2f("origin", u.origin.x(), u.origin.y());
    pass->setUniform2f("sourceSize", u.sourceSize.x(), u.sourceSize.y());
    pass->setUniform1fv("affine", u.affine.data(), 6);
    pass->setUniform2f("center", u.center.x(), u.center.y());
    pass->setUniform2f("viewPort", u.viewPort.x(), u.viewPort.y());
    pass->setUniform2f("tileSize", u.tileSize.x(), u.tileSize.y());
    pass->setUniform1f("offsetPhase", u.offsetPhase);
    pass->setUniform1f("direction", u.direction);
    pass->setUniform1f("isMirror", u.isMirror);
    return pass;
}

// The reflection, its one-sided and two-sided blur passes and the content,
// as the effect draws them with blur type 2.
std::unique_ptr<kybench::RawGLFrame> rawReflect(RenderEffect& effect, RenderLayer*) {
    auto& reflect = static_cast<Reflect&>(effect);
    // The box and the parameters below are references into the effect, and hold the values of the
    // frame it has just drawn. The effect has to stay alive while this function reads them.
    const Rect& box = reflect.reflectionBox();
    const Reflect::Params& p = reflect.frameParams();
    const Vec2i view(static_cast<int>(box.width()), static_cast<int>(box.height()));
    const std::vector<float> projection = matrixOf(view);
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, Reflect::geometryVertexSource(),
                                                      Reflect::reflectionFragmentSource());
    pass->setTargetSize(view.x(), view.y());
    // Two intermediate pictures of the box's size. The reflection is drawn into the first, the
    // one-sided blur goes from the first to the second, and the two-sided blur from the second to
    // target 0, the final output.
    const int reflected = pass->addTarget(view.x(), view.y());
    const int blurred = pass->addTarget(view.x(), view.y());
    // Sets the quad and the uniforms shared by the reflection and content programs. They go to the
    // pass being set up at the time, so for the content it is called after addPass.
    const auto geometry = [&](const std::vector<float>& quad) {
        pass->setGeometry(quad, 2, GL_TRIANGLE_FAN);
        pass->setUniform1f("flip", 1.0f);
        pass->setUniform4f("box", box.x(), box.y(), box.width(), box.height());
        pass->setUniformMatrix4fv("projection", projection.data());
        pass->setUniform1f("angle", p.angle);
        pass->setUniform2f("floor", p.floorPosition.x(), p.floorPosition.y());
        pass->setUniform2f("sourceSize", kWidth, kHeight);
    };
    pass->setTarget(reflected);
    // Clears to transparent white, where the single-pass effects use transparent black. The blur
    // passes clear to the same value.
    pass->setClear(1, 1, 1, 0);
    geometry(reflect.reflectedQuad());
    pass->setUniform4f("tintColor", 1, 1, 1, 1);
    // Opacity and distance are percentages and become fractions, so 100 turns into 1.0. Falloff is
    // passed on unscaled.
    pass->setUniform1f("opacity", p.opacity / 100.0f);
    pass->setUniform1f("distance", p.distance / 100.0f);
    pass->setUniform1f("max_dist", reflect.maxDistance());
    pass->setUniform1f("falloff", p.falloff);
    // Both blur passes share these values and differ only in style, so they are worked out once.
    const Reflect::BlurUniforms u = reflect.blurUniforms(box, p.floorPosition, reflect.maxDistance());
    for (int style : {1, 2}) {
        pass->addPass(Reflect::blurVertexSource(), Reflect::blurFragmentSource());
        // The first argument is where the pass draws and the second what it reads. Style 1 draws
        // into blurred from reflected, and style 2 draws into 0 from blurred, so neither pass
        // reads the picture it is writing.
        pass->setTarget(style == 1 ? blurred : 0, style == 1 ? reflected : blurred);
        pass->setClear(1, 1, 1, 0);
        pass->setUniform2f("viewSize", u.viewSize.x(), u.viewSize.y());
        pass->setUniform1f("max_dist", u.maxDistance);
        pass->setUniform1f("angle", u.angle);
        pass->setUniform2f("floor_pos", u.floorPosition.x(), u.floorPosition.y());
        pass->setUniform1f("amount", u.amount);
        pass->setUniform1f("offset", u.offset);
        pass->setUniform1f("falloff", u.falloff);
        pass->setUniform1i("style", style);
    }
    // The content goes over the blurred reflection already in target 0, so this pass sets no clear
    // of its own. A clear here would wipe the reflection out.
    pass->addPass(Reflect::geometryVertexSource(), Reflect::contentFragmentSource());
    geometry(reflect.sourceQuad());
    pass->setUniform1i("full", 0);
    return pass;
}

const std::vector<WarpCase>& cases() {
    // A function-local static is built on first use, which makes it ready when registration asks
    // for it before main. It also lives until the program ends, so the registered callbacks can
    // hold references to its entries.
    static const std::vector<WarpCase> list = {
        // The upper edge half the lower one: a plane seen at an angle.
        {"CornerPin",
         [](RenderLayer* owner) {
             // Corners run upper left, upper right, lower left, lower right: the upper edge spans
             // 480 to 1440, 960 pixels, and the lower one all 1920. The ffmpeg filter lists the
             // same points in the same order, as destinations.
             return loaded<CornerPinEffect>(owner, R"({"data":[480,0,1440,0,0,1080,1920,1080]})");
         },
         rawCornerPin, "perspective=x0=480:y0=0:x1=1440:y1=0:x2=0:y2=1080:x3=1920:y3=1080:sense=destination",
         "perspective"},
        {"DirectionalBlur60",
         [](RenderLayer* owner) { return loaded<DirectionalBlurEffect>(owner, R"({"data":[90,60]})"); },
         rawDirectionalBlur, "dblur=angle=0:radius=60", "dblur"},
        {"ChannelShift",
         [](RenderLayer* owner) {
             return loaded<ChannelShift>(owner, R"({"data":[1,0,10,100,100,100,0,0,0]})");
         },
         rawChannelShift, "rgbashift=rh=10:bh=-10", "rgbashift"},
        {"ReflectBlurType2",
         [](RenderLayer* owner) {
             return loaded<Reflect>(owner, R"({"data":[0,540,0,100,0.5,0,1,1,1,1,100,2,10,0,0.5,1]})");
         },
         rawReflect, nullptr, nullptr},
        {"MotionTile2x",
         [](RenderLayer* owner) {
             return loaded<MotionTileEffect>(owner, R"({"data":[960,540,50,50,200,200,1,90,1]})");
         },
         rawMotionTile, nullptr, nullptr},
    };
    return list;
}

void runEffect(benchmark::State& state, const WarpCase& c) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    const uint32_t source = kybench::makeRgbaTexture(kWidth, kHeight);
    {
        // The inner scope ends the effect, its layer and the picture before the source texture is
        // deleted, while the context is still there.
        kybench::EffectBenchRoot root(kWidth, kHeight);
        std::unique_ptr<RenderEffect> effect = c.make(root.owner());
        kybench::MovingPicture picture(kWidth, kHeight);
        int64_t frame = 0;
        for (auto _ : state) {
            // The timed span covers the picture's step, upload, render and read-back. Building the
            // effect and the texture stays outside it.
            const auto start = std::chrono::steady_clock::now();
            engineFrame(*effect, root.owner(), source, picture, frame++);
            state.SetIterationTime(kybench::secondsSince(start));
        }
    }
    openGLSuite()->glDeleteTextures(1, &source);
}

void runRawPass(benchmark::State& state, const WarpCase& c) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    const uint32_t source = kybench::makeRgbaTexture(kWidth, kHeight);
    {
        kybench::EffectBenchRoot root(kWidth, kHeight);
        std::unique_ptr<RenderEffect> effect = c.make(root.owner());
        kybench::MovingPicture picture(kWidth, kHeight);
        // One untimed engine frame comes first. It makes the effect work out its geometry, bounds
        // and parameters, which the builder on the next line reads, so the two lines can't change
        // places.
        engineFrame(*effect, root.owner(), source, picture, 0);
        std::unique_ptr<kybench::RawGLFrame> pass = c.raw(*effect, root.owner());
        if (!pass->isValid()) return state.SkipWithError("a program did not link");
        kybench::timeRawFrames(state, *pass, kWidth, kHeight);
    }
    openGLSuite()->glDeleteTextures(1, &source);
}

void runPeer(benchmark::State& state, const WarpCase& c) {
    // Reached only for rows with a filter, so c.peerFilter is not null here.
    const kybench::PeerFrames& frames =
        kybench::peerFrames("ky_effect_warp_bench", kWidth, kHeight, kPeerFrames);
    kybench::runFFmpegPeer(state, frames, kPeerLoops, kWidth, kHeight, "", c.peerFilter);
}

// The Bezier warp's per-entry CPU work: the 441-point grid, 2400 cell
// vertices with their projective solves, and the 162-vertex outline band.
void BM_BezierWarpCpu(benchmark::State& state) {
    // No layer owns this effect and no GL context is made, as the calls timed below work on the
    // CPU. The bounds are therefore built by hand and passed in.
    BezierWarpEffect warp(nullptr);
    rapidjson::Document entry;
    // Twelve x,y points run clockwise from the upper left: the four corners of the frame with two
    // handles between each pair. The handles lie 180 or 200 pixels outside the frame, so every
    // side bulges outwards.
    entry.Parse(R"({"data":{"corner":[0,0, 640,-200, 1280,-200, 1920,0, 2100,360, 2100,720, 1920,1080,
                    1280,1280, 640,1280, 0,1080, -180,720, -180,360]}})");
    warp.load(entry, nullptr);
    LayerBounds bounds;
    bounds.init(Vec2i(kWidth, kHeight));
    warp.expandBounds(bounds, 0);
    for (auto _ : state) {
        // Marking the mesh dirty makes each iteration pay for a full rebuild. The counts follow
        // from 20x20 cells: 21 x 21 = 441 points, 400 cells x 6 = 2400 vertices, and (4 x 20 + 1)
        // x 2 = 162 for the closed outline.
        warp.markMeshDirty();
        warp.buildMesh();
        warp.buildEdgeMesh(1.0f);
        benchmark::DoNotOptimize(warp.edgeMesh().stripVertices().data());
    }
}
BENCHMARK(BM_BezierWarpCpu)->Unit(benchmark::kMicrosecond);

// The initialiser runs before main, so the rows are registered by the time the benchmarks start;
// the value itself carries nothing. The callbacks capture c by reference, which is valid after the
// loop because it names an entry of the static list.
const bool kRegistered = [] {
    for (const WarpCase& c : cases()) {
        kybench::registerBesideRawGL(
            c.name, [&c](benchmark::State& s) { runEffect(s, c); },
            [&c](benchmark::State& s) { runRawPass(s, c); });
        if (c.peerFilter) {
            kybench::registerBesidePeer(c.name, c.peerName, [&c](benchmark::State& s) { runPeer(s, c); });
        }
    }
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
