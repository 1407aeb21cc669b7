/*
 * Gives the same conversion from colour to chroma twice, once for the CPU and once as GLSL, and
 * builds the shader text and band uniforms on top of it. keyChroma and the shader's chromaOf must
 * agree, because the distance between a converted key and a converted texel means something only
 * when both lie in one plane. setKeyBandUniforms fills the thresholds that the text from
 * keyFragmentStage compares that distance with.
 */
#include "Render/Effects/KeyChroma.h"

#include <algorithm>

#include "Render/Core/Color.h"
#include "Render/GL/GLShader.h"

namespace KYVideoEngine::Core {
namespace {

// Rows Cb and Cr of the matrix: the factors of r, g, b and the offset.
constexpr float kCb[4] = {-0.100644f, -0.338572f, 0.439216f, 0.501961f};
// kMatrixSource repeats these factors as text, so a change to one set has to be made in the other
// too.
constexpr float kCr[4] = {0.439216f, -0.398942f, -0.040274f, 0.501961f};

constexpr float kLeastBand = 1e-5f;

// Columns of the mat4 are the rows Y, Cb, Cr and (0, 0, 0, 1).
constexpr const char* kMatrixSource =
    "const mat4 yuvMatrix = mat4(0.182586, 0.614231, 0.062007, 0.062745,\n"
    "                            -0.100644, -0.338572, 0.439216, 0.501961,\n"
    "                            0.439216, -0.398942, -0.040274, 0.501961,\n"
    "                            0.0, 0.0, 0.0, 1.0);\n"
    "vec2 chromaOf(vec3 rgb) {\n"
    "    return (vec4(rgb, 1.0) * yuvMatrix).yz;\n"
    "}\n";

}  // namespace

Vec2 keyChroma(const Color& color) {
    const auto row = [&color](const float(&m)[4]) {
        return m[0] * color.r() + m[1] * color.g() + m[2] * color.b() + m[3];
    };
    return Vec2(row(kCb), row(kCr));
}

std::string keyFragmentStage(const std::string& declarations, const std::string& distanceCode) {
    // The matrix text comes before the declarations so that they can call chromaOf. With
    // similarity 0.4, smoothness 0.08 and d 0.44, base is 0.04 and alpha is scaled by 0.5^1.5,
    // about 0.354.
    return std::string(
               "varying vec2 textureCoords;\n"
               "uniform sampler2D texture;\n"
               "uniform float similarity;\n"
               "uniform float smoothness;\n"
               "uniform float spill;\n") +
           kMatrixSource + declarations +
           "void main() {\n"
           "    vec4 c = texture2D(texture, textureCoords);\n" +
           distanceCode +
           "    float base = d - similarity;\n"
           "    float mask = pow(clamp(base / smoothness, 0.0, 1.0), 1.5);\n"
           "    float spillAmount = pow(clamp(base / spill, 0.0, 1.0), 1.5);\n"
           "    float luma = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));\n"
           "    vec3 rgb = clamp(luma, 0.0, 1.0) * (1.0 - spillAmount) + c.rgb * spillAmount;\n"
           "    gl_FragColor = vec4(rgb, c.a * mask);\n"
           "}\n";
}

void setKeyBandUniforms(GLShader& shader, float similarity, float smoothness, float spill) {
    shader.setUniform1f("similarity", similarity / 1000.0f);
    shader.setUniform1f("smoothness", std::max(smoothness / 1000.0f, kLeastBand));
    shader.setUniform1f("spill", std::max(spill / 1000.0f, kLeastBand));
}

}  // namespace KYVideoEngine::Core
