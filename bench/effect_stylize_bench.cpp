// Stylize effects on a 1920x1080 frame on Mesa's software rasteriser
// (headless EGL), in ms per frame, each beside a raw-GL pass of the same
// program text (the floor: upload, one pass, read-back) and, where an
// outside tool does the nearest thing, beside it in the same run: the
// mosaic beside ffmpeg's pixelize, the radial spin blur beside
// ImageMagick's -rotational-blur, the linear fill beside ffmpeg's gradients
// source. Aim: each effect within 1.5 times its raw-GL pass.
//
// Without a peer: the first draw after a mosaic key or a fill type change
// (composing the program text and compiling it; Mesa's shader cache is off
// for the run so that every compile is a real one) and the programs built
// over 60 unchanged frames (expected 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/CCRadialBlur.h"
#include "Render/Effects/GeneralOnePassEffect.h"
#include "Render/Effects/HalfTone.h"
#include "Render/Effects/ShapeEcho.h"
#include "Render/Effects/SuperGlitch.h"
#include "Render/Effects/SuperMosaic.h"
#include "Render/Effects/ZUFill.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderAVLayer.h"
#include "bench/support/EffectBenchRoot.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace {

// The effect, its raw pass and both ffmpeg peers and ImageMagick take their size from these two
// constants, so the ratios compare equal numbers of pixels. Only runRebuilds uses a smaller frame.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Frames of the peers' input file, and how often ffmpeg loops over it.
constexpr int kPeerFrames = 4;
// With 4 frames in the file and 10 loops, runPixelize hands timePeerFrames a count of 40.
constexpr int kPeerLoops = 10;
// Used both as ffmpeg's -frames:v limit and as the frame count given to timePeerFrames. The two
// have to agree for the time per frame to be right.
constexpr int kGradientFrames = 50;
// Shared by the effect's entry, the raw pass (which sends it negated) and ImageMagick's command
// line. ImageMagick gets it cast to int, so a fraction such as 10.5 would reach the first two but
// be cut to 10 for the peer.
constexpr float kSpinDegrees = 10.0f;

// Runs during static initialisation, so the variable is set before main and before a benchmark
// body asks for a GL context. The last argument of setenv overwrites a value inherited from the
// shell.
const bool kRealCompiles = [] {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return true;
}();

using kybench::secondsSince;

// Replaces each occurrence from left to right. The search resumes after the inserted text, so a
// replacement that contains the searched word is not matched again: "a" to "aa" ends normally. The
// searched text must not be empty, since an empty string is found at every position and the loop
// would not finish.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The raw pass takes its attributes as "position" and "inCoords".
std::string rawVertex(const std::string& source) {
    // Both "input_uv" and "atcoord" end up as "inCoords", so one chain serves vertex sources of
    // either spelling. The match is on plain substrings, not whole identifiers, so a longer name
    // containing one of these words is changed too.
    return replaced(replaced(replaced(source, "input_uv", "inCoords"), "avertex", "position"), "atcoord",
                    "inCoords");
}

// The raw pass's program: current right after the pass is made, for the
// uniforms the pass has no setter of its own for.
GLint rawProgram() {
    GLint program = 0;
    openGLSuite()->glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

// Looks the name up in whichever program is current, so it has to be called before another program
// is bound. A name that is not an active uniform gives -1, and the glUniform calls silently ignore
// that location.
GLint location(const char* name) {
    return openGLSuite()->glGetUniformLocation(static_cast<GLuint>(rawProgram()), name);
}

// Each affine as the 3 by 3 column-major matrix the engine sends.
void setAffines(const char* name, const Affine* affines, int count) {
    // Flattens the matrices into nine floats each, because glUniformMatrix3fv reads the whole
    // array from one contiguous block. The pointer must refer to at least count affines.
    std::vector<float> columns;
    for (int i = 0; i < count; ++i) {
        const Affine& m = affines[i];
        // Three columns of three, the translation in the last: an identity moved by (5, 7) gives
        // 1,0,0, 0,1,0, 5,7,1. As this is already column-major, the upload passes GL_FALSE for
        // transpose.
        const float c[9] = {m.a(), m.b(), 0.0f, m.c(), m.d(), 0.0f, m.tx(), m.ty(), 1.0f};
        columns.insert(columns.end(), c, c + 9);
    }
    openGLSuite()->glUniformMatrix3fv(location(name), count, GL_FALSE, columns.data());
}

// Takes a freshly allocated effect, loads it from the JSON text and hands ownership to the caller.
// The parsed document lives only for the length of this call.
std::unique_ptr<RenderEffect> loaded(RenderEffect* effect, const std::string& entry) {
    rapidjson::Document document;
    document.Parse(entry.c_str());
    effect->load(document, nullptr);
    return std::unique_ptr<RenderEffect>(effect);
}

// Parameters are written as JSON text by hand. std::to_string prints a double with six decimals,
// so number(2, 30) yields {"param_index":2,"type":5,"frames":1,"value":30.000000}; anything finer
// than a millionth is lost.
std::string number(int index, double value) {
    return "{\"param_index\":" + std::to_string(index) +
           ",\"type\":5,\"frames\":1,\"value\":" + std::to_string(value) + "}";
}
// Same shape as number(), with a two-element array as the value: point(4, 960, 540) ends in
// "value":[960.000000,540.000000].
std::string point(int index, double x, double y) {
    return "{\"param_index\":" + std::to_string(index) + ",\"type\":3,\"frames\":1,\"value\":[" +
           std::to_string(x) + "," + std::to_string(y) + "]}";
}
// The colour is pasted in as it stands, so the caller has to supply a complete JSON array,
// brackets included, such as "[0,0,0,1]".
std::string colour(int index, const char* rgba) {
    return "{\"param_index\":" + std::to_string(index) + ",\"type\":6,\"frames\":1,\"value\":" + rgba + "}";
}
// Joins the parameters with commas, putting none before the first; an empty list gives "data":[].
// Neither the name nor the parameters are escaped, so both must already be valid inside JSON.
std::string definition(const char* name, const std::vector<std::string>& parameters) {
    std::string text = std::string("{\"name\":\"") + name + "\",\"data\":[";
    for (size_t i = 0; i < parameters.size(); ++i) text += (i ? "," : "") + parameters[i];
    return text + "]}";
}

// Blocks of 16, no transition in progress, opaque.
const char* const kMosaicEntry = R"({"data":[1,16,1,0,1,0,0,0,1,0,0,0,1]})";

// The first parameter, 6, and the centre are repeated by hand in rawSpin, which passes 6 to
// fragmentSource. Change them in both places, or the two programs stop doing the same work.
std::string spinBlur(double quality) {
    return definition(CCRadialBlur::kMatchName, {number(1, 6), number(2, kSpinDegrees), number(3, quality),
                                                 point(4, kWidth / 2.0, kHeight / 2.0)});
}

// rawEchoes loads this same text into an effect and copies the resulting uniforms, so a change
// made here reaches the raw pass without a second edit.
std::string echoes(int instances) {
    return definition(ShapeEcho::kMatchName,
                      {number(1, 1), number(2, 400), point(4, kWidth / 2.0, kHeight / 2.0), number(6, 0),
                       number(7, 0), number(9, 1), number(18, instances), number(21, 30), number(25, 8)});
}

// rawHalftone repeats the size 12, the angle 30 and the two colours as literals, so an edit here
// needs the matching edit there.
std::string halftone() {
    return definition(HalfTone::kMatchName, {number(1, 12), number(2, 30), colour(4, "[0,0,0,1]"),
                                             colour(5, "[1,1,1,1]"), number(7, 1), number(8, 100)});
}

// Black to white from the left edge to the right one.
std::string linearFill(int type = 2) {
    return definition(
        ZUFill::kMatchName,
        {number(1, type), number(10, 1), number(11, 1), point(3, 0, 0), point(4, kWidth, 0), number(5, 400),
         point(6, kWidth / 2.0, kHeight / 2.0), colour(13, "[0,0,0,1]"), number(14, 100), number(15, 0),
         colour(18, "[1,1,1,1]"), number(19, 100), number(20, 100)});
}

// Common start of the raw builders. It does not check that the program linked; runRawPass does
// that once the builder has returned.
std::unique_ptr<kybench::RawGLFrame> rawPass(const std::string& vertex, const std::string& fragment,
                                             const char* sampler) {
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, vertex, fragment, sampler);
    pass->setUniform1f("flip", 1.0f);
    return pass;
}

// The effect here is never rendered. It is loaded from the same entry as the timed one, only to
// obtain the program text for its renderParam and the uniforms for its params, which keeps the two
// sides in step.
std::unique_ptr<kybench::RawGLFrame> rawMosaic() {
    rapidjson::Document document;
    document.Parse(kMosaicEntry);
    SuperMosaic effect(nullptr);
    effect.load(document, nullptr);
    auto pass = rawPass(rawVertex(SuperMosaic::vertexSource()),
                        SuperMosaic::composeFragment(effect.renderParam()), "videoTexture");
    // The uniforms are computed from these bounds, so they have to span the full frame that the
    // raw pass draws.
    LayerBounds bounds;
    bounds.init(Vec2i(kWidth, kHeight));
    const SuperMosaic::Uniforms u = SuperMosaic::uniformsFor(effect.params(), bounds, nullptr);
    pass->setUniform1f("fadePercent", u.fadePercent);
    pass->setUniform1f("sizeRandomSeed", u.sizeRandomSeed);
    pass->setUniform1f("dissolveRandomSeed", u.dissolveRandomSeed);
    pass->setUniform1f("dissolveTransitionPercent", u.dissolveTransitionPercent);
    pass->setUniform1f("linearTransitionAngle", u.linearTransitionAngle);
    pass->setUniform2f("linearTransitionStartPoint", u.linearTransitionStartPoint.x(),
                       u.linearTransitionStartPoint.y());
    const Vec4& c = u.linearTransitionCorner;
    pass->setUniform4f("linearTransitionCorner", c.x(), c.y(), c.z(), c.w());
    pass->setUniform1f("maxSideLength", u.maxSideLength);
    pass->setUniform1f("sizeLevel", u.sizeLevel);
    pass->setUniform1f("sizeRandomLimit", u.sizeRandomLimit);
    pass->setUniform1f("dissolveFeather", u.dissolveFeather);
    pass->setUniform1f("useAlpha", u.useAlpha);
    pass->setUniform2f("normalBlockSize", u.normalBlockSize.x(), u.normalBlockSize.y());
    pass->setUniform2f("maxBlockSize", u.maxBlockSize.x(), u.maxBlockSize.y());
    pass->setUniform2f("texSize", u.texSize.x(), u.texSize.y());
    return pass;
}

std::unique_ptr<kybench::RawGLFrame> rawSpin(double quality) {
    auto pass = rawPass(CCRadialBlur::vertexSource(), CCRadialBlur::fragmentSource(6), "texture");
    pass->setUniform2f("texSize", kWidth, kHeight);
    pass->setUniform2f("center", kWidth / 2.0f, kHeight / 2.0f);
    // The angle is sent with its sign reversed, while spinBlur gives the effect the positive
    // value.
    pass->setUniform1f("blur", -kSpinDegrees);
    // The effect's entry takes quality as a percentage and the program takes a fraction: 10
    // becomes 0.1 and 100 becomes 1.0.
    pass->setUniform1f("quality", static_cast<float>(quality) / 100.0f);
    return pass;
}

// Builds a temporary effect, updates it at frame 0 and copies its uniforms, so the raw pass gets
// the values the effect computed for itself. The effect and its root are gone when this returns;
// the pass keeps nothing from them.
std::unique_ptr<kybench::RawGLFrame> rawEchoes(int instances) {
    kybench::EffectBenchRoot root(kWidth, kHeight);
    std::unique_ptr<RenderEffect> effect = loaded(new ShapeEcho(root.owner()), echoes(instances));
    // The uniforms are read after this update, so they belong to frame 0. The raw pass then keeps
    // them for all its frames.
    effect->update(TimeUnit(int64_t{0}, 25.0));
    const ShapeEcho::Uniforms u = static_cast<ShapeEcho&>(*effect).uniforms();
    auto pass = rawPass(ShapeEcho::vertexSource(), ShapeEcho::fragmentSource(1), "videoTexture");
    pass->setUniform2f("viewPort", u.viewPort.x(), u.viewPort.y());
    pass->setUniform2f("center", u.center.x(), u.center.y());
    pass->setUniform1f("shapeSize1", u.shapeSize1);
    pass->setUniform1f("shapeSize2", u.shapeSize2);
    pass->setUniform1f("drawShadow", u.drawShadow);
    pass->setUniform1f("shadowSize", u.shadowSize);
    pass->setUniform1f("shadowAlpha", u.shadowAlpha);
    pass->setUniform4f("shadowColor", u.shadowColor.r(), u.shadowColor.g(), u.shadowColor.b(),
                       u.shadowColor.a());
    pass->setUniform1f("shapeSize1Offset", u.shapeSize1Offset);
    pass->setUniform1f("shapeSize2Offset", u.shapeSize2Offset);
    pass->setUniform1f("opacityOffset", u.opacityOffset);
    pass->setUniform1f("bgAlpha", u.bgAlpha);
    pass->setUniform1f("alphaFactor", u.alphaFactor);
    // An integer uniform needs glUniform1i; the float setters of the pass would be rejected by GL
    // for it. This and the two matrix uploads rely on the pass's program still being current.
    openGLSuite()->glUniform1i(location("instances"), u.instances);
    // The count comes from the uniforms, so transforms has to hold at least u.instances entries.
    setAffines("transforms", u.transforms.data(), u.instances);
    setAffines("shapeTransform", &u.shapeTransform, 1);
    return pass;
}

// The effect is created only for its fragment text; it loads no parameters, so the uniforms below
// are written out to match halftone().
std::unique_ptr<kybench::RawGLFrame> rawHalftone() {
    HalfTone effect(nullptr);
    auto pass = rawPass(GeneralOnePassEffect::vertexSource(), effect.fragmentSource(), "videoTexture");
    pass->setUniform2f("viewPort", kWidth, kHeight);
    pass->setUniform1f("size", 12.0f);
    // Degrees to radians: 30 becomes about 0.5236.
    pass->setUniform1f("rotation", 30.0f * 0.017453292f);
    pass->setUniform2f("origin", 0.0f, 0.0f);
    pass->setUniform4f("foreground", 0.0f, 0.0f, 0.0f, 1.0f);
    pass->setUniform4f("background", 1.0f, 1.0f, 1.0f, 1.0f);
    pass->setUniform1f("bgAlpha", 1.0f);
    pass->setUniform1f("affectRange", 0.0f);
    pass->setUniform1f("invertAffect", 0.0f);
    openGLSuite()->glUniform1i(location("affectType"), 0);
    return pass;
}

std::unique_ptr<kybench::RawGLFrame> rawLinearFill() {
    auto pass = rawPass(rawVertex(ZUFill::vertexSource()), ZUFill::fragmentSource(1, 0), "videoTexture");
    pass->setUniform2f("viewPort", kWidth, kHeight);
    const float colours[8] = {0, 0, 0, 1, 1, 1, 1, 1};
    const float stops[2] = {0, 1};
    // Nine floats uploaded as three vec3 values: (1920, 0, 1), (1, 0, 0) and (400, 2, 1). The
    // width and the 400 repeat values from linearFill(), so they have to change together with it.
    // The counts passed below are in vectors, not floats: 2 vec4 for eight colour values, 3 vec3
    // for these nine.
    const float frag[9] = {kWidth, 0, 1, 1, 0, 0, 400, 2, 1};
    OpenGLSuite* gl = openGLSuite();
    gl->glUniform4fv(location("ucolors"), 2, colours);
    gl->glUniform1fv(location("ucolorStops"), 2, stops);
    gl->glUniform3fv(location("ufrag"), 3, frag);
    return pass;
}

// One row of the comparison. Both functions are called inside a benchmark body, after the headless
// context has been obtained, because the raw one creates GL objects. The name becomes part of the
// benchmark names, and kRegistered repeats some of these names as literals to pair them with a
// peer.
struct StylizeCase {
    std::string name;
    std::function<std::unique_ptr<RenderEffect>(RenderLayer* owner)> make;
    std::function<std::unique_ptr<kybench::RawGLFrame>()> raw;
};

// Built on the first call and not changed afterwards. The registered benchmarks hold references to
// its elements until they run, so the list must keep static lifetime and must not grow later.
const std::vector<StylizeCase>& cases() {
    static const std::vector<StylizeCase> list = {
        {"Mosaic", [](RenderLayer* owner) { return loaded(new SuperMosaic(owner), kMosaicEntry); },
         rawMosaic},
        {"RadialSpin/quality:10",
         [](RenderLayer* owner) { return loaded(new CCRadialBlur(owner), spinBlur(10)); },
         [] { return rawSpin(10); }},
        {"RadialSpin/quality:100",
         [](RenderLayer* owner) { return loaded(new CCRadialBlur(owner), spinBlur(100)); },
         [] { return rawSpin(100); }},
        {"LinearFill", [](RenderLayer* owner) { return loaded(new ZUFill(owner), linearFill()); },
         rawLinearFill},
        {"ShapeEcho/instances:5", [](RenderLayer* owner) { return loaded(new ShapeEcho(owner), echoes(5)); },
         [] { return rawEchoes(5); }},
        {"ShapeEcho/instances:20",
         [](RenderLayer* owner) { return loaded(new ShapeEcho(owner), echoes(20)); },
         [] { return rawEchoes(20); }},
        {"HalfTone", [](RenderLayer* owner) { return loaded(new HalfTone(owner), halftone()); }, rawHalftone},
    };
    return list;
}

// One frame of the effect: the moving picture uploaded, rendered at the
// next frame, read back.
void effectFrame(RenderEffect& effect, uint32_t source, kybench::MovingPicture& picture, int64_t frame) {
    // The picture moves on before each upload, so every frame sends new pixels even when the
    // effect's parameters stay the same.
    picture.advance();
    kybench::uploadPicture(source, picture);
    // The frame number wraps at 250: frame 249 is followed by frame 0.
    effect.render(GLTexture(source, false), TimeUnit(frame % 250, 25.0));
    // Binding the effect's destination first makes the read-back take the effect's output and not
    // whatever framebuffer rendering left bound.
    effect.destination()->bind();
    kybench::readBackPicture(picture);
}

// The context has to exist before the root and the effect are built. The effect is declared after
// the root and so is destroyed before it, while its owner is still alive.
void runEffect(benchmark::State& state, const StylizeCase& c) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kybench::EffectBenchRoot root(kWidth, kHeight);
    std::unique_ptr<RenderEffect> effect = c.make(root.owner());
    kybench::timeEffectFrames(state, *effect, kWidth, kHeight, 250);
}

void runRawPass(benchmark::State& state, const StylizeCase& c) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    std::unique_ptr<kybench::RawGLFrame> pass = c.raw();
    // A program that failed to link would still run through the loop and yield a time for drawing
    // nothing useful, so the run is reported as skipped instead.
    if (!pass->isValid()) return state.SkipWithError("the program did not link");
    kybench::timeRawFrames(state, *pass, kWidth, kHeight);
}

// The peers' input: a few frames of the moving picture as raw RGBA, made
// once in the run's folder.
struct PeerFrames {
    std::string frames;
    bool ready = false;
};

// The file is written when the first peer that reads it runs, not at start-up. The result is kept,
// failure included: after a failed write, later peers skip without a second attempt.
const PeerFrames& peerFrames() {
    static const PeerFrames files = [] {
        PeerFrames f;
        f.frames = (kybench::runFolder("ky_effect_stylize_bench") / "frames.rgba").string();
        kybench::MovingPicture picture(kWidth, kHeight);
        f.ready = kybench::writeMovingFrames(f.frames, picture, kPeerFrames);
        return f;
    }();
    return files;
}

void runPixelize(benchmark::State& state) {
    if (!kybench::haveProgram("ffmpeg")) return state.SkipWithError("ffmpeg not installed");
    const PeerFrames& files = peerFrames();
    if (!files.ready) return state.SkipWithError("the peer's input could not be made");
    // The 16 by 16 blocks match the block size in kMosaicEntry. The null muxer discards the
    // output, so no encoding or disk write is timed. The text from rawVideoInput follows "error"
    // directly and therefore has to begin with a space.
    const std::string command = "ffmpeg -nostdin -v error" +
                                kybench::rawVideoInput(files.frames, kWidth, kHeight, kPeerLoops) +
                                " -vf pixelize=w=16:h=16 -f null -";
    kybench::timePeerFrames(state, command, kPeerFrames * kPeerLoops);
}

// The generator alone, to a null output; its start-up spread over the frames.
void runGradients(benchmark::State& state) {
    if (!kybench::haveProgram("ffmpeg")) return state.SkipWithError("ffmpeg not installed");
    // The gradient runs from x 0 to 1919, the last pixel column, black to white as in
    // linearFill(). The source has no end of its own, so -frames:v is what stops the command. The
    // single quotes keep the filter description one shell word.
    const std::string command =
        "ffmpeg -nostdin -v error -f lavfi -i 'gradients=s=" + std::to_string(kWidth) + "x" +
        std::to_string(kHeight) +
        ":c0=black:c1=white:nb_colors=2:x0=0:y0=0:x1=" + std::to_string(kWidth - 1) + ":y1=0' -frames:v " +
        std::to_string(kGradientFrames) + " -pix_fmt rgba -f null -";
    kybench::timePeerFrames(state, command, kGradientFrames);
}

// ImageMagick's own program (Debian's name for it first); one frame per run.
std::string imageMagick() {
    // Falls back to the plain name without checking it; the caller tests whichever name comes
    // back, so a machine with neither program skips the run.
    return kybench::haveProgram("convert-im6.q16") ? "convert-im6.q16" : "convert";
}

void runRotationalBlur(benchmark::State& state) {
    const std::string program = imageMagick();
    if (!kybench::haveProgram(program)) return state.SkipWithError("ImageMagick not installed");
    const PeerFrames& frames = peerFrames();
    if (!frames.ready) return state.SkipWithError("the peer's input could not be made");
    // Raw RGBA has no header, so size and depth must be given ahead of the input. "[0]" selects
    // the first of the four frames, and the quotes stop the shell from treating the brackets as a
    // pattern. The result goes to null:, so no file is written.
    const std::string command = program + " -size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                " -depth 8 'rgba:" + frames.frames + "[0]' -rotational-blur " +
                                std::to_string(static_cast<int>(kSpinDegrees)) + " null:";
    // One frame per process: the whole start-up of ImageMagick falls on that single frame, unlike
    // the ffmpeg runs, which spread theirs over 40 or 50.
    kybench::timePeerFrames(state, command, 1);
}

// The first draw of a new effect, whose program is composed and compiled
// for it; the key or type changes from one iteration to the next.
void runFirstDraw(benchmark::State& state,
                  const std::function<std::unique_ptr<RenderEffect>(RenderLayer*, int)>& make) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    const uint32_t source = kybench::makeRgbaTexture(kWidth, kHeight);
    {
        kybench::EffectBenchRoot root(kWidth, kHeight);
        kybench::MovingPicture picture(kWidth, kHeight);
        int iteration = 0;
        for (auto _ : state) {
            std::unique_ptr<RenderEffect> effect = make(root.owner(), iteration++);
            // The clock starts after the effect has been made and loaded, so the time covers the
            // upload, the first draw with its compile, and the read-back. Destroying the effect at
            // the end of the iteration is not counted either.
            const auto start = std::chrono::steady_clock::now();
            effectFrame(*effect, source, picture, 0);
            state.SetIterationTime(secondsSince(start));
        }
    }
    openGLSuite()->glDeleteTextures(1, &source);
}

// Varies two entries of the key so that six iterations give six different pairs: (1,1), (2,1),
// (1,2), (2,2), (1,3), (2,3). Iteration 3, for example, has 3 % 2 + 1 = 2 and 3 / 2 % 3 + 1 = 2.
// Iteration 6 would return to the first pair.
std::unique_ptr<RenderEffect> mosaicOfKey(RenderLayer* owner, int iteration) {
    const int shape = iteration % 2 + 1;
    const int transition = iteration / 2 % 3 + 1;
    const std::string entry = "{\"data\":[" + std::to_string(shape) + ",16,1,0,1,0,0,0," +
                              std::to_string(transition) + ",30,0,0,1]}";
    return loaded(new SuperMosaic(owner), entry);
}

// Cycles through types 2, 3, 4, so neighbouring iterations always differ.
std::unique_ptr<RenderEffect> fillOfType(RenderLayer* owner, int iteration) {
    return loaded(new ZUFill(owner), linearFill(iteration % 3 + 2));
}

// Programs built by 60 frames after the first, with nothing changed: a
// count, taken on a small frame.
void runRebuilds(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    constexpr int kSmallWidth = 320;
    constexpr int kSmallHeight = 180;
    const uint32_t source = kybench::makeRgbaTexture(kSmallWidth, kSmallHeight);
    {
        kybench::EffectBenchRoot root(kSmallWidth, kSmallHeight);
        kybench::MovingPicture picture(kSmallWidth, kSmallHeight);
        for (auto _ : state) {
            // These two run with their default parameters; the other three are loaded with the
            // same entries as the timed cases.
            SuperMosaic mosaic(root.owner());
            SuperGlitch glitch(root.owner());
            std::unique_ptr<RenderEffect> radial = loaded(new CCRadialBlur(root.owner()), spinBlur(10));
            std::unique_ptr<RenderEffect> echo = loaded(new ShapeEcho(root.owner()), echoes(5));
            std::unique_ptr<RenderEffect> fill = loaded(new ZUFill(root.owner()), linearFill());
            // Borrowed pointers only: the two locals and the three unique_ptrs above own the
            // effects and outlive this vector.
            std::vector<RenderEffect*> effects = {&mosaic, &glitch, radial.get(), echo.get(), fill.get()};
            // Frame 0 gives each effect the chance to build its first program before the baseline
            // is taken, so the expected initial builds do not count as rebuilds.
            for (RenderEffect* effect : effects) effectFrame(*effect, source, picture, 0);
            const auto builds = [&] {
                // The leading cast makes the whole sum a double, which is what the benchmark
                // counter stores.
                return static_cast<double>(mosaic.programCount()) + glitch.programBuilds() +
                       static_cast<CCRadialBlur&>(*radial).programBuilds() +
                       static_cast<ShapeEcho&>(*echo).programBuilds() +
                       static_cast<ZUFill&>(*fill).programBuilds();
            };
            const double first = builds();
            const auto start = std::chrono::steady_clock::now();
            for (int64_t frame = 1; frame <= 60; ++frame) {
                for (RenderEffect* effect : effects) effectFrame(*effect, source, picture, frame);
            }
            // The time reported is for all 300 draws, five effects over 60 frames, and not per
            // frame. The counter below is the result that matters here.
            state.SetIterationTime(secondsSince(start));
            state.counters["rebuilds"] = builds() - first;
        }
    }
    openGLSuite()->glDeleteTextures(1, &source);
}

// Registers the benchmarks during static initialisation, before main. It stands below
// kRealCompiles because constants in one source file are initialised from top to bottom, and it
// returns that value.
const bool kRegistered = [] {
    for (const StylizeCase& c : cases()) {
        const std::string effect = kybench::registerFrameBenchmark(
            "BM_Effect/" + c.name, [&c](benchmark::State& s) { runEffect(s, c); });
        const std::string raw = kybench::registerFrameBenchmark(
            "BM_RawGL/" + c.name, [&c](benchmark::State& s) { runRawPass(s, c); });
        // The ratio is tied to its two runs by the full names that registration returned.
        kybench::RatioReporter::addRatio(c.name + " ms/frame (effect / raw GL)", effect, raw);
    }
    const auto besidePeer = [](const std::string& name, const std::string& peerLabel,
                               const std::string& peerRun, std::function<void(benchmark::State&)> run) {
        const std::string peer = kybench::registerPeerBenchmark(peerRun + "/" + name, std::move(run));
        kybench::RatioReporter::addRatio(name + " ms/frame (effect / " + peerLabel + ")",
                                         "BM_Effect/" + name + "/min_time:1.000/manual_time", peer);
    };
    besidePeer("Mosaic", "ffmpeg pixelize", "BM_FFmpeg", runPixelize);
    besidePeer("LinearFill", "ffmpeg gradients", "BM_FFmpeg", runGradients);
    // Both qualities are set beside the same ImageMagick command, which has no quality setting
    // here. Each still gets a peer run under its own name.
    for (const char* quality : {"RadialSpin/quality:10", "RadialSpin/quality:100"})
        besidePeer(quality, "ImageMagick rotational-blur", "BM_ImageMagick", runRotationalBlur);
    // Six iterations visit each of mosaicOfKey's six pairs once. Manual time is needed because the
    // body reports only the draw through SetIterationTime.
    benchmark::RegisterBenchmark("BM_FirstDraw/MosaicKeyChange",
                                 [](benchmark::State& s) { runFirstDraw(s, mosaicOfKey); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(6);
    // Six iterations visit each of the three fill types twice, always with another type in
    // between.
    benchmark::RegisterBenchmark("BM_FirstDraw/FillTypeChange",
                                 [](benchmark::State& s) { runFirstDraw(s, fillOfType); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(6);
    // One iteration is enough, since it already holds the first frame and the 60 that follow, and
    // the result is a count rather than a timing to average.
    benchmark::RegisterBenchmark("BM_Rebuilds/60UnchangedFrames", runRebuilds)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    return kRealCompiles;
}();

}  // namespace

KY_BENCHMARK_MAIN()
