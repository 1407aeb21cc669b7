/*
 * Compiles and links a GLSL program from two source strings and feeds it uniforms, textures and
 * vertex attributes by name. The first use runs build, which sets mProgram only after a successful
 * link; until then lookups answer -1 and the setters do nothing. Each uniform setter goes through
 * uniformLocation and its cache, and the attribute setters end in one private setAttribPointer.
 * The caches are never cleared, which holds because a program, once built, is not replaced.
 * Uniform calls write to whichever program is current, so use has to come before them.
 */
#include "Render/GL/GLShader.h"

#include <utility>
#include <vector>

#include "Render/Core/Affine.h"
#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"
#include "Render/Core/Vec4.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Desktop GL does not define GL_ES, so there the three precision words become empty macros. GLSL
// ES keeps them, and needs no precision line here because its vertex stage already has a default
// float precision.
constexpr const char* kVertexPrelude =
    "#ifndef GL_ES\n#define highp \n#define mediump \n#define lowp \n#endif\n";
// GLSL ES gives floats no default precision in the fragment stage, so this prelude sets one;
// without it a source that declares a plain float would not compile there.
constexpr const char* kFragmentPrelude =
    "#ifndef GL_ES\n#define highp \n#define mediump \n#define lowp \n#else\nprecision highp float;\n "
    "#endif\n";
// Size in bytes of the log buffers, terminator included; a longer driver message is cut off.
constexpr GLsizei kInfoLogSize = 512;

// Compiles one stage; on failure logs its info log and deletes the object.
GLuint compileStage(OpenGLSuite* gl, GLenum type, const char* prelude, const std::string& source,
                    const char* stageName) {
    const GLuint shader = gl->glCreateShader(type);
    const std::string text = prelude + source;
    const GLchar* pointer = text.c_str();
    // GL copies the text during this call, so the local string may go away afterwards. Null
    // lengths mean that the string ends at its terminator.
    gl->glShaderSource(shader, 1, &pointer, nullptr);
    gl->glCompileShader(shader);
    GLint status = 0;
    gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return shader;
    char log[kInfoLogSize] = {};
    gl->glGetShaderInfoLog(shader, kInfoLogSize, nullptr, log);
    log[kInfoLogSize - 1] = '\0';
    logWarn("Shader %s error:\n%s\n", stageName, log);
    gl->glDeleteShader(shader);
    // GL never names a shader 0, so build can take it as the mark of failure.
    return 0;
}

}  // namespace

GLShader::GLShader(std::string vertexSource, std::string fragmentSource)
    : mVertexSource(std::move(vertexSource)), mFragmentSource(std::move(fragmentSource)) {}

// Needs a context in which the program name is valid to be current; without a loaded GL table
// nothing is deleted.
GLShader::~GLShader() {
    if (mProgram == 0) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    GLint current = 0;
    gl->glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // GL only marks a program for deletion while it is current, so it is taken out of use first to
    // be freed at once.
    if (static_cast<GLuint>(current) == mProgram) gl->glUseProgram(0);
    gl->glDeleteProgram(mProgram);
}

// The new text is read by the next build, and use builds only while mProgram is 0, so this has an
// effect only before the first successful build.
void GLShader::setSources(std::string vertexSource, std::string fragmentSource) {
    mVertexSource = std::move(vertexSource);
    mFragmentSource = std::move(fragmentSource);
}

// Has to be called before the first successful use, as build hands these locations to GL just
// before linking.
void GLShader::bindAttribute(const std::string& name, int location) {
    mAttributeLocations.emplace(name, location);
}

// Compiles both stages, links them and publishes the result in mProgram as the last step. A
// failure on the way frees what was made so far and leaves mProgram as it was.
bool GLShader::build() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return false;
    const GLuint vertex = compileStage(gl, GL_VERTEX_SHADER, kVertexPrelude, mVertexSource, "vert");
    if (vertex == 0) return false;
    const GLuint fragment = compileStage(gl, GL_FRAGMENT_SHADER, kFragmentPrelude, mFragmentSource, "frag");
    if (fragment == 0) {
        // The vertex stage has already compiled by now and would leak if it were not deleted here.
        gl->glDeleteShader(vertex);
        return false;
    }
    const GLuint program = gl->glCreateProgram();
    gl->glAttachShader(program, vertex);
    gl->glAttachShader(program, fragment);
    // GL applies bound locations only at link time, so this loop must stay ahead of glLinkProgram.
    for (const auto& [name, location] : mAttributeLocations) {
        gl->glBindAttribLocation(program, static_cast<GLuint>(location), name.c_str());
    }
    gl->glLinkProgram(program);
    GLint status = 0;
    gl->glGetProgramiv(program, GL_LINK_STATUS, &status);
    // A linked program keeps its own executable, so the stage objects are no longer needed,
    // whether the link worked or not.
    gl->glDetachShader(program, vertex);
    gl->glDetachShader(program, fragment);
    gl->glDeleteShader(vertex);
    gl->glDeleteShader(fragment);
    if (status != GL_TRUE) {
        char log[kInfoLogSize] = {};
        gl->glGetProgramInfoLog(program, kInfoLogSize, nullptr, log);
        log[kInfoLogSize - 1] = '\0';
        logWarn("Program error:\n%s\n", log);
        gl->glDeleteProgram(program);
        return false;
    }
    mProgram = program;
    return true;
}

// The result of build is not checked: after a failure mProgram is still 0, and making 0 current
// leaves no program in use. A source that does not compile is therefore compiled and logged again
// on each use.
void GLShader::use() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    if (mProgram == 0) build();
    gl->glUseProgram(mProgram);
}

void GLShader::unuse() {
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glUseProgram(0);
}

// The -1 given before the build is not cached, so a name asked for too early is still found once
// the program exists.
int GLShader::uniformLocation(const std::string& name) {
    if (mProgram == 0) return -1;
    auto found = mUniformLocations.find(name);
    if (found != mUniformLocations.end()) return found->second;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return -1;
    // Absent names are kept too: a program never changes once linked, and
    // the passes set their optional uniforms on every frame.
    const GLint location = gl->glGetUniformLocation(mProgram, name.c_str());
    mUniformLocations.emplace(name, location);
    return location;
}

// Shares its map with bindAttribute, so a name bound there is answered without asking GL. Unlike
// uniforms, an absent attribute is not remembered, and GL is asked again on each call.
int GLShader::attribLocation(const std::string& name) {
    if (mProgram == 0) return -1;
    auto found = mAttributeLocations.find(name);
    if (found != mAttributeLocations.end()) return found->second;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return -1;
    const GLint location = gl->glGetAttribLocation(mProgram, name.c_str());
    if (location != -1) mAttributeLocations.emplace(name, location);
    return location;
}

void GLShader::dumpSources() const {
    logInfo("********** begin glsl shader **********");
    logInfo("**********Vertex Shader:------->\n%s", mVertexSource.c_str());
    logInfo("**********Fragment Shader:----->\n%s", mFragmentSource.c_str());
    logInfo("********** end glsl shader **********");
}

// One glUniform call on the name's location; nothing without a program or
// when the program has no such uniform.
#define KY_WITH_UNIFORM(call)                               \
    do {                                                    \
        const int location = uniformLocation(name);         \
        if (location == -1) return;                         \
        if (OpenGLSuite* gl = readyOpenGLSuite()) gl->call; \
    } while (false)

// The macro declares location from this setter's name parameter, and its return leaves the setter
// itself. This is why the parameter must be called name in each setter that uses it.
void GLShader::setUniform1i(const std::string& name, int v0) {
    KY_WITH_UNIFORM(glUniform1i(location, v0));
}
void GLShader::setUniform2i(const std::string& name, int v0, int v1) {
    KY_WITH_UNIFORM(glUniform2i(location, v0, v1));
}
void GLShader::setUniform3i(const std::string& name, int v0, int v1, int v2) {
    KY_WITH_UNIFORM(glUniform3i(location, v0, v1, v2));
}
void GLShader::setUniform4i(const std::string& name, int v0, int v1, int v2, int v3) {
    KY_WITH_UNIFORM(glUniform4i(location, v0, v1, v2, v3));
}
void GLShader::setUniform1f(const std::string& name, float v0) {
    KY_WITH_UNIFORM(glUniform1f(location, v0));
}
void GLShader::setUniform2f(const std::string& name, float v0, float v1) {
    KY_WITH_UNIFORM(glUniform2f(location, v0, v1));
}
void GLShader::setUniform3f(const std::string& name, float v0, float v1, float v2) {
    KY_WITH_UNIFORM(glUniform3f(location, v0, v1, v2));
}
void GLShader::setUniform4f(const std::string& name, float v0, float v1, float v2, float v3) {
    KY_WITH_UNIFORM(glUniform4f(location, v0, v1, v2, v3));
}
void GLShader::setUniformVec2(const std::string& name, const Vec2& v) {
    KY_WITH_UNIFORM(glUniform2f(location, v.x(), v.y()));
}
void GLShader::setUniformVec3(const std::string& name, const Vec3& v) {
    KY_WITH_UNIFORM(glUniform3f(location, v.x(), v.y(), v.z()));
}
void GLShader::setUniformVec4(const std::string& name, const Vec4& v) {
    KY_WITH_UNIFORM(glUniform4f(location, v.x(), v.y(), v.z(), v.w()));
}
// Sends the components in r, g, b, a order just as the Color gives them; no premultiplying or
// scaling happens here.
void GLShader::setUniformColor(const std::string& name, const Color& c) {
    KY_WITH_UNIFORM(glUniform4f(location, c.r(), c.g(), c.b(), c.a()));
}
// Also the call for an array of samplers, which GL lets be set only through the 1i and 1iv forms.
void GLShader::setUniform1iv(const std::string& name, const int* values, int count) {
    KY_WITH_UNIFORM(glUniform1iv(location, count, values));
}
// In the array setters count is the number of vectors, not of numbers: a count of 3 here reads 6
// ints from values.
void GLShader::setUniform2iv(const std::string& name, const int* values, int count) {
    KY_WITH_UNIFORM(glUniform2iv(location, count, values));
}
void GLShader::setUniform3iv(const std::string& name, const int* values, int count) {
    KY_WITH_UNIFORM(glUniform3iv(location, count, values));
}
void GLShader::setUniform4iv(const std::string& name, const int* values, int count) {
    KY_WITH_UNIFORM(glUniform4iv(location, count, values));
}
void GLShader::setUniform1fv(const std::string& name, const float* values, int count) {
    KY_WITH_UNIFORM(glUniform1fv(location, count, values));
}
void GLShader::setUniform2fv(const std::string& name, const float* values, int count) {
    KY_WITH_UNIFORM(glUniform2fv(location, count, values));
}
void GLShader::setUniform3fv(const std::string& name, const float* values, int count) {
    KY_WITH_UNIFORM(glUniform3fv(location, count, values));
}
// A count of 2 reads 8 floats.
void GLShader::setUniform4fv(const std::string& name, const float* values, int count) {
    KY_WITH_UNIFORM(glUniform4fv(location, count, values));
}
// Reads 16 floats for each matrix, so a single matrix is passed with a count of 1.
void GLShader::setUniformMatrix4fv(const std::string& name, const float* values, int count) {
    KY_WITH_UNIFORM(glUniformMatrix4fv(location, count, GL_FALSE, values));
}

void GLShader::setUniformAffineArray(const std::string& name, const Affine* values, int count) {
    // Must come before the reserve, where a negative count cast to size_t would turn into an
    // enormous size.
    if (count <= 0 || !values) return;
    std::vector<float> matrices;
    matrices.reserve(static_cast<size_t>(count) * 9);
    for (int i = 0; i < count; ++i) {
        const Affine& m = values[i];
        // Column-major order, as GL expects without transposing. With a = d = 1, b = c = 0, tx =
        // 10 and ty = 5 the columns are (1, 0, 0), (0, 1, 0), (10, 5, 1), which take the point (2,
        // 3, 1) to (12, 8, 1).
        const float columns[9] = {m.a(), m.b(), 0.0f, m.c(), m.d(), 0.0f, m.tx(), m.ty(), 1.0f};
        matrices.insert(matrices.end(), columns, columns + 9);
    }
    KY_WITH_UNIFORM(glUniformMatrix3fv(location, count, GL_FALSE, matrices.data()));
}

#undef KY_WITH_UNIFORM

// The sampler receives the plain unit index while GL selects the unit by enum: unit 2 activates
// GL_TEXTURE0 + 2 and stores 2 in the uniform. The unit stays active afterwards.
void GLShader::setTexture(const std::string& name, uint32_t target, uint32_t textureId, int unit) {
    if (mProgram == 0) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl->glBindTexture(target, textureId);
    setUniform1i(name, unit);
}

// A location of -1, meaning an absent attribute, is dropped before the cast to unsigned would make
// it a huge index. GL ties the pointer to the array buffer bound at this moment, so bind that
// buffer first. The array stays enabled until disableAttrib. A stride of 0 means tightly packed
// values.
void GLShader::setAttribPointer(int location, int size, uint32_t type, const void* pointer, int stride) {
    if (mProgram == 0 || location < 0) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    gl->glEnableVertexAttribArray(static_cast<GLuint>(location));
    gl->glVertexAttribPointer(static_cast<GLuint>(location), size, type, GL_FALSE, stride, pointer);
}

// The ints are converted to float without normalising, so a stored 3 reaches the shader as 3.0.
void GLShader::setAttribPointer1i(int location, const void* pointer, int stride) {
    setAttribPointer(location, 1, GL_INT, pointer, stride);
}
void GLShader::setAttribPointer1f(int location, const void* pointer, int stride) {
    setAttribPointer(location, 1, GL_FLOAT, pointer, stride);
}
void GLShader::setAttribPointer2f(int location, const void* pointer, int stride) {
    setAttribPointer(location, 2, GL_FLOAT, pointer, stride);
}
void GLShader::setAttribPointer3f(int location, const void* pointer, int stride) {
    setAttribPointer(location, 3, GL_FLOAT, pointer, stride);
}
void GLShader::setAttribPointer4f(int location, const void* pointer, int stride) {
    setAttribPointer(location, 4, GL_FLOAT, pointer, stride);
}
// The forms taking a name look the location up on each call; an absent name gives -1, which
// setAttribPointer ignores.
void GLShader::setAttribPointer1f(const std::string& name, const void* pointer, int stride) {
    setAttribPointer(attribLocation(name), 1, GL_FLOAT, pointer, stride);
}
void GLShader::setAttribPointer2f(const std::string& name, const void* pointer, int stride) {
    setAttribPointer(attribLocation(name), 2, GL_FLOAT, pointer, stride);
}
void GLShader::setAttribPointer3f(const std::string& name, const void* pointer, int stride) {
    setAttribPointer(attribLocation(name), 3, GL_FLOAT, pointer, stride);
}
void GLShader::setAttribPointer4f(const std::string& name, const void* pointer, int stride) {
    setAttribPointer(attribLocation(name), 4, GL_FLOAT, pointer, stride);
}

// Accepts -1 as setAttribPointer does, so enabling and disabling can be paired without checking
// that the attribute exists.
void GLShader::disableAttrib(int location) {
    if (mProgram == 0 || location < 0) return;
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDisableVertexAttribArray(static_cast<GLuint>(location));
}

void GLShader::disableAttrib(const std::string& name) {
    disableAttrib(attribLocation(name));
}

}  // namespace KYVideoEngine::Core
