/*
 * Keys out a colour by its distance in chroma, then hands the result to an edge stage that applies
 * the thin and feather widths. The settings can be changed through locked setters, and update()
 * merges in the definition's parameters for the frame and takes a copy of everything to be drawn.
 * draw() and keyPass() work from that copy, so a setter called after update() shows from the next
 * update on. The key colour and its chroma are kept as a pair and change together.
 */
#include "Render/Effects/ChromaKeyEffect.h"

#include <algorithm>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/EffectWorkingSize.h"
#include "Render/Effects/KeyChroma.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<ChromaKeyEffect> kRegistrar(ChromaKeyEffect::kMatchName);

// The distance box-filtered over the pixel (weight 1) and four neighbours
// half a pixel and a pixel away (weight 2 each).
const std::string& keyFragmentSource() {
    // The text is built once, on the first call, and shared by all instances. The filter averages
    // distances rather than colours, with weights 1 + 4 * 2 = 9: a distance of 0.9 at the pixel
    // and 0 at its neighbours gives 0.1.
    static const std::string source = keyFragmentStage(
        "uniform vec2 chroma_key;\n"
        "uniform vec2 pixel_size;\n"
        "float chromaDistance(vec3 rgb) {\n"
        "    return distance(chroma_key, chromaOf(rgb));\n"
        "}\n"
        "float chromaDistanceAt(vec2 uv) {\n"
        "    return chromaDistance(texture2D(texture, uv).rgb);\n"
        "}\n",
        "    vec2 uv = textureCoords;\n"
        "    vec2 h = pixel_size * 0.5;\n"
        "    vec2 q0 = vec2(pixel_size.x, h.y);\n"
        "    vec2 q1 = vec2(h.x, -pixel_size.y);\n"
        "    float d = (2.0 * (chromaDistanceAt(uv - q0) + chromaDistanceAt(uv + q0) + chromaDistanceAt(uv - "
        "q1) +\n"
        "                      chromaDistanceAt(uv + q1)) +\n"
        "               chromaDistance(c.rgb)) / 9.0;\n");
    return source;
}

}  // namespace

ChromaKeyEffect::ChromaKeyEffect(RenderLayer* owner)
    : GeneralEffectBase(owner), mShader(makeQuadShader(effectVertexShader(), keyFragmentSource())) {
    // Starts with a green key, set through the setter so that the chroma is derived with it.
    setKeyColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
}

ChromaKeyEffect::ChromaKeyEffect(RenderManager* manager, bool offscreen)
    : GeneralEffectBase(manager, offscreen),
      mShader(makeQuadShader(effectVertexShader(), keyFragmentSource())) {
    setKeyColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
}

ChromaKeyEffect::ChromaKeyEffect(const ChromaKeyEffect& other)
    : GeneralEffectBase(other),
      KeyBandSettings(other),
      mShader(makeQuadShader(effectVertexShader(), keyFragmentSource())) {
    {
        // The other effect's lock is held so that its colour and chroma are copied as a matching
        // pair.
        std::lock_guard<std::mutex> lock(other.mMutex);
        mKeyColor = other.mKeyColor;
        mKeyChroma = other.mKeyChroma;
    }
    // The copy follows its own copies of the definition's parameters.
    bindParameters();
}

ChromaKeyEffect::~ChromaKeyEffect() = default;

const char* ChromaKeyEffect::fragmentSource() {
    // The pointer stays valid because the string is a static that is not changed after it is
    // built.
    return keyFragmentSource().c_str();
}

void ChromaKeyEffect::bindParameters() {
    // Parameters are numbered from 1 and the array from 0: entry 0 is the key colour, and entries
    // 1 to 5 are similarity, smoothness, spill reduction, edge thin and edge feather.
    for (size_t i = 0; i < mParameters.size(); ++i) mParameters[i] = parameter(static_cast<int>(i) + 1);
}

void ChromaKeyEffect::load(const rapidjson::Value& definition, Config* config) {
    // Binding follows the base load so that the pointers refer to the parameters of the new
    // definition.
    GeneralEffectBase::load(definition, config);
    bindParameters();
}

void ChromaKeyEffect::setKeyColor(const Color& color) {
    // Both fields change under one lock, so update() and the copy constructor cannot meet a new
    // colour with an old chroma.
    std::lock_guard<std::mutex> lock(mMutex);
    mKeyColor = color;
    mKeyChroma = Core::keyChroma(color);
}

Color ChromaKeyEffect::keyColor() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mKeyColor;
}

Vec2 ChromaKeyEffect::keyChroma() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mKeyChroma;
}

void ChromaKeyEffect::update(const TimeUnit& time) {
    const int64_t frame = time.frame();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        updateColor(mParameters[0], frame, mKeyColor);
        // Derived again on each update, since updateColor() may have changed the colour without
        // going through setKeyColor().
        mKeyChroma = Core::keyChroma(mKeyColor);
        mDrawnChroma = mKeyChroma;
    }
    changeBands([&](Bands& bands) {
        updateFloat(mParameters[1], frame, bands.similarity, false);
        updateFloat(mParameters[2], frame, bands.smoothness, false);
        updateFloat(mParameters[3], frame, bands.spillReduce, false);
        updateFloat(mParameters[4], frame, bands.edgeThin, false);
        updateFloat(mParameters[5], frame, bands.edgeFeather, false);
        // Copied inside the callback, so the drawn bands are the values just updated.
        mDrawn = bands;
    });
    // The settings keep their full-size widths; each frame scales them once.
    RenderManager* root = rootManager();
    // Without a root manager or its settings, the widths are used at full size.
    const RenderSettings* settings = root ? root->renderSettings() : nullptr;
    mDrawnThin = settings ? settings->scaleFloat(mDrawn.edgeThin) : mDrawn.edgeThin;
    mDrawnFeather = settings ? settings->scaleFloat(mDrawn.edgeFeather) : mDrawn.edgeFeather;
    RenderEffect::update(time);
}

void ChromaKeyEffect::release() {
    // Releases the edge stage's own resources before the base class releases its part.
    mEdges.release();
    RenderEffect::release();
}

void ChromaKeyEffect::keyPass(GLTexture input, const Vec2i& size) {
    if (!mQuadBuffer.bind(*mShader, input)) return;
    mShader->setUniformVec2("chroma_key", mDrawnChroma);
    // A dimension below 1 counts as 1, which avoids a division by zero. At 200 by 100 the pixel
    // size is (0.005, 0.01) in texture coordinates.
    mShader->setUniform2f("pixel_size", 1.0f / static_cast<float>(std::max(size.x(), 1)),
                          1.0f / static_cast<float>(std::max(size.y(), 1)));
    setKeyBandUniforms(*mShader, mDrawn.similarity, mDrawn.smoothness, mDrawn.spillReduce);
    mQuadBuffer.drawAndUnbind(*mShader);
}

void ChromaKeyEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0) return;
    const Vec2i size = effectWorkingSize(*this);
    // The key pass is handed over as a callback for the edge stage to run. It captures the input
    // and size by reference, so it must not be kept beyond this call. Both stages use the same
    // working size.
    mEdges.draw(owner(), size, mDrawnThin, mDrawnFeather, mQuadBuffer, [&] { keyPass(input, size); });
}

}  // namespace KYVideoEngine::Core
