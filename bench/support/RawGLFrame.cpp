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

RawGLFrame::Geometry RawGLFrame::quad() {
    Geometry g;
    g.vertices = {-1, 1, 0, 1, -1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1};
    g.attributes = {{"position", 2, 0}, {"inCoords", 2, 8}};
    g.stride = 16;
    g.mode = GL_TRIANGLE_FAN;
    return g;
}

RawGLFrame::RawGLFrame(int width, int height, const std::string& vertexSource,
                       const std::string& fragmentSource, const char* inputSampler)
    : RawGLFrame(width, height, vertexSource, fragmentSource, quad(), inputSampler) {}

RawGLFrame::RawGLFrame(int width, int height, const std::string& vertexSource,
                       const std::string& fragmentSource, const Geometry& geometry, const char* inputSampler)
    : mWidth(width), mHeight(height), mGeometry(geometry) {
    OpenGLSuite* gl = openGLSuite();
    gl->glGenFramebuffers(1, &mFramebuffer);
    mTarget = makeRgbaTexture(width, height);
    mSource = makeRgbaTexture(width, height);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTarget, 0);
    if (geometry.depth) {
        gl->glGenRenderbuffers(1, &mDepth);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    }
    // The engine's programs carry precision words, which desktop GLSL 1.10
    // does not know.
    const std::string prelude = "#ifndef GL_ES\n#define highp\n#define mediump\n#define lowp\n#endif\n";
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, (prelude + vertexSource).c_str());
    const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, (prelude + fragmentSource).c_str());
    mProgram = gl->glCreateProgram();
    gl->glAttachShader(mProgram, vertex);
    gl->glAttachShader(mProgram, fragment);
    for (size_t i = 0; i < geometry.attributes.size(); ++i) {
        gl->glBindAttribLocation(mProgram, static_cast<GLuint>(i), geometry.attributes[i].name.c_str());
    }
    gl->glLinkProgram(mProgram);
    GLint linked = 0;
    gl->glGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
    mValid = linked == GL_TRUE;
    gl->glDeleteShader(vertex);
    gl->glDeleteShader(fragment);
    gl->glGenBuffers(1, &mBuffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(float)),
                     geometry.vertices.data(), GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!geometry.indices.empty()) {
        gl->glGenBuffers(1, &mIndexBuffer);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(uint32_t)),
                         geometry.indices.data(), GL_STATIC_DRAW);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    mInputSampler = gl->glGetUniformLocation(mProgram, inputSampler);
    gl->glUseProgram(mProgram);
}

RawGLFrame::~RawGLFrame() {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(0);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->glDeleteBuffers(1, &mBuffer);
    if (mIndexBuffer) gl->glDeleteBuffers(1, &mIndexBuffer);
    if (mDepth) gl->glDeleteRenderbuffers(1, &mDepth);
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

void RawGLFrame::setUniform1i(const char* name, int v0) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(mProgram);
    gl->glUniform1i(gl->glGetUniformLocation(mProgram, name), v0);
}

void RawGLFrame::setUniformMatrix3fv(const char* name, const float* values) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(mProgram);
    gl->glUniformMatrix3fv(gl->glGetUniformLocation(mProgram, name), 1, GL_FALSE, values);
}

void RawGLFrame::setUniformMatrix4fv(const char* name, const float* values) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(mProgram);
    gl->glUniformMatrix4fv(gl->glGetUniformLocation(mProgram, name), 1, GL_FALSE, values);
}

void RawGLFrame::addTexture(const char* sampler, uint32_t texture, int unit) {
    mExtras.push_back({openGLSuite()->glGetUniformLocation(mProgram, sampler), texture, unit});
}

void RawGLFrame::frame(MovingPicture& picture) {
    picture.advance();
    uploadPicture(mSource, picture);
    draw(mSource);
    readBackPicture(picture);
}

void RawGLFrame::draw(uint32_t texture) {
    OpenGLSuite* gl = openGLSuite();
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
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glUniform1i(mInputSampler, 0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    for (size_t i = 0; i < mGeometry.attributes.size(); ++i) {
        const Geometry::Attribute& a = mGeometry.attributes[i];
        gl->glEnableVertexAttribArray(static_cast<GLuint>(i));
        gl->glVertexAttribPointer(static_cast<GLuint>(i), a.size, GL_FLOAT, GL_FALSE, mGeometry.stride,
                                  reinterpret_cast<const void*>(static_cast<intptr_t>(a.offset)));
    }
    if (mGeometry.blend) {
        gl->glEnable(GL_BLEND);
        gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (mGeometry.depth) {
        gl->glEnable(GL_DEPTH_TEST);
        gl->glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (mGeometry.blend || mGeometry.depth || mGeometry.clear) {
        gl->glClearColor(0, 0, 0, 0);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    if (mIndexBuffer) {
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
        gl->glDrawElements(mGeometry.mode, static_cast<GLsizei>(mGeometry.indices.size()), GL_UNSIGNED_INT,
                           nullptr);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
        const auto floatsPerVertex = static_cast<size_t>(mGeometry.stride) / sizeof(float);
        gl->glDrawArrays(mGeometry.mode, 0,
                         static_cast<GLsizei>(mGeometry.vertices.size() / floatsPerVertex));
    }
    for (size_t i = 0; i < mGeometry.attributes.size(); ++i)
        gl->glDisableVertexAttribArray(static_cast<GLuint>(i));
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glUseProgram(0);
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
