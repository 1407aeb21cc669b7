#include "bench/support/EffectBenchRoot.h"

#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec2i.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace kybench {

EffectBenchRoot::EffectBenchRoot(int width, int height)
    : mWidth(width),
      mHeight(height),
      mConfig(std::make_unique<Config>(width, height, 25.0, 250, "bench", 1)),
      mRoot(std::make_unique<RenderManager>(mConfig.get(), false, 0, -1)) {
    mRoot->ensureDefaultTextures();
    mOwner = addLayer();
}

EffectBenchRoot::~EffectBenchRoot() {
    mRoot.reset();
}

RenderAVLayer* EffectBenchRoot::addLayer() {
    auto* layer = new RenderAVLayer(mRoot.get());
    mRoot->addLayer(layer, false, LayerGroupType::Content);
    layer->setFlags(RenderLayer::kFlagAudioVideo, true);
    layer->setInPoint(TimeUnit(int64_t{0}, 25.0));
    layer->setDuration(TimeUnit(int64_t{250}, 25.0));
    layer->setWidth(mWidth);
    layer->setHeight(mHeight);
    layer->bounds().init(Vec2i(mWidth, mHeight));
    return layer;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void runEffectFrames(benchmark::State& state, RenderEffect& effect, int width, int height) {
    const uint32_t source = makeRgbaTexture(width, height);
    MovingPicture picture(width, height);
    int64_t frame = 0;
    // The first draw builds the programs (and the software rasteriser
    // compiles them on first use): not part of a frame's cost.
    effect.render(GLTexture(source, false), TimeUnit(frame++, 25.0));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        picture.advance();
        uploadPicture(source, picture);
        effect.render(GLTexture(source, false), TimeUnit(frame++ % 250, 25.0));
        effect.destination()->bind();
        readBackPicture(picture);
        state.SetIterationTime(secondsSince(start));
    }
    openGLSuite()->glDeleteTextures(1, &source);
}

}  // namespace kybench
