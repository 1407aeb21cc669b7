/*
 * Draws frames with direct GL calls, as the floor that engine effects are compared with. A
 * RawGLFrame starts with a source texture, target 0 and one pass; further passes and targets are
 * added by index, and the setters change the current pass. Each frame alters a picture, uploads
 * it, runs the passes in the order they were added and reads target 0 back. A GL context must be
 * current from construction to destruction, as every step makes GL calls.
 */
#include "bench/support/RawGLFrame.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "Render/GL/EmptyTexture.h"
#include "Render/GL/HiddenGLContext.h"
#include "Render/GL/OpenGLSuite.h"

using namespace KYVideoEngine::Core;

namespace kybench {
namespace {

// The compile status is not read here: a shader that failed to compile makes the link fail, and
// makePass checks that.
GLuint compile(OpenGLSuite* gl, GLenum type, const char* source) {
    const GLuint shader = gl->glCreateShader(type);
    gl->glShaderSource(shader, 1, &source, nullptr);
    gl->glCompileShader(shader);
    return shader;
}

}  // namespace

bool ensureHeadlessContext() {
    // The static keeps the first outcome, a null context included, so creation is tried once per
    // process.
    static HiddenGLContext* context = [] {
        // Overwrite is 0, so a value from the environment wins.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        try {
            return HiddenGLContext::create();
        } catch (const std::exception&) {
            return static_cast<HiddenGLContext*>(nullptr);
        }
    }();
    return context && openGLSuite()->isLoaded();
}

// The casts come before the multiplication, so the byte count is computed in size_t and not in
// int. readBack takes its length from pixels, which therefore has to be initialised first.
MovingPicture::MovingPicture(int w, int h)
    : width(w),
      height(h),
      pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4),
      readBack(pixels.size()) {
    // The pattern wraps at 256: byte 37 gets 259, stored as 3.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
}

uint32_t makeRgbaTexture(int width, int height) {
    return createEmptyTexture(openGLSuite(), width, height);
}

// Replaces the contents of a texture that already has storage; it must be at least as large as the
// picture.
void uploadPicture(uint32_t texture, const MovingPicture& picture) {
    OpenGLSuite* gl = openGLSuite();
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    // RGBA rows are a multiple of 4 bytes at every width, so this alignment adds no padding to the
    // tightly packed pixels.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        picture.pixels.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

// Reads from whichever framebuffer is bound, so the caller binds the output first. The read waits
// for the drawing to finish, which brings the rendering itself into the time measured.
void readBackPicture(MovingPicture& picture) {
    OpenGLSuite* gl = openGLSuite();
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.readBack.data());
    // Keeps the compiler from treating the pixels read as unused.
    benchmark::DoNotOptimize(picture.readBack.data());
}

// Four corners of x, y, u, v, as a fan from the top left. A vertex is 4 floats, so the stride is
// 16 bytes and the coordinates begin at byte 8. Position (-1, -1) has coordinates (0, 0), so the
// picture is neither flipped nor scaled by the mapping.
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
                       const std::string& fragmentSource, const Geometry& geometry,
                       const char* inputSampler) {
    // The source has the frame's size. Target 0 gets a depth buffer only if this first geometry
    // asks for one; addTarget never adds any.
    mSource = makeRgbaTexture(width, height);
    mTargets.push_back(makeTarget(width, height, geometry.depth));
    mPasses.push_back(makePass(vertexSource, fragmentSource, geometry, inputSampler));
}

// Makes a texture and a framebuffer that draws into it, with a depth renderbuffer if asked.
// Framebuffer 0 is bound on return, so a caller that had another bound must bind it again.
RawGLFrame::Target RawGLFrame::makeTarget(int width, int height, bool depth) {
    OpenGLSuite* gl = openGLSuite();
    Target target{0, makeRgbaTexture(width, height), 0, width, height};
    gl->glGenFramebuffers(1, &target.framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    if (depth) {
        gl->glGenRenderbuffers(1, &target.depth);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return target;
}

void RawGLFrame::deleteTarget(Target& target) {
    OpenGLSuite* gl = openGLSuite();
    gl->glDeleteTextures(1, &target.texture);
    // A depth of 0 means that the target was made without a depth buffer.
    if (target.depth) gl->glDeleteRenderbuffers(1, &target.depth);
    gl->glDeleteFramebuffers(1, &target.framebuffer);
}

// Compiles and links a program, uploads its geometry and returns the pass without adding it to
// mPasses. The program is left in use.
RawGLFrame::Pass RawGLFrame::makePass(const std::string& vertexSource, const std::string& fragmentSource,
                                      const Geometry& geometry, const char* inputSampler) {
    OpenGLSuite* gl = openGLSuite();
    Pass pass;
    // The engine's programs carry precision words, which desktop GLSL 1.10
    // does not know.
    const std::string prelude = "#ifndef GL_ES\n#define highp\n#define mediump\n#define lowp\n#endif\n";
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, (prelude + vertexSource).c_str());
    const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, (prelude + fragmentSource).c_str());
    pass.program = gl->glCreateProgram();
    gl->glAttachShader(pass.program, vertex);
    gl->glAttachShader(pass.program, fragment);
    // Attribute i gets location i, which is what drawGeometry relies on. Locations take effect at
    // link time, so this must come before glLinkProgram.
    for (size_t i = 0; i < geometry.attributes.size(); ++i) {
        gl->glBindAttribLocation(pass.program, static_cast<GLuint>(i), geometry.attributes[i].name.c_str());
    }
    // The quad's coordinates under the other name the engine's programs use.
    if (geometry.attributes.size() > 1 && geometry.attributes[1].name == "inCoords")
        gl->glBindAttribLocation(pass.program, 1, "input_uv");
    gl->glLinkProgram(pass.program);
    GLint linked = 0;
    gl->glGetProgramiv(pass.program, GL_LINK_STATUS, &linked);
    // One failed link leaves mValid false, however many later passes link.
    mValid = mValid && linked == GL_TRUE;
    // GL only marks these for deletion while they are attached; they go with the program.
    gl->glDeleteShader(vertex);
    gl->glDeleteShader(fragment);
    gl->glGenBuffers(1, &pass.buffer);
    pass.geometry = geometry;
    uploadGeometry(pass);
    // A name the program does not use gives -1, and GL ignores a uniform set at -1.
    pass.inputSampler = gl->glGetUniformLocation(pass.program, inputSampler);
    gl->glUseProgram(pass.program);
    return pass;
}

// Sends the pass's geometry to its buffers and takes over its drawing state. It runs again when
// the geometry is replaced, reusing the buffer objects. Blending and clearing are only ever
// switched on here, so what was set before stays on, while the depth test follows the new
// geometry.
void RawGLFrame::uploadGeometry(Pass& pass) {
    OpenGLSuite* gl = openGLSuite();
    const Geometry& g = pass.geometry;
    gl->glBindBuffer(GL_ARRAY_BUFFER, pass.buffer);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(float)),
                     g.vertices.data(), GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!g.indices.empty()) {
        if (!pass.indexBuffer) gl->glGenBuffers(1, &pass.indexBuffer);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass.indexBuffer);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)), g.indices.data(),
                         GL_STATIC_DRAW);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // A blended or depth-tested mesh starts from a clear target.
    if (g.blend) {
        pass.blend = true;
        // Alpha uses GL_ONE as its source factor so that coverage adds up properly: alpha 0.5
        // drawn on a clear target leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
        const uint32_t factors[4] = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        std::copy_n(factors, 4, pass.blendFactors);
    }
    pass.depth = g.depth;
    if (g.blend || g.depth || g.clear) {
        pass.clear = true;
        std::fill_n(pass.clearColour, 4, 0.0f);
    }
}

// Releases what the object made: buffers, programs, targets and the source. Textures given to
// addTexture are not deleted and remain the caller's.
RawGLFrame::~RawGLFrame() {
    OpenGLSuite* gl = openGLSuite();
    // A program in use is not really deleted until it is released, so it is unbound first.
    gl->glUseProgram(0);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (Pass& pass : mPasses) {
        gl->glDeleteBuffers(1, &pass.buffer);
        if (pass.indexBuffer) gl->glDeleteBuffers(1, &pass.indexBuffer);
        gl->glDeleteProgram(pass.program);
    }
    for (Target& target : mTargets) deleteTarget(target);
    gl->glDeleteTextures(1, &mSource);
}

// Adds a full-frame pass that draws after the existing ones and makes it current, so the setters
// that follow apply to it. The index returned can be given to usePass.
int RawGLFrame::addPass(const std::string& vertexSource, const std::string& fragmentSource,
                        const char* inputSampler) {
    mPasses.push_back(makePass(vertexSource, fragmentSource, quad(), inputSampler));
    mCurrent = mPasses.size() - 1;
    return static_cast<int>(mCurrent);
}

// Takes 0 for the constructor's pass or an index from addPass; the index is not checked.
void RawGLFrame::usePass(int pass) {
    mCurrent = static_cast<size_t>(pass);
}

// The index returned serves as target or source in setTarget; 0 is the constructor's own target.
int RawGLFrame::addTarget(int width, int height) {
    mTargets.push_back(makeTarget(width, height, false));
    return static_cast<int>(mTargets.size() - 1);
}

// Rebuilds target 0 at another size under new GL names. Passes refer to targets by index, so they
// need no change. The source texture keeps its size, so a pass can scale from one size to the
// other.
void RawGLFrame::setTargetSize(int width, int height) {
    Target& own = mTargets[0];
    // Read before deleteTarget, so that the new target gets a depth buffer if the old one had it.
    const bool depth = own.depth != 0;
    deleteTarget(own);
    own = makeTarget(width, height, depth);
}

// A negative source stands for the texture given to draw; 0 or above is the texture of that
// target. The two should differ, since sampling a texture while drawing into it is undefined in
// GL. A source target must be drawn by an earlier pass to hold this frame's picture.
void RawGLFrame::setTarget(int target, int source) {
    current().target = target;
    current().source = source;
}

// Clears the pass's whole target before it draws, whatever an earlier pass left there.
void RawGLFrame::setClear(float r, float g, float b, float a) {
    Pass& pass = current();
    pass.clear = true;
    const float colour[4] = {r, g, b, a};
    std::copy_n(colour, 4, pass.clearColour);
}

// Unlike blended geometry, this does not turn on clearing, so the pass blends over what its target
// already holds unless setClear is called as well.
void RawGLFrame::setBlend(uint32_t srcRgb, uint32_t dstRgb, uint32_t srcAlpha, uint32_t dstAlpha) {
    Pass& pass = current();
    pass.blend = true;
    const uint32_t factors[4] = {srcRgb, dstRgb, srcAlpha, dstAlpha};
    std::copy_n(factors, 4, pass.blendFactors);
}

// Each vertex is x, y and then coordFloats floats. With coordFloats 2 the stride is (2 + 2) * 4 =
// 16 bytes, with 4 it is 24; the coordinates start at byte 8 either way.
void RawGLFrame::setGeometry(const std::vector<float>& vertices, int coordFloats, uint32_t mode) {
    Geometry g;
    g.vertices = vertices;
    g.attributes = {{"position", 2, 0}, {"inCoords", coordFloats, 8}};
    g.stride = (2 + coordFloats) * static_cast<int>(sizeof(float));
    g.mode = mode;
    setGeometry(g);
}

// The program is not linked again, so its attribute locations stay as they were: the new geometry
// must list its attributes in the same order as the one the pass was made with.
void RawGLFrame::setGeometry(const Geometry& geometry) {
    current().geometry = geometry;
    uploadGeometry(current());
}

// Uniform values are kept in the program, so setting one before the frames is enough. glUniform
// writes to the program in use, hence glUseProgram first; the other setters work the same way. An
// unknown name is ignored without an error.
void RawGLFrame::setUniform1i(const char* name, int v0) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(current().program);
    gl->glUniform1i(gl->glGetUniformLocation(current().program, name), v0);
}

void RawGLFrame::setUniform1f(const char* name, float v0) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(current().program);
    gl->glUniform1f(gl->glGetUniformLocation(current().program, name), v0);
}

void RawGLFrame::setUniform2f(const char* name, float v0, float v1) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(current().program);
    gl->glUniform2f(gl->glGetUniformLocation(current().program, name), v0, v1);
}

void RawGLFrame::setUniform3f(const char* name, float v0, float v1, float v2) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(current().program);
    gl->glUniform3f(gl->glGetUniformLocation(current().program, name), v0, v1, v2);
}

void RawGLFrame::setUniform4f(const char* name, float v0, float v1, float v2, float v3) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(current().program);
    gl->glUniform4f(gl->glGetUniformLocation(current().program, name), v0, v1, v2, v3);
}

// count is the number of array elements, and values must hold at least that many floats.
void RawGLFrame::setUniform1fv(const char* name, const float* values, int count) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(current().program);
    gl->glUniform1fv(gl->glGetUniformLocation(current().program, name), count, values);
}

// GL_FALSE means no transposing: the nine values are read column by column.
void RawGLFrame::setUniformMatrix3fv(const char* name, const float* values) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(current().program);
    gl->glUniformMatrix3fv(gl->glGetUniformLocation(current().program, name), 1, GL_FALSE, values);
}

// Sixteen values, column by column; a translation therefore sits in elements 12 to 14.
void RawGLFrame::setUniformMatrix4fv(const char* name, const float* values) {
    OpenGLSuite* gl = openGLSuite();
    gl->glUseProgram(current().program);
    gl->glUniformMatrix4fv(gl->glGetUniformLocation(current().program, name), 1, GL_FALSE, values);
}

// Looks the sampler up in the current pass's program, so the right pass must be current. Unit 0 is
// taken by the pass's input, so extras need units from 1 up.
void RawGLFrame::addTexture(const char* sampler, uint32_t texture, int unit) {
    current().extras.push_back(
        {openGLSuite()->glGetUniformLocation(current().program, sampler), texture, unit});
}

// Issues the draw call for one pass; draw has already bound the target, program and textures.
void RawGLFrame::drawGeometry(const Pass& pass) {
    OpenGLSuite* gl = openGLSuite();
    const Geometry& g = pass.geometry;
    gl->glBindBuffer(GL_ARRAY_BUFFER, pass.buffer);
    for (size_t i = 0; i < g.attributes.size(); ++i) {
        const Geometry::Attribute& a = g.attributes[i];
        gl->glEnableVertexAttribArray(static_cast<GLuint>(i));
        // With a buffer bound, the pointer argument is a byte offset into it, hence the cast from
        // a\.offset.
        gl->glVertexAttribPointer(static_cast<GLuint>(i), a.size, GL_FLOAT, GL_FALSE, g.stride,
                                  reinterpret_cast<const void*>(static_cast<intptr_t>(a.offset)));
    }
    if (pass.indexBuffer) {
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass.indexBuffer);
        // The null pointer means offset 0 in the bound index buffer.
        gl->glDrawElements(g.mode, static_cast<GLsizei>(g.indices.size()), GL_UNSIGNED_INT, nullptr);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
        const auto floatsPerVertex = static_cast<size_t>(g.stride) / sizeof(float);
        // For the quad, 16 floats at 4 per vertex give 4 vertices.
        gl->glDrawArrays(g.mode, 0, static_cast<GLsizei>(g.vertices.size() / floatsPerVertex));
    }
    // Arrays left enabled would still be read by a later draw that uses fewer attributes.
    for (size_t i = 0; i < g.attributes.size(); ++i) gl->glDisableVertexAttribArray(static_cast<GLuint>(i));
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The whole cost being measured: change, upload, draw, read back. draw leaves target 0 bound, and
// readBackPicture depends on that.
void RawGLFrame::frame(MovingPicture& picture) {
    picture.advance();
    uploadPicture(mSource, picture);
    draw(mSource);
    readBackPicture(picture);
}

// Runs the passes in order and sets depth, clear and blend state afresh for each, so none inherits
// them from the pass before. Can be called with another texture than the object's own source.
void RawGLFrame::draw(uint32_t texture) {
    OpenGLSuite* gl = openGLSuite();
    for (const Pass& pass : mPasses) {
        const Target& target = mTargets[static_cast<size_t>(pass.target)];
        gl->glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        // Targets may differ in size, so the viewport follows each one.
        gl->glViewport(0, 0, target.width, target.height);
        if (pass.depth) {
            gl->glEnable(GL_DEPTH_TEST);
            // Depth from the last frame would otherwise hide this frame's mesh.
            gl->glClear(GL_DEPTH_BUFFER_BIT);
        } else {
            gl->glDisable(GL_DEPTH_TEST);
        }
        if (pass.clear) {
            gl->glClearColor(pass.clearColour[0], pass.clearColour[1], pass.clearColour[2],
                             pass.clearColour[3]);
            gl->glClear(GL_COLOR_BUFFER_BIT);
        }
        if (pass.blend) {
            gl->glEnable(GL_BLEND);
            gl->glBlendFuncSeparate(pass.blendFactors[0], pass.blendFactors[1], pass.blendFactors[2],
                                    pass.blendFactors[3]);
        } else {
            gl->glDisable(GL_BLEND);
        }
        gl->glUseProgram(pass.program);
        for (const Extra& extra : pass.extras) {
            gl->glActiveTexture(GL_TEXTURE0 + extra.unit);
            gl->glBindTexture(GL_TEXTURE_2D, extra.texture);
            gl->glUniform1i(extra.location, extra.unit);
        }
        // The extras moved the active unit, so unit 0 is selected again before the input is bound.
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D,
                          pass.source < 0 ? texture : mTargets[static_cast<size_t>(pass.source)].texture);
        gl->glUniform1i(pass.inputSampler, 0);
        drawGeometry(pass);
    }
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glUseProgram(0);
    // The read-back takes target 0 even if the last pass drew elsewhere, so the final result has
    // to end up there.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, mTargets[0].framebuffer);
}

// Measures the bare cost of a frame with a shader that only copies its input. It uses the
// benchmark's own timer, without a manual time or an untimed first frame.
void runRawGLFrame(benchmark::State& state, int width, int height) {
    if (!ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    // Built only after the context check, as the constructor makes GL calls at once.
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
