/*
 * Keys a picture against up to three colours at once. The setters turn colours into chromas under
 * mMutex, update copies chromas and bands into the members that drawing reads, and draw passes the
 * key pass to the edge passes as a callback. A frame therefore needs update before draw, and a
 * colour set between the two shows from the next update on.
 */
#include "Render/Effects/MultipleColorKeyEffect.h"

#include <algorithm>

#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/EffectWorkingSize.h"
#include "Render/Effects/KeyChroma.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/QuadGeometry.h"

namespace KYVideoEngine::Core {
namespace {

// At least 11.3 from every chroma in the square: never keys.
constexpr Vec2 kNoKey(9.0f, 9.0f);

const std::string& keyFragmentSource() {
    // Built once, at the first call, and kept until the program ends; this lets fragmentSource
    // return a bare pointer into it.
    static const std::string source = keyFragmentStage(
        "uniform vec2 chroma_key[3];\n",
        "    vec2 chroma = chromaOf(c.rgb);\n"
        "    float d = min(distance(chroma_key[0], chroma),\n"
        "                  min(distance(chroma_key[1], chroma), distance(chroma_key[2], chroma)));\n");
    return source;
}

}  // namespace

MultipleColorKeyEffect::MultipleColorKeyEffect(RenderLayer* owner)
    : RenderEffect(owner), mShader(makeQuadShader(effectVertexShader(), keyFragmentSource())) {
    // Going through the setter also fills the two slots left over with kNoKey.
    setKeyColors({Color(0.0f, 1.0f, 0.0f, 1.0f)});
}

MultipleColorKeyEffect::MultipleColorKeyEffect(const MultipleColorKeyEffect& other)
    : RenderEffect(other),
      KeyBandSettings(other),
      mShader(makeQuadShader(effectVertexShader(), keyFragmentSource())) {
    // The drawn copies are not taken over, so the new effect needs an update of its own before it
    // draws.
    std::lock_guard<std::mutex> lock(other.mMutex);
    mKeyColors = other.mKeyColors;
    mKeyChromas = other.mKeyChromas;
}

MultipleColorKeyEffect::~MultipleColorKeyEffect() = default;

std::string MultipleColorKeyEffect::matchName() const {
    return kMatchName;
}

const char* MultipleColorKeyEffect::fragmentSource() {
    return keyFragmentSource().c_str();
}

void MultipleColorKeyEffect::setKeyColors(const std::vector<Color>& colors) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Clearing all slots first keeps old keys from surviving a shorter list: after three colours,
    // setting one leaves slots 1 and 2 at kNoKey.
    mKeyChromas.fill(kNoKey);
    // The bound keeps the end iterator inside the list: five colours give three, an empty list
    // gives none and nothing is keyed.
    mKeyColors.assign(colors.begin(),
                      colors.begin() + static_cast<std::ptrdiff_t>(std::min(colors.size(), kMaxColors)));
    for (size_t i = 0; i < mKeyColors.size(); ++i) mKeyChromas[i] = keyChroma(mKeyColors[i]);
}

std::vector<Color> MultipleColorKeyEffect::keyColors() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mKeyColors;
}

std::array<Vec2, MultipleColorKeyEffect::kMaxColors> MultipleColorKeyEffect::keyChromas() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mKeyChromas;
}

void MultipleColorKeyEffect::update(const TimeUnit& time) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mDrawnChromas = mKeyChromas;
    }
    mDrawn = bands();
    RenderEffect::update(time);
}

void MultipleColorKeyEffect::release() {
    mEdges.release();
    RenderEffect::release();
}

void MultipleColorKeyEffect::keyPass(GLTexture input) {
    if (!mQuadBuffer.bind(*mShader, input)) return;
    float chromas[2 * kMaxColors];
    for (size_t i = 0; i < kMaxColors; ++i) {
        // Packed as x, y pairs, so slot 2 lands in elements 4 and 5; the count passed below is in
        // pairs, 3 and not 6.
        chromas[2 * i] = mDrawnChromas[i].x();
        chromas[2 * i + 1] = mDrawnChromas[i].y();
    }
    mShader->setUniform2fv("chroma_key", chromas, static_cast<int>(kMaxColors));
    setKeyBandUniforms(*mShader, mDrawn.similarity, mDrawn.smoothness, mDrawn.spillReduce);
    mQuadBuffer.drawAndUnbind(*mShader);
}

void MultipleColorKeyEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0) return;
    // The lambda holds the local input by reference, so it is good only until this call returns.
    mEdges.draw(owner(), effectWorkingSize(*this), mDrawn.edgeThin, mDrawn.edgeFeather, mQuadBuffer,
                [&] { keyPass(input); });
}

}  // namespace KYVideoEngine::Core
