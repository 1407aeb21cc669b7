// The media library's import: 100 and 500 files, half 1280 x 720 JPEG
// photos and half one-second videos, added to a fresh media library panel
// (a row in the all list and one in the list of the file's type, each with
// its thumbnail). Time per file and the run's peak memory growth, beside
// ImageMagick's "convert -thumbnail 160x80" of the photos and ffmpeg's
// first-frame grab of the videos, one process per file as a shell loop
// would run them. Aims: 500 files under 5 s, and within 6 times the time
// of 100 (import time linear in the rows).
#include <benchmark/benchmark.h>

#include <chrono>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/editor/EditorBench.h"
#include "editor/library/AssetPanel.h"
#include "editor/panels/AssetList.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

struct Media {
    QTemporaryDir folder;
    QString photo;
    QString video;
    bool made = false;

    Media() {
        photo = folder.filePath("photo.jpg");
        video = folder.filePath("clip.mp4");
        QImage image(1280, 720, QImage::Format_RGB32);
        QRandomGenerator random(7);
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(90, 140, 200));
        for (int i = 0; i < 200; ++i)
            painter.fillRect(random.bounded(1280), random.bounded(720), random.bounded(300) + 4,
                             random.bounded(200) + 4, QColor::fromRgb(random.generate() | 0xff000000u));
        painter.end();
        made =
            image.save(photo, "JPG", 90) &&
            kybench::runPeerCommand(
                ("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=640x360:rate=25 "
                 "-t 1 -c:v libx264 -preset ultrafast -pix_fmt yuv420p " +
                 video)
                    .toStdString()) >= 0;
    }

    // count files of distinct paths, photos and videos taking turns: the
    // image cache keys by path, so every one is read afresh.
    QStringList files(const QString& prefix, int count) const {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const bool isPhoto = i % 2 == 0;
            const QString path =
                folder.filePath(QStringLiteral("%1-%2.%3").arg(prefix).arg(i).arg(isPhoto ? "jpg" : "mp4"));
            if (!QFile::exists(path)) QFile::link(isPhoto ? photo : video, path);
            paths << path;
        }
        return paths;
    }
};

const Media& media() {
    static const Media made;
    return made;
}

void BM_Import(benchmark::State& state) {
    if (!media().made) return state.SkipWithError("the media could not be made");
    static int run = 0;
    const int count = static_cast<int>(state.range(0));
    const QStringList files = media().files(QStringLiteral("import%1").arg(run++), count);
    AssetPanel panel;
    const long start = kybench::residentKiB();
    kybench::resetPeakResident();
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (const QString& file : files) panel.addAssetFile(file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.counters["ms_per_file"] = seconds * 1000.0 / count;
    state.counters["rows"] = panel.allList()->model()->rowCount();
    state.counters["peak_growth_MiB"] = double(kybench::peakResidentKiB() - start) / 1024.0;
}

void BM_PeerThumbnails(benchmark::State& state) {
    if (!media().made) return state.SkipWithError("the media could not be made");
    if (!kybench::haveProgram("convert")) return state.SkipWithError("no ImageMagick convert");
    const int count = static_cast<int>(state.range(0));
    const QStringList files = media().files(QStringLiteral("peer"), count);
    const QString out = media().folder.filePath("peer-out.png");
    std::string script;
    for (const QString& file : files) {
        if (file.endsWith(QLatin1String(".jpg")))
            script +=
                "convert '" + file.toStdString() + "' -thumbnail 160x80 '" + out.toStdString() + "' && ";
        else
            script += "ffmpeg -nostdin -loglevel error -y -i '" + file.toStdString() + "' -frames:v 1 '" +
                      out.toStdString() + "' && ";
    }
    script += "true";
    double seconds = 0;
    for (auto _ : state) seconds = kybench::runPeerCommand(script);
    if (seconds < 0) return state.SkipWithError("a peer command failed");
    state.counters["ms_per_file"] = seconds * 1000.0 / count;
}

const bool kRatios = [] {
    for (const char* n : {"100", "500"}) {
        const std::string size = n;
        kybench::RatioReporter::addRatio("ms per file, " + size + " files / convert and ffmpeg",
                                         "BM_Import/" + size + "/iterations:1",
                                         "BM_PeerThumbnails/" + size + "/iterations:1", "ms_per_file");
    }
    kybench::RatioReporter::addRatio("import time, 500 files / 100 files", "BM_Import/500/iterations:1",
                                     "BM_Import/100/iterations:1");
    return true;
}();

}  // namespace

BENCHMARK(BM_Import)->Arg(100)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerThumbnails)->Arg(100)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

KY_EDITOR_BENCHMARK_MAIN();
