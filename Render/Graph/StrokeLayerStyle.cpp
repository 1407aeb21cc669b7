/*
 * Draws a stroke along a layer's alpha edge in one full-screen pass. Records loaded into the track
 * are picked by frame in update, which also scales the width and prepares the vertex buffer and
 * the program. The draw step then feeds that record and three textures to the shader, and returns
 * early if update has not prepared the GL objects. Releasing drops those objects but keeps the
 * track, so a later update can build them again.
 */
#include "Render/Graph/StrokeLayerStyle.h"

#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/GL/BlendModes.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/LayerStyleRecords.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayerStyleRegistrar.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {
namespace {

const RenderLayerStyleRegistrar<StrokeLayerStyle> kRegistrar(StrokeLayerStyle::kMatchName);

// Positions pass through as clip coordinates with no matrix, so the quad itself has to cover the
// target. The attribute names must match those bound in update.
constexpr const char* kVertexSource =
    "attribute vec2 position;\n"
    "attribute vec2 inCoords;\n"
    "varying vec2 textureCoords;\n"
    "void main() {\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "    textureCoords = inCoords;\n"
    "}\n";

// The layer's alpha sampled on a circle of the stroke's radius around each
// pixel tells whether an edge lies within reach. Outside, the picture so far
// is laid over the stroke colour (the chain starts as the layer's own
// composite, and styles before this one keep what they drew); inside and
// centred, the band is the stroke colour.
std::string fragmentSource(int blendMode) {
    // The 32 samples lie 11.25 degrees apart. A centred stroke halves the radius, so a width of 10
    // reaches 5 pixels to each side. The literals 1, 2 and 3 repeat kOutside, kInside and kCentre
    // and must change with them; any other position leaves S empty and outputs the chain
    // unchanged. Outside, C.a = 0.5 under an opaque colour gives fa = 1 and an equal mix of both.
    // With flip = -1 the lookup below reads 1 - y, so 0.25 becomes 0.75; with flip = 1 it reads y.
    return "varying vec2 textureCoords;\n"
           "uniform sampler2D layerResultTexture;\n"
           "uniform sampler2D layerPreviousTexture;\n"
           "uniform sampler2D previousTexture;\n"
           "uniform vec4 color;\n"
           "uniform float hasPrevious;\n"
           "uniform float WIDTH;\n"
           "uniform vec2 iResolution;\n"
           "uniform int strokePosition;\n"
           "uniform float flip;\n" +
           blendModeShaderSource(blendMode) +
           "void main() {\n"
           "    vec2 p = textureCoords;\n"
           "    vec4 L = texture2D(layerResultTexture, p);\n"
           "    vec4 C = texture2D(previousTexture, p);\n"
           "    float w = strokePosition == 3 ? WIDTH * 0.5 : WIDTH;\n"
           "    float minA = L.a;\n"
           "    float maxA = L.a;\n"
           "    for (int i = 0; i < 32; i++) {\n"
           "        float angle = float(i) * 6.2831852 / 32.0;\n"
           "        vec2 q = clamp((p * iResolution + vec2(w * cos(angle), w * sin(angle))) / iResolution, "
           "0.0, 1.0);\n"
           "        float a = texture2D(layerResultTexture, q).a;\n"
           "        minA = min(minA, a);\n"
           "        maxA = max(maxA, a);\n"
           "    }\n"
           "    vec4 S = vec4(0.0);\n"
           "    if (strokePosition == 3) {\n"
           "        if (maxA > 0.0 && minA < 0.99) S = color;\n"
           "    } else if (strokePosition == 1) {\n"
           "        float fa = C.a + (1.0 - C.a) * color.a;\n"
           "        if (maxA > 0.0 && fa > 0.0)\n"
           "            S = vec4((1.0 - C.a / fa) * color.rgb + (C.a / fa) * C.rgb, fa);\n"
           "    } else if (strokePosition == 2) {\n"
           "        if (L.a > 0.0 && minA < 0.99) S = vec4(color.rgb, L.a * color.a);\n"
           "    }\n"
           "    if (S.a == 0.0) {\n"
           "        gl_FragColor = C;\n"
           "        return;\n"
           "    }\n"
           "    if (hasPrevious > 0.0) {\n"
           "        vec4 B = texture2D(layerPreviousTexture, vec2(p.x, p.y * sign(flip) + step(flip, "
           "0.0)));\n"
           "        gl_FragColor = vec4((1.0 - B.a) * S.rgb + B.a * " +
           blendModeFunctionName(blendMode) +
           "(B.rgb, S.rgb), S.a);\n"
           "    } else {\n"
           "        gl_FragColor = S;\n"
           "    }\n"
           "}\n";
}

// A record of seven elements: integers at 0 and 6, numbers between.
bool readRecord(const rapidjson::Value& record, StrokeLayerStyle::Data& out) {
    // The record must already be an array, since Size and indexing accept nothing else. Both
    // checks come before the first write, so a rejected record leaves out untouched. Elements
    // after the seventh are ignored.
    if (record.Size() < 7 || !record[0].IsInt() || !record[6].IsInt()) return false;
    for (rapidjson::SizeType i = 1; i <= 5; ++i) {
        if (!isJsonFloat(record[i])) return false;
    }
    readLayerStyleBlendAndColor(record, "StrokeLayerStyle", out.mBlendMode, out.mColor);
    out.mWidth = record[5].GetFloat();
    out.mPosition = record[6].GetInt();
    return true;
}

}  // namespace

StrokeLayerStyle::StrokeLayerStyle(RenderAVLayer* layer) : RenderLayerStyle(layer, kOrder) {}

// Only the track is copied. Sharing the buffer id or the program would let two styles delete the
// same GL object.
StrokeLayerStyle::StrokeLayerStyle(const StrokeLayerStyle& other)
    : RenderLayerStyle(other), mTrack(other.mTrack) {}

// Defined here because the header only forward-declares GLShader, and the unique_ptr needs the
// complete type to delete it.
StrokeLayerStyle::~StrokeLayerStyle() {
    deleteGLObjects();
}

void StrokeLayerStyle::deleteGLObjects() {
    mShader.reset();
    // Forgets the mode along with the program it described.
    mShaderBlendMode = -1;
    deleteQuadBuffer(mVertexBuffer);
}

void StrokeLayerStyle::load(const rapidjson::Value& value, Config* config) {
    mTrack.load(value, config, readRecord,
                "StrokeLayerStyle: a \"data\" record is not [int, 5 numbers, int], skipped");
}

void StrokeLayerStyle::update(const TimeUnit& time) {
    RenderPass::update(time);
    // The scaled width is written back into the current record, so it must happen once per pick.
    // At a scale of one half, a width of 10 becomes 5; scaling the same record again would make it
    // 2.5.
    if (mTrack.pick(time.frame())) {
        RenderLayer* layer = owner();
        RenderManager* root = layer ? layer->rootManager() : nullptr;
        float& width = mTrack.current().mWidth;
        if (root) width = root->renderSettings()->scaleFloat(width);
    }
    const Data& current = mTrack.current();
    if (mVertexBuffer == 0) mVertexBuffer = createQuadBuffer(kFullScreenQuad);
    // The blend function is compiled into the program.
    if (!mShader || mShaderBlendMode != current.mBlendMode) {
        mShader = std::make_unique<GLShader>(kVertexSource, fragmentSource(current.mBlendMode));
        mShader->bindAttribute("position", 0);
        mShader->bindAttribute("inCoords", 1);
        // Remembers which mode the program was built for, so frames with the same mode reuse it.
        // Colour, width and position are uniforms and never force a rebuild.
        mShaderBlendMode = current.mBlendMode;
    }
}

void StrokeLayerStyle::draw(GLTexture input, const TimeUnit& /*time*/) {
    const GLTexture layerResult = layerResultTexture();
    OpenGLSuite* gl = readyOpenGLSuite();
    // Returning here leaves the bound target as it was; the input is not copied through.
    if (!gl || layerResult.id() == 0 || !mShader || mVertexBuffer == 0) return;
    RenderLayer* layer = owner();
    RenderComp* comp = layer ? layer->parentComp() : nullptr;
    const GLTexture previous = previousTexture();
    // The shader does all the mixing itself and its output must replace the target's pixels. With
    // blending on, the result could be mixed a second time with what the target holds.
    gl->glDisable(GL_BLEND);
    mShader->use();
    mShader->setTexture("layerResultTexture", GL_TEXTURE_2D, layerResult.id(), 0);
    // The texture id doubles as the flag: id 0 means there is no picture below, and the shader
    // then skips the blend function.
    mShader->setUniform1f("hasPrevious", static_cast<float>(previous.id()));
    mShader->setUniform1f("flip", previous.isFlipped() ? -1.0f : 1.0f);
    mShader->setTexture("layerPreviousTexture", GL_TEXTURE_2D, previous.id(), 1);
    mShader->setTexture("previousTexture", GL_TEXTURE_2D, input.id(), 2);
    if (comp) {
        // The resolution converts the pixel radius to texture coordinates: on a width of 1000, a
        // radius of 5 moves the sample by 0.005.
        mShader->setUniform2f("iResolution", static_cast<float>(comp->width(true)),
                              static_cast<float>(comp->height(true)));
    }
    const Data& current = mTrack.current();
    mShader->setUniformColor("color", current.mColor);
    mShader->setUniform1f("WIDTH", current.mWidth);
    mShader->setUniform1i("strokePosition", current.mPosition);
    drawQuad(*mShader, mVertexBuffer, GL_TRIANGLE_FAN);
    mShader->unuse();
    // Counting down unbinds all three textures and ends with unit 0 active, whereas counting up
    // would leave unit 2 active for the code that follows.
    for (int unit = 2; unit >= 0; --unit) {
        gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void StrokeLayerStyle::release() {
    deleteGLObjects();
    RenderPass::release();
}

}  // namespace KYVideoEngine::Core
