/*
 * Builds GLSL vertex shader text, splicing the caller's names into the flipping form and returning
 * a fixed text for the plain one.
 */
#include "Render/Effects/EffectVertexShader.h"

namespace KYVideoEngine::Core {

std::string effectVertexShader(const char* flipName, const char* coordsName, const char* varyingName) {
    const std::string flip = flipName;
    const std::string coords = coordsName;
    const std::string varying = varyingName;
    // With flip -1, sign gives -1 and step(-1, 0) gives 1, so v becomes 1 - v and 0.25 reads 0.75.
    // With flip 1, step(1, 0) gives 0 and v stays 0.25.
    return "attribute vec2 position;\n"
           "attribute vec2 " +
           coords +
           ";\n"
           "varying vec2 " +
           varying +
           ";\n"
           "uniform lowp float " +
           flip +
           ";\n"
           "void main() {\n"
           "    gl_Position = vec4(position, 0.0, 1.0);\n"
           "    " +
           varying + " = vec2(" + coords + ".x, " + coords + ".y * sign(" + flip + ") + step(" + flip +
           ", 0.0));\n"
           "}\n";
}

std::string effectPlainVertexShader() {
    return "attribute vec2 position;\n"
           "attribute vec2 inCoords;\n"
           "varying vec2 textureCoords;\n"
           "void main() {\n"
           "    gl_Position = vec4(position, 0.0, 1.0);\n"
           "    textureCoords = inCoords;\n"
           "}\n";
}

}  // namespace KYVideoEngine::Core
