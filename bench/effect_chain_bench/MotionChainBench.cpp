// Video effects, the whole effect road and text bubbles on 1920x1080:
// ms per frame with 1, 2, 4 and 8 video effects beside as many bare GL
// passes of a copy (aim: linear); one generic effect, one filter, one video
// effect and one animation on a track beside each of the four alone (aim:
// no more than their sum); a bubble text with two text animations beside
// the plain text (aim: at most twice). The GL textures made per frame after
// the warm-up are the counter "textures/frame" (aim 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "Render/GL/OpenGLSuite.h"
#include "bench/effect_chain_bench/ChainBenchProject.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"
#include "tests/support/AnimationPackages.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TextPackageFolders.h"

using namespace KYEdit;

namespace {

constexpr int kWidth = kybench::ChainBenchProject::kWidth;
constexpr int kHeight = kybench::ChainBenchProject::kHeight;
constexpr int kLengths[] = {1, 2, 4, 8};

// The packages of the run, written once under the run's folder.
struct Packages {
    // Writes every package at the project's size where a size is set, so that the overlay and the
    // fill cover the full frame. The body can use dir and packages because members are constructed
    // before it runs.
    Packages() {
        kytest::MotionPackage full;
        full.width = full.inputWidth = kWidth;
        full.height = full.inputHeight = kHeight;
        full.overlayColour = "#8000FF00";
        video = kytest::motionPackage(dir, "video", kytest::kVideoEffectModType, full);
        animation = kytest::motionPackage(dir, "animation", kytest::kAnimationModType, full);
        kytest::PackageTemplate fill;
        fill.width = kWidth;
        fill.height = kHeight;
        fill.colour = "#400000FF";
        filter = packages.filter(fill);
        bubble = kytest::textBubblePackage(dir, "bubble");
        rise = kytest::textAnimationPackage(dir, "rise", 20);
        fall = kytest::textAnimationPackage(dir, "fall", 30);
    }
    // Held as a member so that the folder object lives as long as the paths below that point into
    // it.
    kytest::TempDir dir;
    kytest::EffectPackages packages;
    std::string video, animation, filter, bubble, rise, fall;
};

const Packages& packages() {
    // Built on the first call, which comes from a benchmark body while it sets up its effects. The
    // writing therefore falls before the timed frames, and not into the registration at program
    // start.
    static const Packages made;
    return made;
}

// Puts count copies of the same video effect on the track, so that chains of different lengths
// differ in the number of effects alone. It stops at the first one that fails and leaves those
// already added; the callers then skip the benchmark.
bool addVideoEffects(KYZUMediaTrack& track, int count) {
    for (int i = 0; i < count; ++i) {
        if (!track.addVideoEffect(KYZUResource(KYZUResourceTypeVideoEffect, packages().video), 10.0, -1,
                                  nullptr))
            return false;
    }
    return true;
}

void runVideoChain(benchmark::State& state, int length) {
    // The context has to exist before the project, whose constructor already makes and fills GL
    // textures.
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    kybench::ChainBenchProject project;
    if (!project.track()) return state.SkipWithError("the host texture made no track");
    if (!addVideoEffects(*project.track(), length)) return state.SkipWithError("no video effect");
    project.timeFrames(state);
}

// The floor of a chain of passes: each copies the previous one's target.
void runRawPasses(benchmark::State& state, int length) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    const std::string vertex =
        "attribute vec2 position; attribute vec2 inCoords; varying vec2 uv;\n"
        "void main() { uv = inCoords; gl_Position = vec4(position, 0.0, 1.0); }\n";
    const std::string fragment =
        "varying vec2 uv; uniform sampler2D texture;\nvoid main() { gl_FragColor = texture2D(texture, uv); "
        "}\n";
    // The frame starts out with its first pass, which is why the loop below begins at 1 and adds
    // length - 1 more.
    kybench::RawGLFrame frame(kWidth, kHeight, vertex, fragment);
    if (!frame.isValid()) return state.SkipWithError("the raw pass did not build");
    // Targets alternate so that every pass reads the one before.
    const int targets[2] = {frame.addTarget(kWidth, kHeight), frame.addTarget(kWidth, kHeight)};
    // A single pass is both first and last, so it goes straight to 0, where the last pass of a
    // longer chain ends too. The first pass has no earlier target to read, hence -1.
    frame.setTarget(length == 1 ? 0 : targets[0], -1);
    for (int i = 1; i < length; ++i) {
        frame.addPass(vertex, fragment);
        // Pass i writes the target of its parity and reads the other one, so no pass reads what it
        // is writing. With length 4, pass 0 writes target 0, pass 1 reads 0 and writes 1, pass 2
        // reads 1 and writes 0, and pass 3 reads 0 and writes the final output.
        frame.setTarget(i == length - 1 ? 0 : targets[i % 2], targets[(i - 1) % 2]);
    }
    kybench::timeRawFrames(state, frame, kWidth, kHeight);
}

// The road's four stages on one track, or one of them alone.
enum Stage { kGeneric = 1, kFilter = 2, kVideo = 4, kAnimation = 8, kRoad = 15 };

// Adds the stages whose bits are set in the mask, and returns false at the first that cannot be
// added. kRoad is 1 + 2 + 4 + 8 = 15 and takes all four branches, while kVideo, 4, takes just the
// third.
bool addStages(KYZUMediaTrack& track, int stages) {
    if (stages & kGeneric) {
        KYZUGenericEffect* adjust = track.addGenericEffect(0, 10.0, -1, nullptr);
        if (!adjust) return false;
        // The value must not be zero: an adjustment whose values are all zero is skipped by the
        // chain and would add no work to measure.
        adjust->setFloatAttribute("brightness", 0.05f);
    }
    if ((stages & kFilter) &&
        !track.addFilterEffect(KYZUResource(KYZUResourceTypeFilter, packages().filter), 10.0, -1, nullptr))
        return false;
    if ((stages & kVideo) && !addVideoEffects(track, 1)) return false;
    if ((stages & kAnimation) &&
        !track.addAnimationEffect(KYZUResource(KYZUResourceTypeAnimation, packages().animation), 10.0, -1,
                                  nullptr))
        return false;
    return true;
}

// The mask is the one difference between the full road and a stage alone. Each run, the single
// stages included, also pays for the upload and the plain drawing of the track.
void runRoad(benchmark::State& state, int stages) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    kybench::ChainBenchProject project;
    if (!project.track()) return state.SkipWithError("the host texture made no track");
    if (!addStages(*project.track(), stages)) return state.SkipWithError("a stage did not load");
    project.timeFrames(state);
}

// A 1920x1080 project with one text track, plain or in a bubble with two
// text animations over its whole length; the text changes every frame so
// that it is laid out again.
void runText(benchmark::State& state, bool bubble) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    const uint32_t target = kybench::makeRgbaTexture(kWidth, kHeight);
    {
        // The inner block ends the manager's life before the texture it draws into is deleted
        // below.
        KYZUOptions options(kWidth, kHeight, 25);
        options.setEnableAudio(false);
        KYZUEditManager manager(options, false, target, -1);
        // 250 frames at 25 fps make ten seconds, in line with the 10.0 given to the text track and
        // its animations.
        manager.setDurationInFrame(250);
        KYZUTextTrack* text = manager.createTextTrack(10.0, nullptr);
        if (!text) return state.SkipWithError("no text track");
        text->setContent("Benchmark text 0");
        manager.addGroupAtIndex(0)->addTrackById(text->uuid(), 0.0);
        if (bubble) {
            if (!text->setBubble(KYZUResource(KYZUResourceTypeTextBubble, packages().bubble), nullptr))
                return state.SkipWithError("the bubble did not load");
            for (const std::string& preset : {packages().rise, packages().fall}) {
                if (!text->addTextAnimation(KYZUResource(KYZUResourceTypeTextAnimation, preset), 10.0, -1,
                                            nullptr))
                    return state.SkipWithError("a text animation did not load");
            }
        }
        KYVideoEngine::Core::OpenGLSuite* gl = KYVideoEngine::Core::openGLSuite();
        int64_t next = 0;
        kybench::timeCountedFrames(state, [&] {
            // The number cycles through one digit, so the text keeps its length and the layout
            // work stays comparable from frame to frame. next is advanced on the following line,
            // and as 200 is a multiple of 10, a given frame number always shows the same text:
            // frame 13 shows 3, on the first round and on later ones.
            text->setContent("Benchmark text " + std::to_string(next % 10));
            // Wraps at 200, short of the project's 250 frames, so the text is still on screen
            // however many iterations run.
            manager.setCurrentFrame(next++ % 200);
            manager.draw();
            // timeCountedFrames reads the clock as soon as this function returns, so the GPU has
            // to be done by then.
            gl->glFinish();
        });
    }
    kybench::deleteRgbaTexture(target);
}

// The initialiser runs before main and exists for its side effects: it registers the benchmarks
// and the ratios between them. No GL context or package is needed yet, as the bodies run later.
const bool kRegistered = [] {
    // Holds the registered name of the length 1 chain, the base for the longer ones. kLengths must
    // therefore begin with 1, or the ratios before it would be given an empty name.
    std::string one;
    for (int length : kLengths) {
        const std::string n = std::to_string(length);
        // length is captured by value because the benchmark runs long after this loop variable is
        // gone.
        const std::string chain = kybench::registerFrameBenchmark(
            "BM_VideoEffectChain/" + n, [length](benchmark::State& s) { runVideoChain(s, length); });
        const std::string raw = kybench::registerFrameBenchmark(
            "BM_RawGLPasses/" + n, [length](benchmark::State& s) { runRawPasses(s, length); });
        kybench::RatioReporter::addRatio(n + " video effects ms/frame (chain / as many raw GL passes)", chain,
                                         raw);
        if (length == 1) {
            one = chain;
        } else {
            kybench::RatioReporter::addRatio(n + " video effects ms/frame (chain / 1 video effect)", chain,
                                             one);
        }
    }
    const std::string road =
        kybench::registerFrameBenchmark("BM_EffectRoad/all", [](benchmark::State& s) { runRoad(s, kRoad); });
    const struct {
        const char* name;
        int stage;
    } alone[] = {{"generic", kGeneric}, {"filter", kFilter}, {"video", kVideo}, {"animation", kAnimation}};
    for (const auto& stage : alone) {
        // A copy for the lambda below to capture by value; stage refers into an array that ends
        // with this initialiser.
        const int mask = stage.stage;
        const std::string timed = kybench::registerFrameBenchmark(
            std::string("BM_EffectRoad/") + stage.name, [mask](benchmark::State& s) { runRoad(s, mask); });
        // Each ratio sets the full road against one stage. The road costs no more than the four
        // alone when the reciprocals of the four ratios add up to at least 1: four ratios of 4
        // give exactly 1, four ratios of 5 give 0.8 and miss the aim.
        kybench::RatioReporter::addRatio(
            std::string("effect road ms/frame (all four / ") + stage.name + " alone)", road, timed);
    }
    const std::string bubbled =
        kybench::registerFrameBenchmark("BM_BubbleText", [](benchmark::State& s) { runText(s, true); });
    const std::string plain =
        kybench::registerFrameBenchmark("BM_PlainText", [](benchmark::State& s) { runText(s, false); });
    kybench::RatioReporter::addRatio("text ms/frame (bubble and two text animations / plain text)", bubbled,
                                     plain);
    return true;
}();

}  // namespace
