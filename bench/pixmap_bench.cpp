// The editor's picture work beside ImageMagick in the same run. The blur of
// a tile background (radius 32) on a 1920x1080 and a 160x90 picture beside
// `convert -blur 0x32` of the same PNG (the peer's figure includes starting
// the program and the PNG's decode and encode). Then the image cache making
// the blurred, rounded tiles of 100 and of 200 distinct 4000x3000 JPEG photos
// at its default budget (256 MiB): time per photo and the peak resident
// memory of the run (its growth over the run's start, and the whole
// process's), beside `convert -thumbnail 512x512` per photo (time and the
// program's own peak). The aim: a tile well under a 16 ms GUI frame, and a
// peak growth under the budget plus 64 MiB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/editor/BenchPhotos.h"
#include "bench/support/editor/EditorBench.h"
#include "editor/helper/ImageCache.h"
#include "editor/helper/PixmapUtilities.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kPeerPhotos = 10;

struct Files {
    QTemporaryDir folder;
    QString picture1080;
    QString picture160;
    QString jpeg;

    Files() {
        picture1080 = folder.filePath("picture1080.png");
        picture160 = folder.filePath("picture160.png");
        jpeg = folder.filePath("photo.jpg");
        kybench::busyPhoto({1920, 1080}).save(picture1080);
        kybench::busyPhoto({160, 90}).save(picture160);
        kybench::busyPhoto({4000, 3000}).save(jpeg, "JPG", 90);
    }

    // count distinct paths of the one photo: the image cache keys by path.
    QStringList photos(const QString& prefix, int count) const {
        return kybench::linkedPhotoPaths(folder, jpeg, prefix, count);
    }
};

const Files& files() {
    static const Files made;
    return made;
}

void blur(benchmark::State& state, const QString& path) {
    const QImage image(path);
    for (auto _ : state) benchmark::DoNotOptimize(blurredImage(image, 32).cacheKey());
}

void convertBlur(benchmark::State& state, const QString& path) {
    if (!kybench::haveProgram("convert")) {
        state.SkipWithError("convert not found (package imagemagick)");
        return;
    }
    const std::string out = files().folder.filePath("blurred.png").toStdString();
    for (auto _ : state) {
        const kybench::PeerRun run =
            kybench::runPeerMeasured({"convert", path.toStdString(), "-blur", "0x32", out});
        if (run.seconds < 0) {
            state.SkipWithError("convert -blur failed");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}

void BM_Blur1080p(benchmark::State& state) {
    blur(state, files().picture1080);
}
void BM_ConvertBlur1080p(benchmark::State& state) {
    convertBlur(state, files().picture1080);
}
void BM_Blur160x90(benchmark::State& state) {
    blur(state, files().picture160);
}
void BM_ConvertBlur160x90(benchmark::State& state) {
    convertBlur(state, files().picture160);
}

// Each count has paths of its own, so every photo is made once; the runs
// follow each other in one cache, as a library filling up would. The peak
// is given over the resident size before the first run (the program's
// baseline) and over the start of its own run.
void BM_CacheBlurredTiles(benchmark::State& state) {
    const int count = int(state.range(0));
    const QStringList paths = files().photos(QStringLiteral("tiles%1").arg(count), count);
    static const long baseline = kybench::residentKiB();
    const long start = kybench::residentKiB();
    kybench::resetPeakResident();
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const QString& path : paths) {
            if (ImageCache::instance()->roundedThumbnail(path, 16, true).isNull()) {
                state.SkipWithError("no tile made");
                return;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const long peak = kybench::peakResidentKiB();
    state.counters["ms_per_photo"] = seconds * 1000.0 / (double(count) * double(state.iterations()));
    state.counters["peak_run_MiB"] = double(peak - start) / 1024.0;
    state.counters["peak_over_base_MiB"] = double(peak - baseline) / 1024.0;
    state.counters["peak_MiB"] = double(peak) / 1024.0;
    state.counters["held_MiB"] = double(ImageCache::instance()->heldBytes()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void BM_ConvertThumbnail(benchmark::State& state) {
    if (!kybench::haveProgram("convert")) {
        state.SkipWithError("convert not found (package imagemagick)");
        return;
    }
    const std::string in = files().jpeg.toStdString();
    const std::string out = files().folder.filePath("thumbnail.jpg").toStdString();
    long peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (int i = 0; i < kPeerPhotos; ++i) {
            const kybench::PeerRun run =
                kybench::runPeerMeasured({"convert", in, "-thumbnail", "512x512", out});
            if (run.seconds < 0) {
                state.SkipWithError("convert -thumbnail failed");
                return;
            }
            seconds += run.seconds;
            peak = std::max(peak, run.peakKiB);
        }
        state.SetIterationTime(seconds / kPeerPhotos);
        state.counters["ms_per_photo"] = seconds * 1000.0 / kPeerPhotos;
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
}

const bool kRatios = [] {
    kybench::RatioReporter::addRatio("blur 32 at 1920x1080 / convert -blur", "BM_Blur1080p",
                                     "BM_ConvertBlur1080p/iterations:3/manual_time");
    kybench::RatioReporter::addRatio("blur 32 at 160x90 / convert -blur", "BM_Blur160x90",
                                     "BM_ConvertBlur160x90/iterations:5/manual_time");
    kybench::RatioReporter::addRatio("cache tile per photo (200) / convert -thumbnail",
                                     "BM_CacheBlurredTiles/200/iterations:1",
                                     "BM_ConvertThumbnail/iterations:1/manual_time", "ms_per_photo");
    return true;
}();

}  // namespace

BENCHMARK(BM_Blur1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertBlur1080p)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur160x90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertBlur160x90)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheBlurredTiles)->Arg(100)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertThumbnail)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

KY_EDITOR_BENCHMARK_MAIN();
