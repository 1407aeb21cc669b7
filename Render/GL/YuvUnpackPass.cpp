/*
 * Converts packed luma and chroma samples to RGB with one full-screen quad, the fragment shader
 * picking single bytes out of RGBA texels by gl_FragCoord. The shader, quad buffer and sampler are
 * made by the first draw that passes the checks and serve later layouts too, because every size
 * and coefficient is a uniform. The caller binds the target before draw, which leaves blending off
 * and unit 0 with neither sampler nor texture.
 */
#include "Render/GL/YuvUnpackPass.h"

#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"

namespace KYVideoEngine::Core {
namespace {

// A sample is one byte of a texel: the texel of its column / 4, the
// component of its column mod 4.
constexpr const char* kFragmentSource =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D planes;\n"
    "uniform vec2 texels;\n"
    "uniform vec2 size;\n"
    "uniform vec2 chromaSize;\n"
    "uniform float halfStride;\n"
    "uniform vec3 rRow;\n"
    "uniform vec3 gRow;\n"
    "uniform vec3 bRow;\n"
    "uniform vec3 offsets;\n"
    "float byteAt(float column, float row) {\n"
    "    float texel = floor(column / 4.0);\n"
    "    vec4 four = texture2D(planes, vec2((texel + 0.5) / texels.x, (row + 0.5) / texels.y));\n"
    "    float k = column - 4.0 * texel;\n"
    "    return dot(four, step(abs(vec4(k) - vec4(0.0, 1.0, 2.0, 3.0)), vec4(0.5)));\n"
    "}\n"
    "vec2 chroma(float cx, float cy) {\n"
    "    float row = size.y + clamp(cy, 0.0, chromaSize.y - 1.0);\n"
    "    return vec2(byteAt(cx, row), byteAt(halfStride + cx, row));\n"
    "}\n"
    "void main() {\n"
    "    float x = floor(gl_FragCoord.x);\n"
    "    float y = floor(gl_FragCoord.y);\n"
    "    float cx = floor(x / 2.0);\n"
    "    vec2 c = chroma(cx, floor(y / 2.0));\n"
    "    vec3 yuv = vec3(byteAt(x, y), c) - offsets;\n"
    "    gl_FragColor = vec4(clamp(vec3(dot(rRow, yuv), dot(gRow, yuv), dot(bRow, yuv)), 0.0, 1.0), 1.0);\n"
    "}\n";

}  // namespace

// Defined here, where GLShader is a complete type, as the unique_ptr member needs.
YuvUnpackPass::YuvUnpackPass() = default;

YuvUnpackPass::~YuvUnpackPass() {
    deleteQuadBuffer(mQuad);
    if (mSampler != 0) {
        if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteSamplers(1, &mSampler);
    }
}

void YuvUnpackPass::draw(GLTexture planes, const Yuv420Layout& layout, const YuvTransform& toRgb) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || planes.id() == 0 || !layout.isValid()) return;
    if (!mShader) mShader = makeQuadShader(kQuadCopyVertexSource, kFragmentSource);
    if (mQuad == 0) mQuad = createQuadBuffer(kFullScreenQuad);
    // A sampler object overrides the texture's own filter and wrap settings. The filter has to be
    // nearest: neighbouring texels hold the bytes of other columns, so a linear filter would mix
    // unrelated samples.
    if (mSampler == 0) {
        gl->glGenSamplers(1, &mSampler);
        gl->glSamplerParameteri(mSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->glSamplerParameteri(mSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl->glSamplerParameteri(mSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glSamplerParameteri(mSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const std::array<float, 9>& m = toRgb.matrix;
    GLShader& shader = *mShader;
    gl->glDisable(GL_BLEND);
    shader.use();
    shader.setTexture("planes", GL_TEXTURE_2D, planes.id(), 0);
    gl->glBindSampler(0, mSampler);
    shader.setUniform1f("flip", 1.0f);
    // For a 6 by 4 picture the half stride is 4 and the stride 8, giving 2 texels across and 4 + 2
    // = 6 rows. Pixel (5, 3) then takes Y from column 5 of row 3 (texel 1, component 1), Cb from
    // column 2 of row 5 and Cr from column 4 + 2 = 6 of the same row.
    shader.setUniform2f("texels", static_cast<float>(layout.texelWidth()), static_cast<float>(layout.rows()));
    shader.setUniform2f("size", static_cast<float>(layout.width), static_cast<float>(layout.height));
    shader.setUniform2f("chromaSize", static_cast<float>(layout.chromaWidth()),
                        static_cast<float>(layout.chromaHeight()));
    shader.setUniform1f("halfStride", static_cast<float>(layout.halfStride()));
    shader.setUniform3f("rRow", m[0], m[1], m[2]);
    shader.setUniform3f("gRow", m[3], m[4], m[5]);
    shader.setUniform3f("bRow", m[6], m[7], m[8]);
    // Subtracted before the matrix is applied, so toRgb has to be the map from Y'CbCr, not its
    // inverse.
    shader.setUniform3f("offsets", toRgb.offset[0], toRgb.offset[1], toRgb.offset[2]);
    drawQuad(shader, mQuad, GL_TRIANGLE_FAN);
    shader.unuse();
    // A sampler left bound would go on overriding the filter of the next texture drawn from unit
    // 0.
    gl->glBindSampler(0, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace KYVideoEngine::Core
