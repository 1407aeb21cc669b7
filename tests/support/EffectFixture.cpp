/*
 * Runs single effects on pictures made in memory and compares the output with a reference worked
 * out on the CPU. The fixture borrows its root from a DrawTestRoot and adds layers that take their
 * uuid, time span and size directly. A test turns an RgbaImage into a texture, passes it with an
 * effect to render(), and gets an RgbaImage back. mapPicture() makes the expected picture from the
 * same input, and picturesNear() compares the two byte by byte.
 */
#include "tests/support/EffectFixture.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "tests/support/TexturePicture.h"

namespace kytest {

using namespace KYVideoEngine::Core;

FixtureLayer::FixtureLayer(RenderComp* comp) : RenderAVLayer(comp) {
    setFlags(kFlagAudioVideo, true);
}

void FixtureLayer::update(const TimeUnit& time) {
    // Counted before the hook and the layer's own work, so an update reached again from inside
    // either one is counted as well.
    ++mUpdates;
    if (mOnUpdate) mOnUpdate();
    RenderAVLayer::update(time);
}

void FixtureLayer::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    ++mFrameRequests;
    RenderAVLayer::collectSourceFrames(time, requests);
}

void FixtureLayer::setUuid(const std::string& uuid) {
    rapidjson::Document document;
    document.SetObject();
    document.AddMember("uuid", rapidjson::Value(uuid.c_str(), document.GetAllocator()),
                       document.GetAllocator());
    // The uuid is set by loading a document that holds nothing else. Naming RenderLayer calls that
    // class's load directly, past any override further down.
    RenderLayer::load(document, nullptr);
}

void FixtureLayer::setActiveFrames(int64_t first, int64_t count) {
    // At 25 frames a second, first = 10 and count = 5 make the layer active from 0.4 s for 0.2 s.
    // The 25 is also the fallback for a layer without a composition.
    const double rate = parentComp() ? parentComp()->frameRate() : 25.0;
    setInPoint(TimeUnit(first, rate));
    setDuration(TimeUnit(count, rate));
}

void FixtureLayer::setContentSize(int width, int height) {
    setWidth(width);
    setHeight(height);
    bounds().init(Vec2i(width, height));
}

EffectFixture::EffectFixture(int width, int height, int frames)
    : mDraw(width, height, Color(0, 0, 0, 0), frames, 25.0) {}

EffectFixture::~EffectFixture() = default;

EffectFixture::OwnedTextures::~OwnedTextures() {
    // mTextures is declared before mDraw, and members are destroyed in reverse order, so the root
    // is gone by the time this runs. Swapping the two declarations would break that.
    for (uint32_t texture : names) deleteTexture(texture);
}

FixtureLayer* EffectFixture::addLayer(const std::string& uuid, int width, int height) {
    auto* layer = new FixtureLayer(&root());
    root().addLayer(layer, false, LayerGroupType::Content);
    layer->setUuid(uuid);
    layer->setActiveFrames(0, static_cast<int64_t>(root().frameCount()));
    // Width and height fall back to the root's size separately, each when it is zero or less.
    layer->setContentSize(width > 0 ? width : this->width(), height > 0 ? height : this->height());
    return layer;
}

FixtureLayer* EffectFixture::addPictureLayer(const std::string& uuid, const RgbaImage& picture, bool bottomUp,
                                             bool linear) {
    FixtureLayer* layer = addLayer(uuid, picture.width(), picture.height());
    // The counter gives each picture its own key, so several picture layers can share one root.
    const std::string key = "fixture-source-" + std::to_string(mSources++);
    root().addTextureSource(texture(picture, bottomUp, linear), 2, picture.width(), picture.height(), key);
    layer->setSourceKey(key, true);
    // Set again after the source, so that the picture's size is the last one given.
    layer->setContentSize(picture.width(), picture.height());
    return layer;
}

GLTexture EffectFixture::texture(const RgbaImage& picture, bool bottomUp, bool linear) {
    // createTexture takes rows from the bottom of the texture up.
    const size_t row = static_cast<size_t>(picture.width()) * 4;
    std::vector<uint8_t> rows(picture.pixels().size());
    for (int y = 0; y < picture.height(); ++y) {
        // In a picture of 4 rows, row 0 is stored as row 3, the top of the texture in GL terms.
        // With bottomUp it stays row 0, and the flag on the returned GLTexture tells the reader
        // so.
        const int stored = bottomUp ? y : picture.height() - 1 - y;
        std::copy_n(picture.pixels().data() + static_cast<size_t>(y) * row, row,
                    rows.data() + static_cast<size_t>(stored) * row);
    }
    mTextures.names.push_back(createTexture(picture.width(), picture.height(), rows));
    if (linear) {
        OpenGLSuite* gl = openGLSuite();
        gl->glBindTexture(GL_TEXTURE_2D, mTextures.names.back());
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
    return GLTexture(mTextures.names.back(), bottomUp);
}

RgbaImage EffectFixture::render(RenderEffect& effect, GLTexture input, int64_t frame) {
    // The effect runs here without the root's renderFrame, so the default textures and the current
    // time are prepared first. The root and the effect are given the same time.
    root().ensureDefaultTextures();
    root().setCurrentTime(TimeUnit(frame, root().frameRate()));
    effect.render(input, TimeUnit(frame, root().frameRate()));
    GLRenderDestination* output = effect.destination();
    if (!output) return RgbaImage();
    // The size is the output's own, which may differ from the input's if the effect changes it.
    return texturePicture(output->texture(false), output->width(), output->height());
}

RgbaImage solidPicture(int width, int height, Rgba colour) {
    return makePicture(width, height, [colour](int, int) { return colour; });
}

RgbaImage mapPicture(const RgbaImage& picture, const std::function<Colour(Colour)>& reference) {
    const auto toByte = [](float v) {
        // std::clamp would pass NaN through, and rounding that has no defined result, so NaN
        // becomes 0 first. A value of 0.5 gives 127.5, which rounds to 128.
        return static_cast<uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f));
    };
    return makePicture(picture.width(), picture.height(), [&](int x, int y) {
        const uint8_t* p = picture.at(x, y);
        const Colour out = reference(Colour{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
        return Rgba{toByte(out.r), toByte(out.g), toByte(out.b), toByte(out.a)};
    });
}

::testing::AssertionResult picturesNear(const RgbaImage& actual, const RgbaImage& expected, int tolerance) {
    // Checked first, so that the loops read both pictures at the same valid positions. Two empty
    // pictures of equal size pass.
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                             << " is not " << expected.width() << "x" << expected.height();
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const Rgba a = pixelOf(actual, x, y);
            const Rgba e = pixelOf(expected, x, y);
            for (int i = 0; i < 4; ++i) {
                // Unlike rgbaNear, this compares the colour even where the expected alpha is 0.
                if (std::abs(int(a[i]) - int(e[i])) > tolerance) {
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is (" << int(a[0]) << ", " << int(a[1])
                           << ", " << int(a[2]) << ", " << int(a[3]) << "), expected (" << int(e[0]) << ", "
                           << int(e[1]) << ", " << int(e[2]) << ", " << int(e[3]) << ") within " << tolerance;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

Rgba pixelOf(const RgbaImage& picture, int x, int y) {
    const uint8_t* p = picture.at(x, y);
    return Rgba{p[0], p[1], p[2], p[3]};
}

}  // namespace kytest
