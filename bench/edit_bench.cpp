// The edit interface beside its peers, each pair measured in the same run:
// - a frame of an empty 1920x1080 project drawn through the edit manager
//   and read back, beside the raw-GL floor of gl_bench (upload, one
//   full-screen quad, read-back) on Mesa's software rasteriser, and beside
//   the same empty frame of a bare render root (what the edit layer adds);
//   the full-screen clears and draws of a frame are counted;
// - probing a 1080p H.264 file as a media resource, beside
//   `ffprobe -v error -show_streams` of the same file;
// - writing and reading back 10,000 variant texts, beside bare RapidJSON
//   writing and parsing the same texts without the checks;
// - a frame of a 16-track 1920x1080 project (videos, stills, texts, each
//   with an effect) played in order, alone and with a host thread beside it
//   that reads every track's values and hit tests and sets its placement
//   without a lock, as an editor's panels and canvas do while it plays; the
//   host's time per getter call while frames draw (median and 99th
//   percentile) is counted.
//
//   build/bench/edit_bench
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Plugins/Shared/Math/Variant.h"
#include "Render/Core/FileUtils.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/KYZUVariant.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"
#include "tests/support/LogCapture.h"

using namespace KYEdit;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 100;
constexpr int kVariantCount = 10000;
const std::string kClip = std::string(KY_FIXTURE_DIR) + "/cache1080_a.mp4";
const std::string kOtherClip = std::string(KY_FIXTURE_DIR) + "/cache1080_b.mp4";
const std::string kStill = std::string(KY_FIXTURE_DIR) + "/cache_still1080.png";
constexpr int kProjectTracks = 16;
constexpr int kProjectFrames = 50;

void BM_RawGLFloor(benchmark::State& state) {
    kybench::runRawGLFrame(state, kWidth, kHeight);
}

// Counts the clears and draw calls made through the engine's GL table while
// it lives.
class PassCounter {
public:
    PassCounter() {
        KYVideoEngine::Core::OpenGLSuite* gl = KYVideoEngine::Core::openGLSuite();
        sClear = gl->glClear;
        sDrawArrays = gl->glDrawArrays;
        gl->glClear = [](GLbitfield mask) {
            ++sClears;
            sClear(mask);
        };
        gl->glDrawArrays = [](GLenum mode, GLint first, GLsizei count) {
            ++sDraws;
            sDrawArrays(mode, first, count);
        };
        sClears = 0;
        sDraws = 0;
    }
    ~PassCounter() {
        KYVideoEngine::Core::OpenGLSuite* gl = KYVideoEngine::Core::openGLSuite();
        gl->glClear = sClear;
        gl->glDrawArrays = sDrawArrays;
    }
    PassCounter(const PassCounter&) = delete;
    PassCounter& operator=(const PassCounter&) = delete;

    void report(benchmark::State& state) const {
        state.counters["clears/frame"] = benchmark::Counter(sClears, benchmark::Counter::kAvgIterations);
        state.counters["draws/frame"] = benchmark::Counter(sDraws, benchmark::Counter::kAvgIterations);
    }

private:
    static inline decltype(KYVideoEngine::Core::OpenGLSuite::glClear) sClear = nullptr;
    static inline decltype(KYVideoEngine::Core::OpenGLSuite::glDrawArrays) sDrawArrays = nullptr;
    static inline double sClears = 0;
    static inline double sDraws = 0;
};

void BM_EmptyProjectDraw(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    const uint32_t target = kybench::makeRgbaTexture(kWidth, kHeight);
    kybench::MovingPicture picture(kWidth, kHeight);
    {
        KYZUOptions options(kWidth, kHeight, 25);
        options.setEnableAudio(false);
        KYZUEditManager manager(options, false, target, -1);
        manager.setBackgroundColor(KYZUColor{0.1f, 0.2f, 0.3f, 1.0f});
        manager.setDurationInFrame(kFrames);
        // The first frame makes the GL objects and programs.
        manager.draw();
        int64_t frame = 0;
        PassCounter passes;
        for (auto _ : state) {
            manager.setCurrentFrame(frame++ % kFrames);
            manager.draw();
            manager.beginReadContent();
            kybench::readBackPicture(picture);
            manager.endReadContent();
        }
        passes.report(state);
    }
    const GLuint name = target;
    KYVideoEngine::Core::openGLSuite()->glDeleteTextures(1, &name);
}

// The same empty frame from a render root of the same size and background
// drawing into the same kind of target, without the edit layer.
void BM_BareRootDraw(benchmark::State& state) {
    using namespace KYVideoEngine::Core;
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    const uint32_t target = kybench::makeRgbaTexture(kWidth, kHeight);
    kybench::MovingPicture picture(kWidth, kHeight);
    {
        Config config(kWidth, kHeight, 25.0, kFrames, "bare", 8);
        RenderManager root(&config, false, static_cast<int>(target), -1);
        root.setBackgroundColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
        root.renderFrame(GLTexture());
        int64_t frame = 0;
        PassCounter passes;
        for (auto _ : state) {
            root.setCurrentTime(TimeUnit(frame++ % kFrames, 25.0));
            root.renderFrame(GLTexture());
            root.frameBufferManager()->push(root.backgroundPass()->destination());
            kybench::readBackPicture(picture);
            root.frameBufferManager()->pop(false);
        }
        passes.report(state);
        root.release();
    }
    const GLuint name = target;
    openGLSuite()->glDeleteTextures(1, &name);
}

void BM_ProbeVideoResource(benchmark::State& state) {
    if (!KYVideoEngine::Core::isRegularFile(kClip))
        return state.SkipWithError("fixture cache1080_a.mp4 missing");
    kytest::LogCapture quiet;
    for (auto _ : state) {
        const KYZUResource resource(KYZUResourceTypeMediaFile, kClip);
        if (!resource.isValid() || resource.width() != kWidth)
            return state.SkipWithError("the clip did not probe");
        benchmark::DoNotOptimize(resource.duration());
    }
}

void BM_FFProbeStreams(benchmark::State& state) {
    if (!kybench::haveProgram("ffprobe")) return state.SkipWithError("ffprobe not installed");
    if (!KYVideoEngine::Core::isRegularFile(kClip))
        return state.SkipWithError("fixture cache1080_a.mp4 missing");
    const std::string command = "ffprobe -v error -show_streams '" + kClip + "'";
    for (auto _ : state) {
        const double elapsed = kybench::runPeerCommand(command);
        if (elapsed < 0) return state.SkipWithError("ffprobe failed");
        state.SetIterationTime(elapsed);
    }
}

// One of each kind the text form carries, in turn.
std::vector<KYZUVariant> variants() {
    std::vector<KYZUVariant> out;
    out.reserve(kVariantCount);
    for (int i = 0; i < kVariantCount; ++i) {
        switch (i % 6) {
            case 0:
                out.emplace_back(i * 0.25f);
                break;
            case 1:
                out.emplace_back(i);
                break;
            case 2:
                out.emplace_back(i % 3 == 0);
                break;
            case 3:
                out.emplace_back(KYZUVec2{i * 0.5f, -i * 0.5f});
                break;
            case 4:
                out.emplace_back(KYZUColor{0.25f, 0.5f, 0.75f, 1.0f});
                break;
            default:
                out.emplace_back("field " + std::to_string(i));
                break;
        }
    }
    return out;
}

void BM_VariantJsonWriteRead(benchmark::State& state) {
    const std::vector<KYZUVariant> values = variants();
    std::vector<KYZUVariant> read(values.size());
    for (auto _ : state) {
        for (size_t i = 0; i < values.size(); ++i) read[i].setFromJsonString(values[i].toJsonString());
        benchmark::DoNotOptimize(read.data());
    }
    state.counters["texts"] = kVariantCount;
}

// The same texts written by a bare writer and parsed without a check.
void BM_RapidJsonWriteParse(benchmark::State& state) {
    std::vector<KYZUVariant> values = variants();
    for (auto _ : state) {
        for (const KYZUVariant& value : values) {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            writer.StartObject();
            writer.Key("type");
            writer.Int(value.value().type());
            writer.Key("value");
            if (value.isFloat()) {
                writer.Double(value.getFloat());
            } else if (value.isInt()) {
                writer.Int64(value.getInt());
            } else if (value.isBool()) {
                writer.Bool(value.getBool());
            } else if (value.isVec2()) {
                writer.StartArray();
                writer.Double(value.getVec2().x);
                writer.Double(value.getVec2().y);
                writer.EndArray();
            } else if (value.isColor()) {
                const KYZUColor c = value.getColor();
                writer.StartArray();
                for (float f : {c.r, c.g, c.b, c.a}) writer.Double(f);
                writer.EndArray();
            } else {
                const std::string text = value.getString();
                writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
            }
            writer.EndObject();
            const std::string text(buffer.GetString(), buffer.GetSize());
            rapidjson::Document document;
            document.Parse(text.c_str(), text.size());
            benchmark::DoNotOptimize(document.MemberCount());
        }
    }
    state.counters["texts"] = kVariantCount;
}

// ---- a project drawn while a host reads and sets its values ----

// 16 tracks of a 1920x1080 project, each in a group of its own and placed
// at a quarter of the picture: 6 videos, 6 stills and 4 texts, every visual
// track but the texts with a colour adjustment.
class SixteenTrackProject {
public:
    SixteenTrackProject() : mTarget(kybench::makeRgbaTexture(kWidth, kHeight)) {
        KYZUOptions options(kWidth, kHeight, 25);
        options.setEnableAudio(false);
        options.setEnableSourceManager(true);
        options.setDefaultFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        mManager = std::make_unique<KYZUEditManager>(options, false, mTarget, -1);
        mManager->setDurationInFrame(kProjectFrames);
        for (int i = 0; i < kProjectTracks; ++i) add(i);
    }
    ~SixteenTrackProject() {
        mManager.reset();
        const GLuint name = mTarget;
        KYVideoEngine::Core::openGLSuite()->glDeleteTextures(1, &name);
    }
    SixteenTrackProject(const SixteenTrackProject&) = delete;
    SixteenTrackProject& operator=(const SixteenTrackProject&) = delete;

    bool valid() const { return mTracks.size() == static_cast<size_t>(kProjectTracks); }
    KYZUEditManager& manager() { return *mManager; }
    const std::vector<KYZURenderTrack*>& tracks() const { return mTracks; }

private:
    void add(int i) {
        KYZUTrack* made = nullptr;
        if (i % 4 == 3) {
            KYZUTextTrack* text = mManager->createTextTrack(2.0, nullptr);
            if (text) text->setContent("Track " + std::to_string(i));
            made = text;
        } else {
            const std::string& path = i % 2 == 0 ? (i % 4 == 0 ? kClip : kOtherClip) : kStill;
            KYZUMediaTrack* media =
                mManager->createMediaTrack(KYZUResource(KYZUResourceTypeMediaFile, path), 2.0, nullptr);
            if (media) media->addGenericEffect(0, 2.0, -1, nullptr);
            made = media;
        }
        auto* visual = dynamic_cast<KYZURenderTrack*>(made);
        if (!visual) return;
        visual->setScale(0.25f, 0.25f);
        visual->setPosition(240.0f + 480.0f * static_cast<float>(i % 4),
                            135.0f + 270.0f * static_cast<float>(i / 4));
        mManager->addGroupAtIndex(i)->addTrack(made, 0.0);
        mTracks.push_back(visual);
    }

    uint32_t mTarget;
    std::unique_ptr<KYZUEditManager> mManager;
    std::vector<KYZURenderTrack*> mTracks;
};

// What an editor's GUI thread asks of the project while it plays: every
// track's values and hit test and the project's, each call timed, and the
// placement set without a lock. A sweep over the project runs about every
// millisecond, as often as panels and the canvas repaint and more.
class HostLoop {
public:
    explicit HostLoop(SixteenTrackProject& project) : mProject(project), mThread([this] { run(); }) {}
    ~HostLoop() { stop(); }
    HostLoop(const HostLoop&) = delete;
    HostLoop& operator=(const HostLoop&) = delete;

    void stop() {
        mDone = true;
        if (mThread.joinable()) mThread.join();
    }
    // Microseconds of the share of getter calls at or below which the
    // fraction lies (0.5 the median).
    double percentileMicros(double fraction) {
        if (mGetterNanos.empty()) return 0.0;
        std::vector<int64_t> sorted = mGetterNanos;
        const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(fraction * double(sorted.size())));
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
        return static_cast<double>(sorted[at]) / 1000.0;
    }
    size_t calls() const { return mGetterNanos.size(); }

private:
    template <class Call>
    void timed(Call&& call) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(call());
        mGetterNanos.push_back(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                .count());
    }
    void sweep(int round) {
        KYZUEditManager& manager = mProject.manager();
        timed([&] { return manager.currentFrame(); });
        timed([&] { return manager.isComeToEnd(); });
        timed([&] { return manager.duration(); });
        timed([&] { return manager.hitTest(960.0f, 540.0f); });
        timed([&] { return manager.hitTestEx(480.0f, 270.0f).size(); });
        for (KYZURenderTrack* track : mProject.tracks()) {
            timed([&] { return track->position().x; });
            timed([&] { return track->scale().x; });
            timed([&] { return track->opacity(); });
            timed([&] { return track->width(); });
            timed([&] { return track->height(); });
            timed([&] { return track->startTime(); });
            timed([&] { return track->duration(); });
            timed([&] { return track->isEnabled(); });
            timed([&] { return track->hitTest(960.0f, 540.0f); });
            timed([&] { return track->genericEffectCount(); });
            timed([&] { return track->keyframeCount(1); });
            const float step = static_cast<float>(round % 10);
            track->setOpacity(0.9f + step * 0.01f);
            track->setRotation(step);
        }
    }
    void run() {
        for (int round = 0; !mDone.load(); ++round) {
            sweep(round);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    SixteenTrackProject& mProject;
    std::vector<int64_t> mGetterNanos;
    std::atomic<bool> mDone{false};
    std::thread mThread;
};

void playSixteenTracks(benchmark::State& state, bool withHost) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    for (const std::string* path : {&kClip, &kOtherClip, &kStill}) {
        if (!KYVideoEngine::Core::isRegularFile(*path))
            return state.SkipWithError("a 1080p fixture is missing");
    }
    kytest::LogCapture quiet;
    SixteenTrackProject project;
    if (!project.valid()) return state.SkipWithError("the project's tracks were not made");
    KYZUEditManager& manager = project.manager();
    // The first frames make the GL objects and open the decoders.
    for (int64_t frame = 0; frame < 3; ++frame) {
        manager.setCurrentFrame(frame);
        manager.draw();
    }
    std::unique_ptr<HostLoop> host;
    if (withHost) host = std::make_unique<HostLoop>(project);
    int64_t frame = 0;
    for (auto _ : state) {
        manager.setCurrentFrame(frame++ % kProjectFrames);
        manager.draw();
        KYVideoEngine::Core::openGLSuite()->glFinish();
    }
    if (!host) return;
    host->stop();
    state.counters["getter p50 us"] = host->percentileMicros(0.5);
    state.counters["getter p99 us"] = host->percentileMicros(0.99);
    state.counters["getter calls"] = static_cast<double>(host->calls());
}

void BM_SixteenTracksDraw(benchmark::State& state) {
    playSixteenTracks(state, false);
}

void BM_SixteenTracksDrawWithHost(benchmark::State& state) {
    playSixteenTracks(state, true);
}

BENCHMARK(BM_RawGLFloor)->Iterations(kFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyProjectDraw)->Iterations(kFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRootDraw)->Iterations(kFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProbeVideoResource)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFProbeStreams)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VariantJsonWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonWriteParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenTracksDraw)->Iterations(kProjectFrames * 2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenTracksDrawWithHost)
    ->Iterations(kProjectFrames * 2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

const bool kRatioRegistered = [] {
    kybench::RatioReporter::addRatio("ms per draw, empty 1920x1080 project / raw-GL floor",
                                     "BM_EmptyProjectDraw/iterations:100/real_time",
                                     "BM_RawGLFloor/iterations:100/real_time");
    kybench::RatioReporter::addRatio("ms per draw, empty 1920x1080 project / bare render root",
                                     "BM_EmptyProjectDraw/iterations:100/real_time",
                                     "BM_BareRootDraw/iterations:100/real_time");
    kybench::RatioReporter::addRatio("probe 1080p video resource / ffprobe -show_streams",
                                     "BM_ProbeVideoResource/iterations:20/real_time",
                                     "BM_FFProbeStreams/iterations:20/manual_time");
    kybench::RatioReporter::addRatio("10,000 variant texts written and read / bare RapidJSON",
                                     "BM_VariantJsonWriteRead", "BM_RapidJsonWriteParse");
    kybench::RatioReporter::addRatio(
        "ms per frame, 16 tracks at 1920x1080 with a host reading and setting / alone",
        "BM_SixteenTracksDrawWithHost/iterations:100/real_time",
        "BM_SixteenTracksDraw/iterations:100/real_time");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN();
