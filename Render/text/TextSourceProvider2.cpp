/*
 * Turns each laid-out character into four finished vertices and six indices, which go to the GPU
 * as one indexed draw. buildVertices fills the CPU arrays and passes the corner extremes to the
 * base class; drawGlyphs later uploads the arrays, renews an outdated program, sets the uniforms
 * and draws. The animated mask and the stroke state decide the vertex layout, so the records, the
 * attribute pointers and the program must list the same optional values in the same order.
 * Attribute arrays are context-wide state here, so drawGlyphs disables what uploadVertices
 * enabled.
 */
#include "Render/text/TextSourceProvider2.h"

#include <algorithm>

#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/text/animation/BaseAnimation.h"

namespace KYVideoEngine::Core {
namespace {

// Reversed seeds for the running minimum and maximum, so the first corner replaces both: a corner
// at x = 12 makes low and high 12.
constexpr double kNoLow = 2147483647.0;
constexpr double kNoHigh = -2147483647.0;

// The corners of a quad in drawing order, as (u, v) across its rectangle.
constexpr float kCorners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
constexpr uint32_t kQuadIndices[6] = {0, 1, 2, 2, 0, 3};

}  // namespace

TextSourceProvider2::TextSourceProvider2(const std::string& jsonPath, RenderManager* renderManager,
                                         bool animate)
    : TextSourceProvider(jsonPath, renderManager, animate) {}

TextSourceProvider2::TextSourceProvider2(const rapidjson::Value& json, RenderManager* renderManager,
                                         bool animate)
    : TextSourceProvider(json, renderManager, animate) {}

TextSourceProvider2::TextSourceProvider2(TextBuilder* builder, RenderManager* renderManager, bool animate)
    : TextSourceProvider(builder, renderManager, animate) {}

TextSourceProvider2::~TextSourceProvider2() {
    if (mIndexBuffer == 0) return;
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteBuffers(1, &mIndexBuffer);
}

void TextSourceProvider2::buildVertices(const std::vector<AnimationData>& animation) {
    // Position and atlas coordinates take 4 floats; animated opacity, fill and stroke raise that
    // to at most 4 + 1 + 4 + 4 = 13. uploadVertices takes its stride from this value.
    mFloatsPerRecord = 4 + optionalFloats();
    mCharacterCount = static_cast<int32_t>(mLayoutData.size());
    mVertexData.clear();
    mIndices.clear();
    mVertexData.reserve(mLayoutData.size() * 4 * static_cast<size_t>(mFloatsPerRecord));
    mIndices.reserve(mLayoutData.size() * 6);
    const float m = atlasMargin();
    const float zx = mAtlas ? static_cast<float>(mAtlas->width()) : 1.0f;
    const float zy = mAtlas ? static_cast<float>(mAtlas->height()) : 1.0f;
    double x0 = kNoLow, y0 = kNoLow, x1 = kNoHigh, y1 = kNoHigh;
    const AnimationData still;
    for (size_t i = 0; i < mLayoutData.size(); ++i) {
        const TextBuilder::LayoutData& entry = mLayoutData[i];
        // A character without gathered values is drawn with the defaults of AnimationData.
        const AnimationData& a = i < animation.size() ? animation[i] : still;
        const Rect& r = entry.atlasRect;
        const float s0 = r.x() / zx, t0 = r.y() / zy, ds = r.width() / zx, dt = r.height() / zy;
        const GlyphQuad quad = glyphQuad(entry, a, m, false);
        const Rect& q = quad.rect;
        for (const auto& corner : kCorners) {
            const Vec2 p =
                quad.transform.map(Vec2(q.x() + q.width() * corner[0], q.y() + q.height() * corner[1]));
            x0 = std::min(x0, static_cast<double>(p.x()));
            y0 = std::min(y0, static_cast<double>(p.y()));
            x1 = std::max(x1, static_cast<double>(p.x()));
            y1 = std::max(y1, static_cast<double>(p.y()));
            mVertexData.insert(mVertexData.end(), {p.x(), p.y(), s0 + ds * corner[0], t0 + dt * corner[1]});
            // Without instancing there is no per-character attribute, so the same values go to all
            // four corners and interpolate to a constant across the quad.
            appendOptionalFloats(a);
        }
        // Indices count vertices, not characters: character 2 owns vertices 8 to 11 and gets 8, 9,
        // 10, 10, 8, 11.
        const auto base = static_cast<uint32_t>(4 * i);
        for (uint32_t index : kQuadIndices) mIndices.push_back(base + index);
    }
    finishBounds(x0, y0, x1, y1);
}

void TextSourceProvider2::uploadVertices() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    if (mVertexBuffer == 0) gl->glGenBuffers(1, &mVertexBuffer);
    if (mIndexBuffer == 0) gl->glGenBuffers(1, &mIndexBuffer);
    // Both buffers stay bound on return: the draw call reads its indices from the bound element
    // buffer.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndices.size() * sizeof(uint32_t)),
                     mIndices.data(), GL_DYNAMIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertexData.size() * sizeof(float)),
                     mVertexData.data(), GL_DYNAMIC_DRAW);
    const GLsizei stride = mFloatsPerRecord * 4;
    GLuint location = 0;
    size_t offset = 0;
    const auto point = [&](GLint size) {
        gl->glEnableVertexAttribArray(location);
        gl->glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
        ++location;
        offset += static_cast<size_t>(size);
    };
    point(2);
    point(2);
    // Locations are handed out without gaps, in the order bindOptionalAttributes uses: with fill
    // but no opacity animated, fill takes location 2.
    if (mAnimatedMask & BaseAnimation::Opacity) point(1);
    if (mAnimatedMask & BaseAnimation::TextFill) point(4);
    if (strokeAnimated()) point(4);
    mEnabledAttributes = static_cast<int>(location);
}

void TextSourceProvider2::createShaders() {
    const std::string vertex = "attribute vec2 position;\nattribute vec2 input_uv;\n" +
                               attributeDeclarations() +
                               "void main() {\n"
                               "    uv = input_uv;\n"
                               "    vec2 vertex = vec2(position.x - offset.x - sourceSize.x * 0.5,\n"
                               "                       sourceSize.y * 0.5 - (position.y - offset.y));\n"
                               "    gl_Position = projection * vec4(vertex, 0.0, 1.0);\n" +
                               varyingAssignments() + "}\n";
    mShader = std::make_unique<GLShader>(vertex, fragmentSource());
    mShader->bindAttribute("position", 0);
    mShader->bindAttribute("input_uv", 1);
    bindOptionalAttributes(2);
    mShaderKey = shaderKey();
}

void TextSourceProvider2::drawGlyphs(int width, int height, int x, int y) {
    OpenGLSuite* gl = readyOpenGLSuite();
    uploadVertices();
    if (shaderOutdated()) createShaders();
    mShader->use();
    setUniforms(width, height, x, y);
    // With an element buffer bound, the null pointer is a byte offset of 0 into it, not a client
    // array.
    gl->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mIndices.size()), GL_UNSIGNED_INT, nullptr);
    mShader->unuse();
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // No vertex-array object holds this state, so arrays left enabled would leak into later draws
    // of the context.
    for (int i = 0; i < mEnabledAttributes; ++i) gl->glDisableVertexAttribArray(static_cast<GLuint>(i));
}

}  // namespace KYVideoEngine::Core
