#include "bench/support/RawGLFrame.h"

#include <cstdlib>
#include <exception>

#include "Render/GL/EmptyTexture.h"
#include "Render/GL/HiddenGLContext.h"
#include "Render/GL/OpenGLSuite.h"

using namespace KYVideoEngine::Core;

namespace kybench {
namespace {

GLuint compile(OpenGLSuite* gl, GLenum type, const char* source) {
    const GLuint shader = gl->glCreateShader(type);
    gl->glShaderSource(shader, 1, &source, nullptr);
    gl->glCompileShader(shader);
    return shader;
}

}  // namespace

bool ensureHeadlessContext() {
    static HiddenGLContext* context = [] {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        try {
            return HiddenGLContext::create();
        } catch (const std::exception&) {
            return static_cast<HiddenGLContext*>(nullptr);
        }
    }();
    return context && openGLSuite()->isLoaded();
}

MovingPicture::MovingPicture(int w, int h)
    : width(w),
      height(h),
      pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4),
      readBack(pixels.size()) {
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
}

uint32_t makeRgbaTexture(int width, int height) {
    return createEmptyTexture(openGLSuite(), width, height);
}

void uploadPicture(uint32_t texture, const MovingPicture& picture) {
    OpenGLSuite* gl = openGLSuite();
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        picture.pixels.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

void readBackPicture(MovingPicture& picture) {
    OpenGLSuite* gl = openGLSuite();
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.readBack.data());
    benchmark::DoNotOptimize(picture.readBack.data());
}

RawGLFrame::RawGLFrame(int width, int height, const std::string& vertexSource,
                       const std::string& fragmentSource, const char* inputSampler)
    : mWidth(width), mHeight(height) {
    OpenGLSuite* gl = openGLSuite();
    gl->glGenFramebuffers(1, &mFramebuffer);
    mTarget = makeRgbaTexture(width, height);
    mSource = makeRgbaTexture(width, height);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTarget, 0);
    // The engine's programs carry precision words, which desktop GLSL 1.10
    // does not know.
    const std::string prelude = "#ifndef GL_ES\n#define highp\n#define mediump\n#define lowp\n#endif\n";
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, (prelude + vertexSource).c_str());
    const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, (prelude + fragmentSource).c_str());
    mProgram = gl->glCreateProgram();
    gl->glAttachShader(mProgram, vertex);
    gl->glAttachShader(mProgram, fragment);
    gl->glBindAttribLocation(mProgram, 0, "position");
    gl->glBindAttribLocation(mProgram, 1, "inCoords");
    gl->glLinkProgram(mProgram);
    GLint linked = 0;
    gl->glGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
    mValid = linked == GL_TRUE;
    gl->glDeleteShader(vertex);
    gl->glDeleteShader(fragment);
    const float quad[16] = {-1, 1, 0, 1, -1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1};
    gl->glGenBuffers(1, &mBuffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    mInputSampler = gl->glGetUniformLocation(mProgram, inputSampler);
    gl->glUseProgram(mProgram);
}

RawGLFrame::~RawGLFrame() {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(0);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->glDeleteBuffers(1, &mBuffer);
    gl->glDeleteProgram(mProgram);
    const GLuint textures[] = {mTarget, mSource};
    gl->glDeleteTextures(2, textures);
    gl->glDeleteFramebuffers(1, &mFramebuffer);
}

void RawGLFrame::setUniform1f(const char* name, float v0) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(mProgram);
    gl->glUniform1f(gl->glGetUniformLocation(mProgram, name), v0);
}

void RawGLFrame::setUniform2f(const char* name, float v0, float v1) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(mProgram);
    gl->glUniform2f(gl->glGetUniformLocation(mProgram, name), v0, v1);
}

void RawGLFrame::setUniform3f(const char* name, float v0, float v1, float v2) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(mProgram);
    gl->glUniform3f(gl->glGetUniformLocation(mProgram, name), v0, v1, v2);
}

void RawGLFrame::setUniform4f(const char* name, float v0, float v1, float v2, float v3) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(mProgram);
    gl->glUniform4f(gl->glGetUniformLocation(mProgram, name), v0, v1, v2, v3);
}

void RawGLFrame::addTexture(const char* sampler, uint32_t texture, int unit) {
    mExtras.push_back({openGLSuite()->glGetUniformLocation(mProgram, sampler), texture, unit});
}

void RawGLFrame::frame(MovingPicture& picture) {
    OpenGLSuite* gl = openGLSuite();
    picture.advance();
    uploadPicture(mSource, picture);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    gl->glViewport(0, 0, mWidth, mHeight);
    gl->glDisable(GL_BLEND);
    gl->glUseProgram(mProgram);
    for (const Extra& extra : mExtras) {
        gl->glActiveTexture(GL_TEXTURE0 + extra.unit);
        gl->glBindTexture(GL_TEXTURE_2D, extra.texture);
        gl->glUniform1i(extra.location, extra.unit);
    }
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, mSource);
    gl->glUniform1i(mInputSampler, 0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    gl->glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    gl->glDisableVertexAttribArray(0);
    gl->glDisableVertexAttribArray(1);
    gl->glUseProgram(0);
    readBackPicture(picture);
}

void runRawGLFrame(benchmark::State& state, int width, int height) {
    if (!ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    RawGLFrame pass(width, height,
                    "attribute vec2 position; attribute vec2 inCoords; varying vec2 coords;\n"
                    "void main(){ gl_Position = vec4(position, 0.0, 1.0); coords = inCoords; }",
                    "varying vec2 coords; uniform sampler2D image;\n"
                    "void main(){ gl_FragColor = texture2D(image, coords); }",
                    "image");
    MovingPicture picture(width, height);
    for (auto _ : state) pass.frame(picture);
}

}  // namespace kybench
