// Text layout and rasterising. Layout: 1,000 characters of box text that
// wraps, laid out with its glyph atlas (what a text layer does on every text
// change) and placed again per frame. Raster: a 200-character paragraph with
// a 2-pixel stroke painted into one image, beside ImageMagick's label:
// rendering the same text with the same font, size and stroke (its figure
// includes starting the program). Text source: a 300-character text of
// five lines animated per character (position, rotation and opacity moving
// every frame through a range selector), updated and drawn into its texture
// on Mesa's software rasteriser, by the instanced provider and by the
// older-GL one, beside ffmpeg's drawtext filter drawing the same lines over
// the same number of 1280x720 frames (its figure per frame includes starting
// the program and making the frames).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Render/GL/OpenGLSuite.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextSourceProvider.h"
#include "Render/text/TextSourceProvider2.h"
#include "Render/text/animation/TextAnimatorGroup.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using KYVideoEngine::Core::AnimationData;
using KYVideoEngine::Core::GLTexture;
using KYVideoEngine::Core::TextAnimatorGroup;
using KYVideoEngine::Core::TextBuilder;
using KYVideoEngine::Core::TextSourceProvider;
using KYVideoEngine::Core::TextSourceProvider2;

namespace {

const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Words of ordinary prose, cut to exactly count characters.
std::string prose(size_t count) {
    const std::string words =
        "The quick brown fox jumps over the lazy dog while seven wizards quietly box and judge the "
        "jumping frogs beside a calm river at dusk ";
    std::string text;
    while (text.size() < count) text += words;
    text.resize(count);
    return text;
}

TextBuilder& wrappedBuilder() {
    static const std::unique_ptr<TextBuilder> builder = [] {
        auto b = std::make_unique<TextBuilder>(prose(1000), 1);
        b->setFont(kFont, "", "");
        b->setFontSize(48);
        b->setBoxText(1);
        b->setBox(0, 0, 1600, 4000);
        return b;
    }();
    return *builder;
}

void BM_Layout1000CharsWrapped(benchmark::State& state) {
    TextBuilder& builder = wrappedBuilder();
    std::vector<TextBuilder::LayoutData> entries;
    for (auto _ : state) {
        auto atlas = builder.layout(&entries);
        benchmark::DoNotOptimize(atlas);
    }
    state.counters["lines"] = entries.empty() ? 0 : entries.back().line + 1;
    state.counters["entries"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_Layout1000CharsWrapped)->Unit(benchmark::kMillisecond);

void BM_PlaceAgain1000Chars(benchmark::State& state) {
    TextBuilder& builder = wrappedBuilder();
    std::vector<TextBuilder::LayoutData> entries;
    builder.layout(&entries);
    std::vector<AnimationData> animation(entries.size());
    for (auto& a : animation) a.tracking.set(1.0f, 2.0f);
    for (auto _ : state) {
        builder.layoutWithAnim(entries, animation);
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_PlaceAgain1000Chars)->Unit(benchmark::kMillisecond);

const std::string kParagraph = prose(200);

void BM_RasterParagraphWithStroke(benchmark::State& state) {
    TextBuilder builder(kParagraph, 1);
    builder.setFont(kFont, "", "");
    builder.setFontSize(32);
    builder.setStrokeWidth(2.0f);
    builder.setFillColor(0xFFFFFFFFu);
    builder.setStrokeColor(0xFF000000u);
    for (auto _ : state) {
        auto image = builder.buildImage(nullptr, false);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RasterParagraphWithStroke)->Unit(benchmark::kMillisecond);

void BM_ImageMagickLabelWithStroke(benchmark::State& state) {
    if (!kybench::haveProgram("convert")) {
        state.SkipWithError("ImageMagick's convert is not installed (package imagemagick)");
        return;
    }
    // The paragraph holds letters and spaces only, so it goes inline as it is.
    const std::string command = "convert -background none -font " + kFont +
                                " -pointsize 32 -fill white -stroke black -strokewidth 2 label:\"" +
                                kParagraph + "\" png:/dev/null";
    for (auto _ : state) {
        const double elapsed = kybench::runPeerCommand(command);
        if (elapsed < 0) {
            state.SkipWithError("convert failed");
            return;
        }
        state.SetIterationTime(elapsed);
    }
}
BENCHMARK(BM_ImageMagickLabelWithStroke)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- animated text source ----

constexpr int kFrames = 100;
constexpr int kFps = 25;

// 300 characters in five lines of 60 (line feeds included).
std::string sourceText() {
    const std::string words = prose(300);
    std::string text;
    for (size_t i = 0; i < words.size(); i += 60) {
        if (i) text += '\n';
        text += words.substr(i, 59);
    }
    return text;
}

// Every character moves, turns and fades through the preset's frames; a
// range selector moving along the text weights them differently each frame.
std::string animationPreset() {
    std::string position, rotation, opacity, offset;
    for (int k = 0; k < kFrames; ++k) {
        const std::string sep = k ? "," : "";
        position += sep + "[" + std::to_string(k % 20) + "," + std::to_string(-(k % 10)) + "]";
        rotation += sep + std::to_string(k * 3 % 360);
        opacity += sep + std::to_string(40 + k * 60 / kFrames);
        offset += sep + std::to_string(k);
    }
    return R"({"fps": 25, "duration": 100, "animator": [{"position": {"value": [)" + position +
           R"(]}, "rotate": {"value": [)" + rotation + R"(]}, "opacity": {"value": [)" + opacity +
           R"(]}, "selector": [{"type": 1, "offset": {"value": [)" + offset + "]}}]}]}";
}

template <typename Provider>
void runTextSource(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) {
        state.SkipWithError("no GL context (EGL surfaceless)");
        return;
    }
    TextBuilder builder(sourceText(), 1);
    builder.setFont(kFont, "", "");
    builder.setFontSize(32);
    builder.setFillColor(0xFFFFFFFFu);
    rapidjson::Document preset;
    preset.Parse(animationPreset().c_str());
    TextAnimatorGroup group(preset);
    Provider provider(&builder, nullptr, true);
    provider.setAnimatorGroups({&group});
    auto* gl = KYVideoEngine::Core::openGLSuite();
    int64_t frame = 0;
    GLTexture texture;
    for (auto _ : state) {
        provider.update(frame % kFrames, static_cast<double>(frame) / kFps, true);
        provider.uploadTexture(nullptr, texture);
        gl->glFinish();
        ++frame;
    }
    state.counters["characters"] = static_cast<double>(provider.characterCount());
    state.counters["texture_px"] =
        static_cast<double>(provider.destinationWidth()) * provider.destinationHeight();
}

void BM_TextSourceFrameInstanced(benchmark::State& state) {
    runTextSource<TextSourceProvider>(state);
}
BENCHMARK(BM_TextSourceFrameInstanced)->Unit(benchmark::kMillisecond);

void BM_TextSourceFrameOlderGL(benchmark::State& state) {
    runTextSource<TextSourceProvider2>(state);
}
BENCHMARK(BM_TextSourceFrameOlderGL)->Unit(benchmark::kMillisecond);

// drawtext with the same font, size and lines, moving with time, over the
// same number of frames; the time per iteration is per frame.
void BM_FFmpegDrawtextFrame(benchmark::State& state) {
    if (!kybench::haveProgram("ffmpeg")) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    char textFile[] = "/tmp/ky_text_bench_XXXXXX";
    const int fd = mkstemp(textFile);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    FILE* file = fdopen(fd, "w");
    std::fputs(sourceText().c_str(), file);
    std::fclose(file);
    const std::string command =
        "ffmpeg -v error -f lavfi -i color=black:s=1280x720:r=" + std::to_string(kFps) +
        " -vf drawtext=fontfile=" + kFont + ":textfile=" + textFile +
        ":expansion=none:fontsize=32:fontcolor=white:x=100+10*t:y=300 -frames:v " + std::to_string(kFrames) +
        " -f null -";
    for (auto _ : state) {
        const double elapsed = kybench::runPeerCommand(command);
        if (elapsed < 0) {
            state.SkipWithError("ffmpeg drawtext failed");
            break;
        }
        state.SetIterationTime(elapsed / kFrames);
    }
    std::remove(textFile);
}
BENCHMARK(BM_FFmpegDrawtextFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const bool kRatios = [] {
    kybench::RatioReporter::addRatio("raster 200 chars + stroke, ms (ours / ImageMagick label:)",
                                     "BM_RasterParagraphWithStroke",
                                     "BM_ImageMagickLabelWithStroke/iterations:10/manual_time");
    kybench::RatioReporter::addRatio("animated 300-char text frame, ms (instanced / ffmpeg drawtext)",
                                     "BM_TextSourceFrameInstanced",
                                     "BM_FFmpegDrawtextFrame/iterations:3/manual_time");
    kybench::RatioReporter::addRatio("animated 300-char text frame, ms (older GL / ffmpeg drawtext)",
                                     "BM_TextSourceFrameOlderGL",
                                     "BM_FFmpegDrawtextFrame/iterations:3/manual_time");
    kybench::RatioReporter::addRatio("animated 300-char text frame, ms (older GL / instanced)",
                                     "BM_TextSourceFrameOlderGL", "BM_TextSourceFrameInstanced");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
