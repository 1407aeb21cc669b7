// Package effects: setting a filter package whose template has ten layers
// (the template read, its compositions, sources and layer built on the
// editing thread) beside what any load of it pays, its Config read and the
// main composition's RenderComp::load alone, in the same run; and what the
// drawing thread's prepareRender pays to swap a new template in (releasing
// the old one) beside a whole frame of the filtered track. 1280 x 720 on
// llvmpipe (headless EGL).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/effects/KYFilterEffectImpl.h"
#include "Render/Edit/effects/KYFilterEffectManager.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Template/Config.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/LogCapture.h"

using namespace KYEdit;
using namespace KYVideoEngine::Core;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 100;

// A project with one full-frame media track, drawn into a texture.
class BenchProject {
public:
    BenchProject() : mTarget(kybench::makeRgbaTexture(kWidth, kHeight)) {
        KYZUOptions options(kWidth, kHeight, 25);
        options.setEnableAudio(false);
        mManager = std::make_unique<KYZUEditManager>(options, false, mTarget, -1);
        mManager->setDurationInFrame(kFrames);
        mPicture = kybench::makeRgbaTexture(kWidth, kHeight);
        KYZUMediaTrack* media =
            mManager->createMediaTrack(KYZUResource(mPicture, kWidth, kHeight, false), 10.0, nullptr);
        mManager->addGroupAtIndex(0)->addTrackById(media->uuid(), 0.0);
        mTrack = dynamic_cast<KYRenderTrackImpl*>(media);
    }
    ~BenchProject() {
        mManager.reset();
        for (const GLuint name : {mTarget, mPicture}) openGLSuite()->glDeleteTextures(1, &name);
    }

    KYRenderTrackImpl* track() { return mTrack; }
    KYEditManagerInternal* internal() { return mManager->internal(); }
    void drawFrame() {
        mManager->setCurrentFrame(mFrame++ % kFrames);
        mManager->draw();
        openGLSuite()->glFinish();
    }

private:
    uint32_t mTarget;
    uint32_t mPicture = 0;
    std::unique_ptr<KYZUEditManager> mManager;
    KYRenderTrackImpl* mTrack = nullptr;
    int64_t mFrame = 0;
};

kytest::EffectPackages& packages() {
    static kytest::EffectPackages made;
    return made;
}

// A filter package of ten solid layers at the project's size.
const std::string& tenLayerPackage() {
    static const std::string folder = [] {
        kytest::PackageTemplate layout;
        layout.width = kWidth;
        layout.height = kHeight;
        layout.layers = 10;
        layout.colour = "#20FF8040";
        return packages().filter(layout);
    }();
    return folder;
}

void BM_FilterSetResource(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    BenchProject project;
    const KYZUResource resource(KYZUResourceTypeFilter, tenLayerPackage());
    KYFilterEffectImpl filter(project.track());
    for (auto _ : state) {
        if (!filter.setResource(resource, nullptr)) return state.SkipWithError("the package did not load");
        // The replaced template goes at the next draw.
        state.PauseTiming();
        project.internal()->runPendingTasks();
        state.ResumeTiming();
    }
}

// What every load of the template pays: its configuration read and its main
// composition's layers made, without the sources, the layer and the setup.
void BM_ConfigAndCompLoad(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    BenchProject project;
    RenderManager* root = project.internal()->renderManager();
    for (auto _ : state) {
        Config config(tenLayerPackage());
        rapidjson::Document document;
        if (!parseJsonDocument(document, config.templateJson()) || !document.HasMember("comps")) {
            return state.SkipWithError("the template did not parse");
        }
        auto* comp = new RenderComp(root, config.mainCompName());
        comp->load(document["comps"][0], &config);
        state.PauseTiming();
        root->removeComp(config.mainCompName(), true);
        state.ResumeTiming();
    }
}

// A track with a filter of the ten-layer package, drawn once.
struct FilteredTrack {
    FilteredTrack() : resource(KYZUResourceTypeFilter, tenLayerPackage()) {
        filter = project.track()->filterEffectManager()->addEffect(resource, -1);
        if (!filter) return;
        filter->setDuration(10.0);
        filter->setAlpha(0.5f);
        project.drawFrame();
    }
    BenchProject project;
    KYZUResource resource;
    KYFilterEffectImpl* filter = nullptr;
};

// What the drawing thread pays for a new package: the swap at its next
// prepareRender, with the release of the template it replaces. The frame
// around it (which makes the new template's GL objects) is not timed.
void BM_PrepareRenderSwap(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    FilteredTrack track;
    if (!track.filter) return state.SkipWithError("the package did not load");
    for (auto _ : state) {
        state.PauseTiming();
        track.filter->setResource(track.resource, nullptr);
        state.ResumeTiming();
        track.filter->prepareRender();
        state.PauseTiming();
        track.project.drawFrame();
        state.ResumeTiming();
    }
}

void BM_FrameWithTheSameTemplate(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    FilteredTrack track;
    if (!track.filter) return state.SkipWithError("the package did not load");
    for (auto _ : state) track.project.drawFrame();
}

BENCHMARK(BM_FilterSetResource)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfigAndCompLoad)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareRenderSwap)->Iterations(kFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithTheSameTemplate)->Iterations(kFrames)->UseRealTime()->Unit(benchmark::kMillisecond);

const bool kRatioRegistered = [] {
    kybench::RatioReporter::addRatio("setResource of a 10-layer filter / Config + RenderComp::load",
                                     "BM_FilterSetResource/iterations:200/real_time",
                                     "BM_ConfigAndCompLoad/iterations:200/real_time");
    kybench::RatioReporter::addRatio(
        "prepareRender swapping in a new template / a 1280x720 frame with a filter",
        "BM_PrepareRenderSwap/iterations:100/real_time",
        "BM_FrameWithTheSameTemplate/iterations:100/real_time");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN();
