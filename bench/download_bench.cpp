// The segmented downloader fetching 64 MiB from a local HTTP server (on a
// thread of its own, 127.0.0.1) beside `curl -s -o /dev/null` of the same
// resource in the same run: the time, the throughput and the peak resident
// memory (growth over the download's start), and the same download of
// 16 MiB, so that the memory can be seen flat in the file's size. The
// downloader writes its sixteen part files and then joins them into the
// target (twice the bytes to disk); curl writes nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/editor/EditorBench.h"
#include "editor/helper/Download.h"
#include "tests/support/editor/LocalHttpServer.h"

namespace {

kytest::LocalHttpServer& server() {
    static kytest::LocalHttpServer* const made = [] {
        auto* local = new kytest::LocalHttpServer();
        for (const qint64 mebibytes : {16, 64}) {
            kytest::LocalHttpServer::Resource resource;
            resource.generatedLength = mebibytes * 1024 * 1024;
            local->serve("/file" + QByteArray::number(mebibytes) + ".bin", resource);
        }
        return local;
    }();
    return *made;
}

QString urlOf(int64_t mebibytes) {
    return server().url(QStringLiteral("/file%1.bin").arg(mebibytes));
}

void BM_Download(benchmark::State& state) {
    const int64_t mebibytes = state.range(0);
    const QString url = urlOf(mebibytes);
    long peakGrowth = 0;
    for (auto _ : state) {
        Download download(url, nullptr);
        QEventLoop loop;
        bool finished = false;
        QObject::connect(&download, &Download::finishReceived, &loop, [&] {
            finished = true;
            loop.quit();
        });
        QObject::connect(&download, &Download::sinnals_errorReceived, &loop, &QEventLoop::quit);
        const long start = kybench::residentKiB();
        kybench::resetPeakResident();
        const auto began = std::chrono::steady_clock::now();
        download.start();
        loop.exec();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        peakGrowth = std::max(peakGrowth, kybench::peakResidentKiB() - start);
        if (!finished || QFile(download.targetPath()).size() != mebibytes * 1024 * 1024) {
            state.SkipWithError("the download did not complete");
            return;
        }
        QFile::remove(download.targetPath());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * mebibytes * 1024 * 1024);
    state.counters["peak_growth_MiB"] = double(peakGrowth) / 1024.0;
}

void BM_Curl(benchmark::State& state) {
    if (!kybench::haveProgram("curl")) {
        state.SkipWithError("curl not found (package curl)");
        return;
    }
    const int64_t mebibytes = state.range(0);
    const std::string url = urlOf(mebibytes).toStdString();
    long peak = 0;
    for (auto _ : state) {
        const kybench::PeerRun run = kybench::runPeerMeasured({"curl", "-s", "-o", "/dev/null", url});
        if (run.seconds < 0) {
            state.SkipWithError("curl failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakKiB);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * mebibytes * 1024 * 1024);
    state.counters["peak_MiB"] = double(peak) / 1024.0;
}

const bool kRatios = [] {
    kybench::RatioReporter::addRatio("download 64 MiB / curl", "BM_Download/64/iterations:3/manual_time",
                                     "BM_Curl/64/iterations:3/manual_time");
    kybench::RatioReporter::addRatio("download 16 MiB / curl", "BM_Download/16/iterations:3/manual_time",
                                     "BM_Curl/16/iterations:3/manual_time");
    return true;
}();

}  // namespace

BENCHMARK(BM_Download)->Arg(16)->Arg(64)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curl)->Arg(16)->Arg(64)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

KY_EDITOR_BENCHMARK_MAIN();
