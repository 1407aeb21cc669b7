/*
 * Stands between callers of the engine's GL table and the driver. The constructor keeps the chosen
 * entries in gSaved and puts wrappers in their place; the wrappers report to the counter in
 * gActive and forward the call through gSaved. Object names go into a live set per kind, while
 * draws, uploads, reads and copies are appended to lists. The destructor puts the entries back and
 * then clears the globals, after which another counter can be made. The globals and lists have no
 * lock, so wrapped calls must not overlap on several threads.
 */
#include "tests/support/GLCallCounter.h"

#include <stdexcept>

#include "Render/GL/OpenGLSuite.h"

namespace kytest {
namespace {

using KYVideoEngine::Core::OpenGLSuite;

// GL entries are plain functions with no room for a user pointer, so the wrappers find their
// counter here.
GLCallCounter* gActive = nullptr;
// The table's entries before the counter replaced them.
OpenGLSuite* gTable = nullptr;

// The entries as they were before the swap. Each type is taken from the table itself, so a field
// cannot drift from the entry it holds.
struct Saved {
    decltype(OpenGLSuite::glGenTextures) genTextures;
    decltype(OpenGLSuite::glDeleteTextures) deleteTextures;
    decltype(OpenGLSuite::glGenFramebuffers) genFramebuffers;
    decltype(OpenGLSuite::glDeleteFramebuffers) deleteFramebuffers;
    decltype(OpenGLSuite::glGenRenderbuffers) genRenderbuffers;
    decltype(OpenGLSuite::glDeleteRenderbuffers) deleteRenderbuffers;
    decltype(OpenGLSuite::glGenBuffers) genBuffers;
    decltype(OpenGLSuite::glDeleteBuffers) deleteBuffers;
    decltype(OpenGLSuite::glGenVertexArrays) genVertexArrays;
    decltype(OpenGLSuite::glDeleteVertexArrays) deleteVertexArrays;
    decltype(OpenGLSuite::glGenQueries) genQueries;
    decltype(OpenGLSuite::glDeleteQueries) deleteQueries;
    decltype(OpenGLSuite::glCreateProgram) createProgram;
    decltype(OpenGLSuite::glDeleteProgram) deleteProgram;
    decltype(OpenGLSuite::glCreateShader) createShader;
    decltype(OpenGLSuite::glDeleteShader) deleteShader;
    decltype(OpenGLSuite::glCompileShader) compileShader;
    decltype(OpenGLSuite::glLinkProgram) linkProgram;
    decltype(OpenGLSuite::glDrawArrays) drawArrays;
    decltype(OpenGLSuite::glBufferData) bufferData;
    decltype(OpenGLSuite::glClear) clear;
    decltype(OpenGLSuite::glTexImage2D) texImage2D;
    decltype(OpenGLSuite::glTexSubImage2D) texSubImage2D;
    decltype(OpenGLSuite::glReadPixels) readPixels;
    decltype(OpenGLSuite::glCopyTexSubImage2D) copyTexSubImage2D;
    decltype(OpenGLSuite::glBlitFramebuffer) blitFramebuffer;
} gSaved;

void madeAll(GLCallCounter::Kind kind, GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) gActive->made(kind, names[i]);
}

void goneAll(GLCallCounter::Kind kind, GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) gActive->gone(kind, names[i]);
}

// Generating forwards first, because the names exist only once the driver has written them.
// Deleting only reads its array, so it can count before it forwards.
#define KY_COUNT_GEN_DELETE(Name, kind, genField, deleteField)     \
    void GLAPIENTRY gen##Name(GLsizei n, GLuint* names) {          \
        gSaved.genField(n, names);                                 \
        madeAll(kind, n, names);                                   \
    }                                                              \
    void GLAPIENTRY delete##Name(GLsizei n, const GLuint* names) { \
        goneAll(kind, n, names);                                   \
        gSaved.deleteField(n, names);                              \
    }

// Defines genTextures and deleteTextures; inside them the gSaved prefix selects the stored entry
// of the same name, not the wrapper.
KY_COUNT_GEN_DELETE(Textures, GLCallCounter::Texture, genTextures, deleteTextures)
KY_COUNT_GEN_DELETE(Framebuffers, GLCallCounter::Framebuffer, genFramebuffers, deleteFramebuffers)
KY_COUNT_GEN_DELETE(Renderbuffers, GLCallCounter::Renderbuffer, genRenderbuffers, deleteRenderbuffers)
KY_COUNT_GEN_DELETE(Buffers, GLCallCounter::Buffer, genBuffers, deleteBuffers)
KY_COUNT_GEN_DELETE(VertexArrays, GLCallCounter::VertexArray, genVertexArrays, deleteVertexArrays)
KY_COUNT_GEN_DELETE(Queries, GLCallCounter::Query, genQueries, deleteQueries)
#undef KY_COUNT_GEN_DELETE

GLuint GLAPIENTRY createProgram() {
    const GLuint name = gSaved.createProgram();
    // A failed creation returns 0, which made leaves out.
    gActive->made(GLCallCounter::Program, name);
    return name;
}

void GLAPIENTRY deleteProgram(GLuint name) {
    // Counts the request: GL keeps a program that is in use until it is released, but its name
    // leaves the live set now.
    gActive->gone(GLCallCounter::Program, name);
    gSaved.deleteProgram(name);
}

GLuint GLAPIENTRY createShader(GLenum type) {
    const GLuint name = gSaved.createShader(type);
    gActive->made(GLCallCounter::Shader, name);
    return name;
}

void GLAPIENTRY deleteShader(GLuint name) {
    // Likewise, a shader still attached to a program is counted as deleted from this call on.
    gActive->gone(GLCallCounter::Shader, name);
    gSaved.deleteShader(name);
}

void GLAPIENTRY compileShader(GLuint name) {
    // Counts attempts; whether the compile succeeded is not looked at.
    gActive->compiled();
    gSaved.compileShader(name);
}

void GLAPIENTRY linkProgram(GLuint name) {
    gActive->linked();
    gSaved.linkProgram(name);
}

void GLAPIENTRY drawArrays(GLenum mode, GLint first, GLsizei count) {
    GLint viewport[4] = {0, 0, 0, 0};
    // Asked at every draw, since the viewport can change in between. Elements 2 and 3 are width
    // and height; the query goes through an entry that is not wrapped.
    gTable->glGetIntegerv(GL_VIEWPORT, viewport);
    gActive->drew({mode, count, viewport[2], viewport[3]});
    gSaved.drawArrays(mode, first, count);
}

void GLAPIENTRY bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    // The size is recorded even when data is null and the call only reserves storage.
    gActive->uploaded(static_cast<size_t>(size));
    gSaved.bufferData(target, size, data, usage);
}

void GLAPIENTRY clear(GLbitfield mask) {
    gActive->cleared(mask);
    gSaved.clear(mask);
}

// Whether a texture call hands over a picture: pixels of the caller's, or
// an offset into a bound unpack buffer.
bool handsPicture(const void* pixels) {
    GLint unpackBuffer = 0;
    gTable->glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    // With an unpack buffer bound, pixels is a byte offset, so null means offset 0 and still hands
    // over a picture. Null without such a buffer brings no pixels.
    return pixels != nullptr || unpackBuffer != 0;
}

void GLAPIENTRY texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                           GLint border, GLenum format, GLenum type, const void* pixels) {
    if (handsPicture(pixels)) gActive->filledTexture({width, height, format});
    gSaved.texImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

void GLAPIENTRY texSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                              GLenum format, GLenum type, const void* pixels) {
    // Records the size of the updated region, not that of the whole texture.
    if (handsPicture(pixels)) gActive->filledTexture({width, height, format});
    gSaved.texSubImage2D(target, level, x, y, width, height, format, type, pixels);
}

void GLAPIENTRY readPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                           void* pixels) {
    gActive->readBack({width, height, format});
    gSaved.readPixels(x, y, width, height, format, type, pixels);
}

void GLAPIENTRY copyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                  GLsizei width, GLsizei height) {
    // The format is 0 because this call is given none.
    gActive->copied({width, height, 0});
    gSaved.copyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
}

void GLAPIENTRY blitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                                GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter) {
    // The differences keep their sign: a source from y 100 to y 0 is recorded with height -100.
    gActive->copied({srcX1 - srcX0, srcY1 - srcY0, 0});
    // The rows turn over when just one of the two vertical spans runs downwards. Source 0 to 100
    // onto 100 to 0 counts; reversing both cancels out, and mirrored columns are not considered.
    if ((srcY1 - srcY0 < 0) != (dstY1 - dstY0 < 0)) gActive->copiedTurned({srcX1 - srcX0, srcY1 - srcY0, 0});
    gSaved.blitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

// All three parameters must agree on one type, so a wrapper whose signature differs from its table
// entry does not compile.
template <typename Entry>
void swapEntry(Entry& entry, Entry& saved, Entry replacement) {
    saved = entry;
    entry = replacement;
}

}  // namespace

GLCallCounter::GLCallCounter() {
    // A second counter would store the wrappers as the previous entries, and each wrapper would
    // then call itself without end.
    if (gActive) throw std::logic_error("one GLCallCounter at a time");
    OpenGLSuite* gl = KYVideoEngine::Core::openGLSuite();
    // Both checks come before any change, so a constructor that throws, whose destructor never
    // runs, leaves the table and globals as they were.
    if (!gl || !gl->isLoaded()) throw std::logic_error("GLCallCounter needs a loaded GL table");
    // Set before the first swap, because the wrappers use these pointers without a null check.
    gActive = this;
    gTable = gl;
    // Counting a further GL call takes four parts: a field in Saved, a wrapper, a swap here and a
    // restore in the destructor.
    swapEntry(gl->glGenTextures, gSaved.genTextures, &genTextures);
    swapEntry(gl->glDeleteTextures, gSaved.deleteTextures, &deleteTextures);
    swapEntry(gl->glGenFramebuffers, gSaved.genFramebuffers, &genFramebuffers);
    swapEntry(gl->glDeleteFramebuffers, gSaved.deleteFramebuffers, &deleteFramebuffers);
    swapEntry(gl->glGenRenderbuffers, gSaved.genRenderbuffers, &genRenderbuffers);
    swapEntry(gl->glDeleteRenderbuffers, gSaved.deleteRenderbuffers, &deleteRenderbuffers);
    swapEntry(gl->glGenBuffers, gSaved.genBuffers, &genBuffers);
    swapEntry(gl->glDeleteBuffers, gSaved.deleteBuffers, &deleteBuffers);
    swapEntry(gl->glGenVertexArrays, gSaved.genVertexArrays, &genVertexArrays);
    swapEntry(gl->glDeleteVertexArrays, gSaved.deleteVertexArrays, &deleteVertexArrays);
    swapEntry(gl->glGenQueries, gSaved.genQueries, &genQueries);
    swapEntry(gl->glDeleteQueries, gSaved.deleteQueries, &deleteQueries);
    swapEntry(gl->glCreateProgram, gSaved.createProgram, &createProgram);
    swapEntry(gl->glDeleteProgram, gSaved.deleteProgram, &deleteProgram);
    swapEntry(gl->glCreateShader, gSaved.createShader, &createShader);
    swapEntry(gl->glDeleteShader, gSaved.deleteShader, &deleteShader);
    swapEntry(gl->glCompileShader, gSaved.compileShader, &compileShader);
    swapEntry(gl->glLinkProgram, gSaved.linkProgram, &linkProgram);
    swapEntry(gl->glDrawArrays, gSaved.drawArrays, &drawArrays);
    swapEntry(gl->glBufferData, gSaved.bufferData, &bufferData);
    swapEntry(gl->glClear, gSaved.clear, &clear);
    swapEntry(gl->glTexImage2D, gSaved.texImage2D, &texImage2D);
    swapEntry(gl->glTexSubImage2D, gSaved.texSubImage2D, &texSubImage2D);
    swapEntry(gl->glReadPixels, gSaved.readPixels, &readPixels);
    swapEntry(gl->glCopyTexSubImage2D, gSaved.copyTexSubImage2D, &copyTexSubImage2D);
    swapEntry(gl->glBlitFramebuffer, gSaved.blitFramebuffer, &blitFramebuffer);
}

GLCallCounter::~GLCallCounter() {
    // Restores the table remembered at construction, without looking it up again.
    OpenGLSuite* gl = gTable;
    gl->glGenTextures = gSaved.genTextures;
    gl->glDeleteTextures = gSaved.deleteTextures;
    gl->glGenFramebuffers = gSaved.genFramebuffers;
    gl->glDeleteFramebuffers = gSaved.deleteFramebuffers;
    gl->glGenRenderbuffers = gSaved.genRenderbuffers;
    gl->glDeleteRenderbuffers = gSaved.deleteRenderbuffers;
    gl->glGenBuffers = gSaved.genBuffers;
    gl->glDeleteBuffers = gSaved.deleteBuffers;
    gl->glGenVertexArrays = gSaved.genVertexArrays;
    gl->glDeleteVertexArrays = gSaved.deleteVertexArrays;
    gl->glGenQueries = gSaved.genQueries;
    gl->glDeleteQueries = gSaved.deleteQueries;
    gl->glCreateProgram = gSaved.createProgram;
    gl->glDeleteProgram = gSaved.deleteProgram;
    gl->glCreateShader = gSaved.createShader;
    gl->glDeleteShader = gSaved.deleteShader;
    gl->glCompileShader = gSaved.compileShader;
    gl->glLinkProgram = gSaved.linkProgram;
    gl->glDrawArrays = gSaved.drawArrays;
    gl->glBufferData = gSaved.bufferData;
    gl->glClear = gSaved.clear;
    gl->glTexImage2D = gSaved.texImage2D;
    gl->glTexSubImage2D = gSaved.texSubImage2D;
    gl->glReadPixels = gSaved.readPixels;
    gl->glCopyTexSubImage2D = gSaved.copyTexSubImage2D;
    gl->glBlitFramebuffer = gSaved.blitFramebuffer;
    // Cleared only when no entry leads to a wrapper any more; a wrapper running after this would
    // go through a null pointer.
    gActive = nullptr;
    gTable = nullptr;
}

size_t GLCallCounter::liveTotal() const {
    size_t total = 0;
    for (const auto& names : mLive) total += names.size();
    return total;
}

size_t GLCallCounter::drawsAt(GLint width, GLint height) const {
    size_t count = 0;
    for (const Draw& draw : mDraws) {
        // Only the size is compared; the viewport's position is not recorded.
        if (draw.viewportWidth == width && draw.viewportHeight == height) ++count;
    }
    return count;
}

void GLCallCounter::made(Kind kind, GLuint name) {
    // Zero is never the name of an object in GL.
    if (name == 0) return;
    ++mCreated[kind];
    // The driver may reuse a deleted name: made, deleted and made again gives two created, one
    // deleted and one live.
    mLive[kind].insert(name);
}

void GLCallCounter::gone(Kind kind, GLuint name) {
    // Names from before the counter, zeros and repeats are not in the set and do not count:
    // deleting 0, 5, 5 with 5 live adds one.
    if (mLive[kind].erase(name) > 0) ++mDeleted[kind];
}

}  // namespace kytest
