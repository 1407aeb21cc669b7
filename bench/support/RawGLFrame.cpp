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

void runRawGLFrame(benchmark::State& state, int width, int height) {
    if (!ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    OpenGLSuite* gl = openGLSuite();
    GLuint fbo = 0;
    gl->glGenFramebuffers(1, &fbo);
    const GLuint target = makeRgbaTexture(width, height);
    const GLuint source = makeRgbaTexture(width, height);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    const GLuint vertex =
        compile(gl, GL_VERTEX_SHADER,
                "attribute vec2 position; attribute vec2 inCoords; varying vec2 coords;\n"
                "void main(){ gl_Position = vec4(position, 0.0, 1.0); coords = inCoords; }");
    const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER,
                                    "varying vec2 coords; uniform sampler2D image;\n"
                                    "void main(){ gl_FragColor = texture2D(image, coords); }");
    const GLuint program = gl->glCreateProgram();
    gl->glAttachShader(program, vertex);
    gl->glAttachShader(program, fragment);
    gl->glBindAttribLocation(program, 0, "position");
    gl->glBindAttribLocation(program, 1, "inCoords");
    gl->glLinkProgram(program);
    const float quad[16] = {-1, 1, 0, 1, -1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1};
    GLuint buffer = 0;
    gl->glGenBuffers(1, &buffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLint sampler = gl->glGetUniformLocation(program, "image");
    MovingPicture picture(width, height);
    for (auto _ : state) {
        picture.advance();
        uploadPicture(source, picture);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl->glViewport(0, 0, width, height);
        gl->glDisable(GL_BLEND);
        gl->glUseProgram(program);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, source);
        gl->glUniform1i(sampler, 0);
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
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
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->glDeleteBuffers(1, &buffer);
    gl->glDeleteProgram(program);
    gl->glDeleteShader(vertex);
    gl->glDeleteShader(fragment);
    const GLuint textures[] = {target, source};
    gl->glDeleteTextures(2, textures);
    gl->glDeleteFramebuffers(1, &fbo);
}

}  // namespace kybench
