// Per-frame cost of a render root drawing a composition of N layers on
// Mesa's software rasteriser (headless EGL), beside the raw-GL floor of
// gl_bench measured in the same run: a moving picture uploaded every
// frame, the frame rendered, the result read back. Each layer shows the
// picture at a scale of its size (half by default) with an opacity and a
// blend mode (Normal by default), composited over an opaque background; the
// GL objects made per frame are counted too (0 once the composition is
// warm).
//
//   build/bench/render_bench --layers 1,8,32 --size 1920x1080 --frames 100
//       [--blend Normal,Multiply] [--scale 0.25,0.5,1.0]
//
// Other arguments go to Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/BlendModes.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"
#include "tests/support/GLCallCounter.h"

using namespace KYVideoEngine::Core;

namespace {

// The three lists are crossed: each blend runs with each scale and each layer count. The defaults
// give three render benchmarks, while two blends, three scales and three counts give eighteen.
// frames sets both the iteration count and the length of the composition.
struct Options {
    std::vector<int> layers{1, 8, 32};
    std::vector<int> blends{0};
    std::vector<float> scales{0.5f};
    int width = 1920;
    int height = 1080;
    int frames = 100;
};

// What each layer looks like.
struct LayerLook {
    int blend = 0;
    float scale = 0.5f;
};

// Items that are not positive numbers are dropped, not refused: "1,x,8" gives 1 and 8. Only a list
// with nothing left is empty, and parseOptions turns that into an error.
std::vector<int> parseList(const std::string& text) {
    std::vector<int> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const int value = std::atoi(item.c_str());
        if (value > 0) values.push_back(value);
    }
    return values;
}

// Turns names into mode indexes by searching blendModeName for an exact match, so case and spaces
// count.
std::vector<int> parseBlends(const std::string& text) {
    std::vector<int> modes;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        int mode = 0;
        while (mode < kBlendModeCount && blendModeName(mode) != item) ++mode;
        // The search ran off the end, so the name is unknown. One such name empties the whole
        // list, which parseOptions takes as a bad value.
        if (mode == kBlendModeCount) return {};
        modes.push_back(mode);
    }
    return modes;
}

std::vector<float> parseScales(const std::string& text) {
    std::vector<float> scales;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const float value = std::strtof(item.c_str(), nullptr);
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well. Text that is no number reads as 0 and is refused too.
        if (!(value > 0.0f && value <= 4.0f)) return {};
        scales.push_back(value);
    }
    return scales;
}

// Takes this program's own options out of argv; false on a bad value.
bool parseOptions(int& argc, char** argv, Options& options) {
    // Arguments not taken here are moved down to argv[kept], after the program name. "--frames 50
    // --benchmark_filter=x" leaves argc at 2 with the filter in argv[1].
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option of ours that comes last without a value matches no branch below and is passed
        // on like a foreign argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--layers" && hasValue) {
            options.layers = parseList(argv[++i]);
            if (options.layers.empty()) return false;
        } else if (arg == "--size" && hasValue) {
            // Both numbers must be read: "1920" alone converts one and is refused.
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0)
                return false;
        } else if (arg == "--blend" && hasValue) {
            options.blends = parseBlends(argv[++i]);
            if (options.blends.empty()) return false;
        } else if (arg == "--scale" && hasValue) {
            options.scales = parseScales(argv[++i]);
            if (options.scales.empty()) return false;
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::atoi(argv[++i]);
            if (options.frames <= 0) return false;
        } else {
            // kept never exceeds i, so this cannot overwrite an argument that is still to be read.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

// A root of the size with count layers showing one outside texture.
class LayeredRoot {
public:
    LayeredRoot(int width, int height, int frames, int count, const LayerLook& look)
        : mConfig(width, height, 25.0, static_cast<uint64_t>(frames), "main", 1),
          mRoot(&mConfig, false, 0, -1),
          mPicture(width, height),
          mTexture(kybench::makeRgbaTexture(width, height)) {
        // Every layer finds this texture through the key "picture", so the key here and the one
        // given to setSourceKey must stay the same.
        mRoot.addTextureSource(GLTexture(mTexture, false), 2, width, height, "picture");
        for (int i = 0; i < count; ++i) {
            auto* layer = new RenderAVLayer(&mRoot);
            // Each layer spans the whole composition, so every frame draws all of them and the
            // cost does not vary with the frame index.
            layer->setInPoint(TimeUnit(int64_t{0}, 25.0));
            layer->setDuration(TimeUnit(static_cast<int64_t>(frames), 25.0));
            mRoot.addLayer(layer, false, LayerGroupType::Content);
            layer->setSourceKey("picture", true);
            // Spread over the frame, each at the scale of its size.
            const float x = static_cast<float>((i * 37) % (width / 2));
            const float y = static_cast<float>((i * 23) % (height / 2));
            layer->setTransformAt(Vec3(0, 0, 0), Vec3(x, y, 0), Vec3(0, 0, 0),
                                  Vec3(look.scale, look.scale, 1), 0);
            // Below 1, so that even a Normal layer has to be mixed with what lies under it.
            layer->setOpacityAt(0.85f, 0);
            layer->setBlendMode(look.blend);
            layer->setup();
        }
    }
    // The root is released by hand before the texture it draws from is deleted; left to the member
    // destructors, that would happen only after this body. The GL context must still be current.
    ~LayeredRoot() {
        mRoot.release();
        const GLuint name = mTexture;
        openGLSuite()->glDeleteTextures(1, &name);
    }

    // One measured frame: a new picture goes into the shared texture, the root renders at the
    // given time, and the result is read back from its output.
    void frame(int64_t index) {
        mPicture.advance();
        kybench::uploadPicture(mTexture, mPicture);
        // Wraps the index, since the caller counts past the end: 100 iterations starting at 2
        // reach index 101, which in a 100-frame root is frame 1.
        mRoot.setCurrentTime(TimeUnit(index % static_cast<int64_t>(mRoot.frameCount()), 25.0));
        mRoot.renderFrame(GLTexture());
        if (GLRenderDestination* output = mRoot.destination()) output->bind();
        kybench::readBackPicture(mPicture);
        openGLSuite()->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

private:
    // The order of these members matters: mRoot is given the address of mConfig, so mConfig must
    // be constructed before it and destroyed after it.
    Config mConfig;
    RenderManager mRoot;
    kybench::MovingPicture mPicture;
    uint32_t mTexture;
};

void renderFrames(benchmark::State& state, int width, int height, int frames, int count,
                  const LayerLook& look) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    LayeredRoot root(width, height, frames, count, look);
    // Warm-up: the GL objects and programs are made by the first frames.
    root.frame(0);
    root.frame(1);
    // Made after the two warm-up frames, so that the objects they create stay out of the count.
    kytest::GLCallCounter counter;
    int64_t index = 2;
    for (auto _ : state) root.frame(index++);
    size_t made = 0;
    for (int kind = 0; kind < kytest::GLCallCounter::kKindCount; ++kind)
        made += counter.created(static_cast<kytest::GLCallCounter::Kind>(kind));
    // kAvgIterations divides the total by the iterations: 200 objects over 100 frames show as 2.
    state.counters["gl_allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

std::string sizeName(const Options& options) {
    return std::to_string(options.width) + "x" + std::to_string(options.height);
}

void registerBenchmarks(const Options& options) {
    const std::string size = sizeName(options);
    const std::string floor = "BM_RawGLFloor/" + size;
    // The floor is registered once and serves as the divisor of every ratio below.
    benchmark::RegisterBenchmark(
        floor.c_str(),
        [options](benchmark::State& state) { kybench::runRawGLFrame(state, options.width, options.height); })
        ->Iterations(options.frames)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    // Google Benchmark adds this text to a name because of Iterations and UseRealTime. The ratios
    // look results up by full name, so the suffix must change whenever those calls do.
    const std::string suffix = "/iterations:" + std::to_string(options.frames) + "/real_time";
    for (int blend : options.blends) {
        for (float scale : options.scales) {
            char scaleText[16];
            // %g drops trailing zeros, so a scale of 1.0 appears in the name as "1".
            std::snprintf(scaleText, sizeof(scaleText), "%g", scale);
            const LayerLook look{blend, scale};
            const std::string lookName = blendModeName(blend) + "/scale:" + scaleText;
            for (int count : options.layers) {
                const std::string name =
                    "BM_RenderFrame/layers:" + std::to_string(count) + "/" + lookName + "/" + size;
                // The lambda runs only later, from runBenchmarks, when count and look are gone, so
                // it captures copies.
                benchmark::RegisterBenchmark(name.c_str(),
                                             [options, count, look](benchmark::State& state) {
                                                 renderFrames(state, options.width, options.height,
                                                              options.frames, count, look);
                                             })
                    ->Iterations(options.frames)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
                kybench::RatioReporter::addRatio(std::to_string(count) + " layers " + blendModeName(blend) +
                                                     " scale " + scaleText + " / raw GL floor, " + size,
                                                 name + suffix, floor + suffix);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // This program's options are taken out first, so that runBenchmarks gets only the remaining
    // arguments. The benchmarks have to be registered before that call, as their names and number
    // depend on the options.
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: %s [--layers 1,8,32] [--size 1920x1080] [--frames 100] [--blend Normal,Multiply] "
            "[--scale 0.25,0.5,1.0]\n",
            argv[0]);
        return 2;
    }
    registerBenchmarks(options);
    return kybench::runBenchmarks(argc, argv);
}
