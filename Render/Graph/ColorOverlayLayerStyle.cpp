/*
 * Paints a colour over the input texture, with the colour and blend mode taken from a track of
 * records. load fills the track, update picks the record for the frame and makes the GL objects
 * that are missing, and draw renders into the bound target. draw does nothing while the shader or
 * the vertex buffer is missing, so update has to come first.
 */
#include "Render/Graph/ColorOverlayLayerStyle.h"

#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/GL/BlendModes.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/LayerStyleRecords.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderLayerStyleRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

const RenderLayerStyleRegistrar<ColorOverlayLayerStyle> kRegistrar(ColorOverlayLayerStyle::kMatchName);

// With flip 1 the y coordinate passes unchanged; with flip -1, sign gives -1 and step gives 1, so
// y becomes 1 - y and a flipped input is read the other way up.
constexpr const char* kVertexSource =
    "attribute vec2 position;\n"
    "attribute vec2 inCoords;\n"
    "varying vec2 textureCoords;\n"
    "uniform float flip;\n"
    "void main() {\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "    textureCoords = vec2(inCoords.x, inCoords.y * sign(flip) + step(flip, 0.0));\n"
    "}\n";

// The colour over the chain where the chain is not transparent; the chain's
// alpha stays.
std::string fragmentSource(int blendMode) {
    // With color.a 0.5 over an opaque pixel, fa is 1 and the result is half P.rgb, half blended.
    // With P.a 0.5, fa is 0.75, so the colour's share is 2/3, itself half plain colour and half
    // blended. The early return for P.a 0 also avoids dividing by an fa of 0 when color.a is 0
    // too.
    return "varying vec2 textureCoords;\n"
           "uniform sampler2D previousTexture;\n"
           "uniform vec4 color;\n"
           "uniform float alpha;\n" +
           blendModeShaderSource(blendMode) +
           "void main() {\n"
           "    vec4 P = texture2D(previousTexture, textureCoords);\n"
           "    if (P.a == 0.0) {\n"
           "        gl_FragColor = P;\n"
           "        return;\n"
           "    }\n"
           "    float fa = color.a + (1.0 - color.a) * P.a;\n"
           "    vec3 blended = " +
           blendModeFunctionName(blendMode) +
           "(P.rgb, color.rgb);\n"
           "    gl_FragColor = vec4((1.0 - color.a / fa) * P.rgb + (color.a / fa) * ((1.0 - P.a) * color.rgb "
           "+ P.a * "
           "blended), P.a);\n"
           "}\n";
}

// A record of five elements: an integer, then four numbers.
bool readRecord(const rapidjson::Value& record, ColorOverlayLayerStyle::Data& out) {
    // RapidJSON's Size and index access require an array, so the record must be one already.
    // Longer records pass. The checks all come before the read, so a refused record leaves out
    // untouched.
    if (record.Size() < 5 || !record[0].IsInt()) return false;
    for (rapidjson::SizeType i = 1; i <= 4; ++i) {
        if (!isJsonFloat(record[i])) return false;
    }
    readLayerStyleBlendAndColor(record, "ColorOverlayLayerStyle", out.mBlendMode, out.mColor);
    return true;
}

}  // namespace

ColorOverlayLayerStyle::ColorOverlayLayerStyle(RenderAVLayer* layer) : RenderLayerStyle(layer, kOrder) {}

// Beyond the base, only the track is copied. The shader and vertex buffer are not shared, as both
// objects would delete them; update makes the copy its own.
ColorOverlayLayerStyle::ColorOverlayLayerStyle(const ColorOverlayLayerStyle& other)
    : RenderLayerStyle(other), mTrack(other.mTrack) {}

ColorOverlayLayerStyle::~ColorOverlayLayerStyle() {
    deleteGLObjects();
}

// Called by release and by the destructor, so it may run before anything was made, or a second
// time.
void ColorOverlayLayerStyle::deleteGLObjects() {
    mShader.reset();
    deleteQuadBuffer(mVertexBuffer);
}

void ColorOverlayLayerStyle::load(const rapidjson::Value& value, Config* config) {
    mTrack.load(value, config, readRecord,
                "ColorOverlayLayerStyle: a \"data\" record is not [int, 4 numbers], skipped");
}

void ColorOverlayLayerStyle::update(const TimeUnit& time) {
    RenderPass::update(time);
    // draw ignores its own time and uses the record picked here.
    mTrack.pick(time.frame());
    if (mVertexBuffer == 0) mVertexBuffer = createQuadBuffer(kFullScreenQuad);
    if (!mShader) {
        mShader = std::make_unique<GLShader>(kVertexSource, fragmentSource(mTrack.current().mBlendMode));
        mShader->bindAttribute("position", 0);
        mShader->bindAttribute("inCoords", 1);
    }
}

void ColorOverlayLayerStyle::draw(GLTexture input, const TimeUnit& /*time*/) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !mShader || mVertexBuffer == 0) return;
    // The shader has already mixed colour and picture and writes the final alpha, so its output
    // must land unblended.
    gl->glDisable(GL_BLEND);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    mShader->use();
    mShader->setUniform1f("flip", input.isFlipped() ? -1.0f : 1.0f);
    mShader->setTexture("previousTexture", GL_TEXTURE_2D, input.id(), 0);
    mShader->setUniformColor("color", mTrack.current().mColor);
    RenderLayer* layer = owner();
    mShader->setUniform1f("alpha", layer ? layer->opacity() : 1.0f);
    drawQuad(*mShader, mVertexBuffer, GL_TRIANGLE_FAN);
    mShader->unuse();
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

void ColorOverlayLayerStyle::release() {
    RenderPass::release();
    deleteGLObjects();
}

}  // namespace KYVideoEngine::Core
