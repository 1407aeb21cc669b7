// Text layout and rasterising. Layout: 1,000 characters of box text that
// wraps, laid out with its glyph atlas (what a text layer does on every text
// change) and placed again per frame. Raster: a 200-character paragraph with
// a 2-pixel stroke painted into one image, beside ImageMagick's label:
// rendering the same text with the same font, size and stroke (its figure
// includes starting the program).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/text/TextBuilder.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"

using KYVideoEngine::Core::AnimationData;
using KYVideoEngine::Core::TextBuilder;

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

const bool kRatios = [] {
    kybench::RatioReporter::addRatio("raster 200 chars + stroke, ms (ours / ImageMagick label:)",
                                     "BM_RasterParagraphWithStroke",
                                     "BM_ImageMagickLabelWithStroke/iterations:10/manual_time");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
