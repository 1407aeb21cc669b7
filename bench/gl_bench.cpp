// Per-frame cost of the GL passes at 1920x1080 on Mesa's software rasteriser
// (headless EGL): a texture upload, one full-screen pass and a read-back,
// written in raw GL (the floor any engine path pays) and through
// RenderPass / FullScreenRenderPass, plus one blend pass. The engine path
// should stay within 1.1 times the raw floor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/AEBlendPass.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "bench/support/GLBenchContext.h"
#include "bench/support/RatioReporter.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A moving picture: every frame uploads new pixels.
struct Frame {
    Frame() : pixels(static_cast<size_t>(kWidth) * kHeight * 4), readBack(pixels.size()) {
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    }
    void advance() { pixels[counter++ % pixels.size()] ^= 0xFF; }

    std::vector<uint8_t> pixels;
    std::vector<uint8_t> readBack;
    size_t counter = 0;
};

GLuint makeTexture(OpenGLSuite* gl) {
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

void upload(OpenGLSuite* gl, GLuint texture, const Frame& frame) {
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                        frame.pixels.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

void readBack(OpenGLSuite* gl, Frame& frame) {
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.readBack.data());
    benchmark::DoNotOptimize(frame.readBack.data());
}

GLuint compile(OpenGLSuite* gl, GLenum type, const char* source) {
    const GLuint shader = gl->glCreateShader(type);
    gl->glShaderSource(shader, 1, &source, nullptr);
    gl->glCompileShader(shader);
    return shader;
}

void BM_RawGLFrame(benchmark::State& state) {
    if (!kybench::ensureGLContext()) return state.SkipWithError("no headless GL context");
    OpenGLSuite* gl = openGLSuite();
    GLuint fbo = 0;
    gl->glGenFramebuffers(1, &fbo);
    const GLuint target = makeTexture(gl);
    const GLuint source = makeTexture(gl);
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
    Frame frame;
    for (auto _ : state) {
        frame.advance();
        upload(gl, source, frame);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl->glViewport(0, 0, kWidth, kHeight);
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
        readBack(gl, frame);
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
BENCHMARK(BM_RawGLFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FullScreenPassFrame(benchmark::State& state) {
    if (!kybench::ensureGLContext()) return state.SkipWithError("no headless GL context");
    OpenGLSuite* gl = openGLSuite();
    const GLuint source = makeTexture(gl);
    {
        GLRenderDestination target(kWidth, kHeight);
        FullScreenRenderPass pass(nullptr);
        pass.setPlainCopy(true);
        const TimeUnit time;
        Frame frame;
        for (auto _ : state) {
            frame.advance();
            upload(gl, source, frame);
            target.bind();
            pass.render(GLTexture(source, false), time);
            readBack(gl, frame);
        }
    }
    gl->glDeleteTextures(1, &source);
}
BENCHMARK(BM_FullScreenPassFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BlendPassFrame(benchmark::State& state) {
    if (!kybench::ensureGLContext()) return state.SkipWithError("no headless GL context");
    OpenGLSuite* gl = openGLSuite();
    const GLuint source = makeTexture(gl);
    {
        GLRenderDestination previous(kWidth, kHeight);
        GLRenderDestination target(kWidth, kHeight);
        previous.bind();
        gl->glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        AEBlendPass pass(nullptr);
        pass.setViewport(kWidth, kHeight);
        pass.setSize(kWidth, kHeight);
        pass.setPreviousTexture(previous.texture(false));
        pass.setBlendMode(static_cast<int>(state.range(0)));
        pass.setAlpha(0.8f);
        const TimeUnit time;
        Frame frame;
        for (auto _ : state) {
            frame.advance();
            upload(gl, source, frame);
            target.bind();
            pass.render(GLTexture(source, false), time);
            readBack(gl, frame);
        }
    }
    gl->glDeleteTextures(1, &source);
}
// Multiply (per channel) and Color (through HSL).
BENCHMARK(BM_BlendPassFrame)->Arg(3)->Arg(27)->UseRealTime()->Unit(benchmark::kMillisecond);

const bool kRatios = [] {
    kybench::RatioReporter::addRatio("full-screen pass / raw GL floor, 1920x1080",
                                     "BM_FullScreenPassFrame/real_time", "BM_RawGLFrame/real_time");
    kybench::RatioReporter::addRatio("Multiply blend pass / raw GL floor, 1920x1080",
                                     "BM_BlendPassFrame/3/real_time", "BM_RawGLFrame/real_time");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
