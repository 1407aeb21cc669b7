#include "Render/GL/YuvPackPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"

namespace KYVideoEngine::Core {
namespace {

// One texel holds four samples of one plane: four luma samples of a row in
// the upper rows, four Cb or Cr samples of a row (by the half it lies in)
// below. Luma converts one pixel; chroma averages two pixels across and
// filters eight rows, clamped at the picture's edges as swscale clamps them.
// What both shaders read: the picture's pixel at a column and a row from
// its top, laid over the background.
constexpr const char* kPixelSource =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D picture;\n"
    "uniform vec2 size;\n"
    "uniform float topDown;\n"
    "uniform vec4 background;\n"
    "uniform float opaqueBackground;\n"
    "vec3 over(vec4 c) {\n"
    "    if (opaqueBackground > 0.5) return mix(background.rgb, c.rgb, c.a);\n"
    "    float a = c.a + background.a * (1.0 - c.a);\n"
    "    if (a <= 0.0) return vec3(0.0);\n"
    "    return (1.0 - c.a / a) * background.rgb + c.a / a * c.rgb;\n"
    "}\n"
    "vec3 pixel(float x, float row) {\n"
    "    float y = topDown > 0.5 ? row : size.y - 1.0 - row;\n"
    "    return over(texture2D(picture, vec2((x + 0.5) / size.x, (y + 0.5) / size.y)));\n"
    "}\n";

// The luma rows: four samples of one row a texel.
constexpr const char* kLumaSource =
    "uniform vec3 yRow;\n"
    "uniform float yOffset;\n"
    "float luma(float x, float row) {\n"
    "    return x < size.x ? dot(yRow, pixel(x, row)) + yOffset : 0.0;\n"
    "}\n"
    "void main() {\n"
    "    float column = floor(gl_FragCoord.x) * 4.0;\n"
    "    float row = floor(gl_FragCoord.y);\n"
    "    gl_FragColor = vec4(luma(column, row), luma(column + 1.0, row), luma(column + 2.0, row),\n"
    "                        luma(column + 3.0, row));\n"
    "}\n";

// The chroma rows: four Cb or Cr samples a texel (by the half it lies in),
// each the average of two pixels across, filtered down the rows by the
// row's entry of the filter table.
constexpr const char* kChromaSource =
    "uniform sampler2D filters;\n"
    "uniform vec3 cbRow;\n"
    "uniform vec3 crRow;\n"
    "uniform vec2 chromaOffsets;\n"
    "uniform float halfStride;\n"
    "uniform vec2 chromaSize;\n"
    "vec3 pair(float left, float row) {\n"
    "    float clamped = clamp(row, 0.0, size.y - 1.0);\n"
    "    return pixel(left, clamped) + pixel(min(left + 1.0, size.x - 1.0), clamped);\n"
    "}\n"
    "float chroma(float cx, vec4 f0, vec4 f1, vec4 f2, vec3 coefficients, float offset) {\n"
    "    if (cx >= chromaSize.x) return 0.5;\n"
    "    float left = 2.0 * cx;\n"
    "    float r = f0.x;\n"
    "    vec3 sum = f0.y * pair(left, r) + f0.z * pair(left, r + 1.0) + f0.w * pair(left, r + 2.0)\n"
    "        + f1.x * pair(left, r + 3.0) + f1.y * pair(left, r + 4.0) + f1.z * pair(left, r + 5.0)\n"
    "        + f1.w * pair(left, r + 6.0) + f2.x * pair(left, r + 7.0);\n"
    "    if (f2.y != 0.0 || f2.z != 0.0) sum += f2.y * pair(left, r + 8.0) + f2.z * pair(left, r + 9.0);\n"
    "    return dot(coefficients, 0.5 * sum) + offset;\n"
    "}\n"
    "void main() {\n"
    "    float column = floor(gl_FragCoord.x) * 4.0;\n"
    "    float u = (floor(gl_FragCoord.y) - size.y + 0.5) / chromaSize.y;\n"
    "    vec4 f0 = texture2D(filters, vec2(u, 1.0 / 6.0));\n"
    "    vec4 f1 = texture2D(filters, vec2(u, 0.5));\n"
    "    vec4 f2 = texture2D(filters, vec2(u, 5.0 / 6.0));\n"
    "    bool cr = column >= halfStride;\n"
    "    float cx = cr ? column - halfStride : column;\n"
    "    vec3 k = cr ? crRow : cbRow;\n"
    "    float o = cr ? chromaOffsets.y : chromaOffsets.x;\n"
    "    gl_FragColor = vec4(chroma(cx, f0, f1, f2, k, o), chroma(cx + 1.0, f0, f1, f2, k, o),\n"
    "                        chroma(cx + 2.0, f0, f1, f2, k, o), chroma(cx + 3.0, f0, f1, f2, k, o));\n"
    "}\n";

// swscale's bicubic kernel (B = 0, C = 0.6) at a distance in source rows.
double bicubic(double d) {
    if (d < 1.0) return 1.4 * d * d * d - 2.4 * d * d + 1.0;
    if (d < 2.0) return -0.6 * d * d * d + 3.0 * d * d - 4.8 * d + 2.4;
    return 0.0;
}

}  // namespace

std::vector<float> YuvPackPass::chromaRowFilters(int height) {
    // swscale's bicubic scaling of height rows to the chroma rows, in its
    // own fixed point for the positions: 2^16 a source row for the step,
    // 2^17 for the sample positions, the first chroma row centred between
    // source rows 0 and 1.
    const int64_t chromaRows = (height + 1) / 2;
    std::vector<float> table(static_cast<size_t>(chromaRows) * kFilterFloats, 0.0f);
    if (height < 2) {
        table[1] = 1.0f;
        return table;
    }
    const int64_t step = ((int64_t{height} << 16) + (chromaRows >> 1)) / chromaRows;
    const int64_t taps = std::min<int64_t>(
        std::min<int64_t>(1 + (4 * height + chromaRows - 1) / chromaRows, std::max<int64_t>(height - 2, 1)),
        kMaxTaps);
    int64_t centre = ((128 * step) >> 7) - ((128 * 0x10000LL) >> 7);
    for (int64_t row = 0; row < chromaRows; ++row) {
        const int64_t first = (centre - (taps - 2) * (int64_t{1} << 16)) / (int64_t{1} << 17);
        float* entry = &table[static_cast<size_t>(row) * kFilterFloats];
        entry[0] = static_cast<float>(first);
        double weights[kMaxTaps] = {};
        double sum = 0.0;
        for (int64_t tap = 0; tap < taps; ++tap) {
            const double distance =
                std::fabs(static_cast<double>((first + tap) * (int64_t{1} << 17) - centre)) /
                static_cast<double>(int64_t{1} << 17) * static_cast<double>(chromaRows) /
                static_cast<double>(height);
            weights[tap] = bicubic(distance);
            sum += weights[tap];
        }
        for (int64_t tap = 0; tap < taps; ++tap) entry[1 + tap] = static_cast<float>(weights[tap] / sum);
        centre += 2 * step;
    }
    return table;
}

YuvPackPass::YuvPackPass() = default;

YuvPackPass::~YuvPackPass() {
    deleteQuadBuffer(mQuad);
    OpenGLSuite* gl = mSampler != 0 || mFilterTable != 0 ? readyOpenGLSuite() : nullptr;
    if (!gl) return;
    if (mSampler != 0) gl->glDeleteSamplers(1, &mSampler);
    if (mFilterTable != 0) gl->glDeleteTextures(1, &mFilterTable);
}

void YuvPackPass::makeFilterTable(int height) {
    if (mFilterTable != 0 && mFilterHeight == height) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    // Per chroma row three RGBA texels: the first source row, then up to
    // ten weights.
    const std::vector<float> table = chromaRowFilters(height);
    const int rows = (height + 1) / 2;
    std::vector<float> texels(static_cast<size_t>(rows) * 12, 0.0f);
    for (int row = 0; row < rows; ++row) {
        for (int part = 0; part < 3; ++part) {
            for (int c = 0; c < 4; ++c) {
                const size_t from =
                    static_cast<size_t>(row) * kFilterFloats + static_cast<size_t>(part * 4 + c);
                texels[(static_cast<size_t>(part) * rows + row) * 4 + c] =
                    from < table.size() ? table[from] : 0.0f;
            }
        }
    }
    if (mFilterTable == 0) gl->glGenTextures(1, &mFilterTable);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, mFilterTable);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, rows, 3, 0, GL_RGBA, GL_FLOAT, texels.data());
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    mFilterHeight = height;
}

void YuvPackPass::setPicture(GLShader& shader, GLTexture picture, const Yuv420Layout& layout,
                             const Color& background) {
    OpenGLSuite* gl = readyOpenGLSuite();
    shader.setTexture("picture", GL_TEXTURE_2D, picture.id(), 0);
    gl->glBindSampler(0, mSampler);
    shader.setUniform1f("flip", 1.0f);
    shader.setUniform2f("size", static_cast<float>(layout.width), static_cast<float>(layout.height));
    shader.setUniform1f("topDown", picture.isFlipped() ? 1.0f : 0.0f);
    shader.setUniformColor("background", background);
    // Over an opaque background the general "over" is a plain mix.
    shader.setUniform1f("opaqueBackground", background.a() >= 1.0f ? 1.0f : 0.0f);
}

void YuvPackPass::draw(GLTexture picture, const Yuv420Layout& layout, const Color& background,
                       const YuvTransform& toYuv) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || picture.id() == 0 || !layout.isValid()) return;
    if (!mLuma) mLuma = makeQuadShader(kQuadCopyVertexSource, std::string(kPixelSource) + kLumaSource);
    if (!mChroma) mChroma = makeQuadShader(kQuadCopyVertexSource, std::string(kPixelSource) + kChromaSource);
    if (mQuad == 0) mQuad = createQuadBuffer(kFullScreenQuad);
    if (mSampler == 0) {
        // Texel centres are read: the texture's own filter would only cost.
        gl->glGenSamplers(1, &mSampler);
        gl->glSamplerParameteri(mSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->glSamplerParameteri(mSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl->glSamplerParameteri(mSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glSamplerParameteri(mSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    makeFilterTable(layout.height);
    const std::array<float, 9>& m = toYuv.matrix;
    gl->glDisable(GL_BLEND);
    // Each shader covers its rows alone: GL shades what the scissor keeps.
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(0, 0, layout.texelWidth(), layout.height);
    GLShader& luma = *mLuma;
    luma.use();
    setPicture(luma, picture, layout, background);
    luma.setUniform3f("yRow", m[0], m[1], m[2]);
    luma.setUniform1f("yOffset", toYuv.offset[0]);
    drawQuad(luma, mQuad, GL_TRIANGLE_FAN);
    luma.unuse();

    gl->glScissor(0, layout.height, layout.texelWidth(), layout.chromaHeight());
    GLShader& chroma = *mChroma;
    chroma.use();
    setPicture(chroma, picture, layout, background);
    chroma.setTexture("filters", GL_TEXTURE_2D, mFilterTable, 1);
    gl->glBindSampler(1, mSampler);
    chroma.setUniform3f("cbRow", m[3], m[4], m[5]);
    chroma.setUniform3f("crRow", m[6], m[7], m[8]);
    chroma.setUniform2f("chromaOffsets", toYuv.offset[1], toYuv.offset[2]);
    chroma.setUniform1f("halfStride", static_cast<float>(layout.halfStride()));
    chroma.setUniform2f("chromaSize", static_cast<float>(layout.chromaWidth()),
                        static_cast<float>(layout.chromaHeight()));
    drawQuad(chroma, mQuad, GL_TRIANGLE_FAN);
    chroma.unuse();
    gl->glDisable(GL_SCISSOR_TEST);
    for (GLuint unit : {1u, 0u}) {
        gl->glBindSampler(unit, 0);
        gl->glActiveTexture(GL_TEXTURE0 + unit);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
}

}  // namespace KYVideoEngine::Core
