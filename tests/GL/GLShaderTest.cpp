/*
 * Builds shader programs through GLShader on a live GL context and reads the outcome back with raw
 * GL queries, so the wrapper is not checked against its own bookkeeping. The program is made on
 * the first use(); after that, locations resolve and the setters write to the program that is
 * current. The tests follow this path through a good build, failed builds, destruction, uniform
 * uploads and the source dump. The current program, the error flag and the active texture unit
 * belong to the context and outlast a single test, so the tests drain or reset them where a
 * leftover value would mislead.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Render/Core/Affine.h"
#include "Render/Core/Color.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"
#include "Render/Core/Vec4.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;
using kytest::GLCallCounter;

namespace {

// Both attributes feed an output of the stage. An unused one may be dropped by the linker, and
// glGetAttribLocation would then give -1 whatever was bound.
const char* const kVertex =
    "attribute vec2 position;\n"
    "attribute vec2 inCoords;\n"
    "varying vec2 coords;\n"
    "void main(){ coords = inCoords; gl_Position = vec4(position, 0.0, 1.0); }";
// The precision words must vanish on desktop GL.
const char* const kFragment =
    "varying mediump vec2 coords;\n"
    "uniform lowp float alpha;\n"
    "void main(){ highp vec4 c = vec4(coords, 0.0, alpha); gl_FragColor = c; }";

// Asks GL itself for the bound program, independent of what a GLShader believes. 0 means that no
// program is current.
GLint currentProgram() {
    GLint program = 0;
    openGLSuite()->glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

}  // namespace

TEST(GLShader, BuildsOnFirstUseWithPreludeAndKeepsAttributeBindings) {
    GLShader shader(kVertex, kFragment);
    EXPECT_EQ(0u, shader.program()) << "no GL before the first use";
    // Before the build a known name gives -1, just like an unknown one. The same name resolves
    // after use(), so this early answer must not be cached.
    EXPECT_EQ(-1, shader.uniformLocation("alpha"));
    // Bindings have to be given before use(), because GL applies attribute bindings only when the
    // program is linked.
    shader.bindAttribute("inCoords", 3);
    shader.bindAttribute("position", 1);
    shader.bindAttribute("position", 2);  // the first binding of a name stays
    // The capture starts right before the build, so the empty log below shows that a successful
    // build writes nothing, not even a compiler warning.
    kytest::LogCapture log;
    shader.use();
    ASSERT_NE(0u, shader.program());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(static_cast<GLint>(shader.program()), currentProgram());
    auto* gl = openGLSuite();
    // Location 1 rather than 2 shows that the second binding of position was dropped. Location 3
    // shows that the bound numbers need not be consecutive.
    EXPECT_EQ(1, gl->glGetAttribLocation(shader.program(), "position"));
    EXPECT_EQ(3, gl->glGetAttribLocation(shader.program(), "inCoords"));
    EXPECT_EQ(1, shader.attribLocation("position"));
    EXPECT_NE(-1, shader.uniformLocation("alpha"));
    EXPECT_EQ(-1, shader.uniformLocation("missing"));
    // glGetError hands out one recorded flag per call, so it is called until none is left.
    // Otherwise an older error would be blamed on the setter below.
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    shader.setUniform1f("missing", 1.0f);  // skipped without a GL error
    EXPECT_EQ(GLenum(GL_NO_ERROR), gl->glGetError());
    shader.unuse();
    EXPECT_EQ(0, currentProgram());
}

// Each case uses the same broken shader twice. A failed build leaves program() at 0, and this is
// also what makes the next use() try again.
TEST(GLShader, BrokenSourcesLogTheInfoLogLeaveProgramZeroAndRetry) {
    const struct {
        const char* vertex;
        const char* fragment;
        const char* message;
        // Stages compiled in one attempt. The vertex stage goes first and its failure ends the
        // attempt, so that case counts 1; a bad fragment stage or a failed link is reached only
        // after both compiles and counts 2.
        size_t compilesPerTry;
    } cases[] = {
        {"void main(){ gl_Position = undefinedThing; }", kFragment, "Shader vert error:\n", 1},
        {kVertex, "void main(){ gl_FragColor = nope; }", "Shader frag error:\n", 2},
        // Compiles, but the varying the fragment stage reads is never declared before it.
        {"void main(){ gl_Position = vec4(0.0); }", "varying vec4 lost;\nvoid main(){ gl_FragColor = lost; }",
         "Program error:\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        GLCallCounter counter;
        kytest::LogCapture log;
        {
            // The shader dies with this inner scope while the counter lives on, so the live count
            // afterwards includes whatever the destructor does.
            GLShader shader(c.vertex, c.fragment);
            shader.use();
            EXPECT_EQ(0u, shader.program());
            EXPECT_EQ(0, currentProgram());
            ASSERT_EQ(1u, log.lines().size());
            const std::string line = log.lines()[0];
            EXPECT_NE(std::string::npos, line.find("[WARN]"));
            const size_t at = line.find(c.message);
            ASSERT_NE(std::string::npos, at) << line;
            // Asks for at least three characters after the heading, so a bare line ending does not
            // pass for an info log. With "Program error:\n" (15 characters) found at 20, the line
            // must be longer than 37.
            EXPECT_GT(line.size(), at + std::string(c.message).size() + 2)
                << "the info log follows: " << line;
            EXPECT_EQ(c.compilesPerTry, counter.compiles());
            // Setters on a shader without a program have to return quietly and must not start a
            // build: the log and compile counts below allow only for the second use().
            shader.setUniform1f("alpha", 0.5f);
            shader.setAttribPointer2f("position", nullptr, 16);
            shader.use();
            EXPECT_EQ(2u, log.lines().size()) << "built and logged again on the next use";
            // Both attempts are added up: 2 compiles for the broken vertex stage, 4 for the other
            // two cases.
            EXPECT_EQ(2 * c.compilesPerTry, counter.compiles());
        }
        EXPECT_EQ(0u, counter.liveTotal()) << "a failed build deletes what it made";
    }
}

// GL does not remove a program that is still current; it only marks it for deletion and keeps it
// bound. The destructor therefore has to leave program 0 current as well as delete, or later draws
// would go on using a dead shader's program.
TEST(GLShader, DestroyingTheCurrentProgramLeavesProgramZeroCurrent) {
    GLCallCounter counter;
    {
        GLShader shader(kVertex, kFragment);
        shader.use();
        ASSERT_EQ(static_cast<GLint>(shader.program()), currentProgram());
        EXPECT_EQ(1u, counter.live(GLCallCounter::Program));
        EXPECT_EQ(0u, counter.live(GLCallCounter::Shader)) << "stage objects live only during the build";
    }
    EXPECT_EQ(0, currentProgram());
    EXPECT_EQ(0u, counter.liveTotal());
}

TEST(GLShader, UniformsOfEveryKindReadBack) {
    // Every uniform flows into gl_FragColor. One that does not may be removed by the linker; its
    // location would be -1, the setter would skip it without an error and the readback would fail.
    // A uniform added here must therefore join the sum too.
    const char* fragment =
        "uniform int i1; uniform ivec2 i2; uniform ivec3 i3; uniform ivec4 i4;\n"
        "uniform float f1; uniform vec2 f2; uniform vec3 f3; uniform vec4 f4;\n"
        "uniform vec2 v2; uniform vec3 v3; uniform vec4 v4; uniform vec4 colour;\n"
        "uniform int ia1[2]; uniform ivec2 ia2[2]; uniform ivec3 ia3[2]; uniform ivec4 ia4[2];\n"
        "uniform float fa1[2]; uniform vec2 fa2[2]; uniform vec3 fa3[2]; uniform vec4 fa4[2];\n"
        "uniform mat4 m4[2]; uniform mat3 affine[2]; uniform sampler2D tex;\n"
        "void main(){\n"
        "  float s = float(i1 + i2.x + i2.y + i3.x + i3.y + i3.z + i4.x + i4.y + i4.z + i4.w);\n"
        "  s += f1 + f2.x + f2.y + f3.x + f3.y + f3.z + f4.x + f4.y + f4.z + f4.w;\n"
        "  s += v2.x + v2.y + v3.x + v3.y + v3.z + v4.x + v4.y + v4.z + v4.w + colour.r + colour.a;\n"
        "  for (int k = 0; k < 2; k++) {\n"
        "    s += float(ia1[k] + ia2[k].x + ia2[k].y + ia3[k].x + ia3[k].y + ia3[k].z);\n"
        "    s += float(ia4[k].x + ia4[k].y + ia4[k].z + ia4[k].w);\n"
        "    s += fa1[k] + fa2[k].x + fa2[k].y + fa3[k].x + fa3[k].y + fa3[k].z;\n"
        "    s += fa4[k].x + fa4[k].y + fa4[k].z + fa4[k].w;\n"
        "    s += m4[k][0][0] + m4[k][1][2] + m4[k][3][3] + affine[k][0][0] + affine[k][1][0] + "
        "affine[k][2][1];\n"
        "    s += affine[k][0][1] + affine[k][1][1] + affine[k][2][0] + affine[k][2][2] + m4[k][2][1];\n"
        "  }\n"
        "  gl_FragColor = vec4(s) + texture2D(tex, vec2(0.5));\n"
        "}";
    GLShader shader("void main(){ gl_Position = vec4(0.0); }", fragment);
    // The glUniform calls write to the current program, so use() comes before the setters and the
    // shader stays in use until the end of the test.
    shader.use();
    ASSERT_NE(0u, shader.program());
    // The components of each vector differ from one another, so a swapped or shifted component
    // shows up in the readback.
    shader.setUniform1i("i1", 7);
    shader.setUniform2i("i2", 1, 2);
    shader.setUniform3i("i3", 3, 4, 5);
    shader.setUniform4i("i4", 6, 7, 8, 9);
    shader.setUniform1f("f1", 0.5f);
    shader.setUniform2f("f2", 1.5f, 2.5f);
    shader.setUniform3f("f3", 3.5f, 4.5f, 5.5f);
    shader.setUniform4f("f4", 6.5f, 7.5f, 8.5f, 9.5f);
    shader.setUniformVec2("v2", Vec2(-1.0f, -2.0f));
    shader.setUniformVec3("v3", Vec3(-3.0f, -4.0f, -5.0f));
    shader.setUniformVec4("v4", Vec4(-6.0f, -7.0f, -8.0f, -9.0f));
    shader.setUniformColor("colour", Color(0.1f, 0.2f, 0.3f, 0.4f));
    // Eight values are two elements of the widest type, ivec4. The narrower types read only the
    // front of the array: two ivec3 take six values, which makes ia3[1] equal {4, 5, 6}. The count
    // passed below is in elements, not in ints.
    const int ints[] = {1, 2, 3, 4, 5, 6, 7, 8};
    shader.setUniform1iv("ia1", ints, 2);
    shader.setUniform2iv("ia2", ints, 2);
    shader.setUniform3iv("ia3", ints, 2);
    shader.setUniform4iv("ia4", ints, 2);
    // Multiples of a quarter are exact in binary floating point, so these can be compared with
    // EXPECT_EQ.
    const float floats[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
    shader.setUniform1fv("fa1", floats, 2);
    shader.setUniform2fv("fa2", floats, 2);
    shader.setUniform3fv("fa3", floats, 2);
    shader.setUniform4fv("fa4", floats, 2);
    float matrices[32];
    // Each entry holds its own index, so the second matrix starts at 16 and any transposition
    // would change the order read back.
    for (int i = 0; i < 32; ++i) matrices[i] = static_cast<float>(i);
    shader.setUniformMatrix4fv("m4", matrices, 2);
    const Affine affines[] = {Affine(), Affine(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f)};
    shader.setUniformAffineArray("affine", affines, 2);
    auto* gl = openGLSuite();
    // Clears older flags, so the error check at the end speaks for setTexture and the queries
    // after it.
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    // The last argument is the texture unit: the sampler reads back as 3, and unit 3 is left
    // active.
    shader.setTexture("tex", GL_TEXTURE_2D, 0, 3);

    const GLuint program = shader.program();
    // glGetUniformiv writes only as many values as the uniform's type has. The rest keep the zeros
    // from the initialiser, so the ivec2 (1, 2) compares as {1, 2, 0, 0}.
    auto ints4 = [&](const char* name) {
        std::array<GLint, 4> v{};
        gl->glGetUniformiv(program, gl->glGetUniformLocation(program, name), v.data());
        return v;
    };
    // Sixteen floats are room for the largest type read here, a mat4. Smaller types fill only the
    // front.
    auto floats16 = [&](const char* name) {
        std::array<GLfloat, 16> v{};
        gl->glGetUniformfv(program, gl->glGetUniformLocation(program, name), v.data());
        return v;
    };
    EXPECT_EQ(7, ints4("i1")[0]);
    EXPECT_EQ((std::array<GLint, 4>{1, 2, 0, 0}), ints4("i2"));
    EXPECT_EQ((std::array<GLint, 4>{3, 4, 5, 0}), ints4("i3"));
    EXPECT_EQ((std::array<GLint, 4>{6, 7, 8, 9}), ints4("i4"));
    EXPECT_EQ(0.5f, floats16("f1")[0]);
    EXPECT_EQ(2.5f, floats16("f2")[1]);
    EXPECT_EQ(5.5f, floats16("f3")[2]);
    EXPECT_EQ(9.5f, floats16("f4")[3]);
    EXPECT_EQ(-2.0f, floats16("v2")[1]);
    EXPECT_EQ(-5.0f, floats16("v3")[2]);
    EXPECT_EQ(-9.0f, floats16("v4")[3]);
    const auto colour = floats16("colour");
    EXPECT_FLOAT_EQ(0.1f, colour[0]);
    EXPECT_FLOAT_EQ(0.4f, colour[3]);
    // Reading element 1 proves both the element count and the stride: the pair ia2[1] starts at
    // the third int, giving 3 and 4.
    EXPECT_EQ(2, ints4("ia1[1]")[0]);
    EXPECT_EQ((std::array<GLint, 4>{3, 4, 0, 0}), ints4("ia2[1]"));
    EXPECT_EQ((std::array<GLint, 4>{4, 5, 6, 0}), ints4("ia3[1]"));
    EXPECT_EQ((std::array<GLint, 4>{5, 6, 7, 8}), ints4("ia4[1]"));
    EXPECT_EQ(0.5f, floats16("fa1[1]")[0]);
    EXPECT_EQ(1.0f, floats16("fa2[1]")[1]);
    EXPECT_EQ(1.5f, floats16("fa3[1]")[2]);
    EXPECT_EQ(2.0f, floats16("fa4[1]")[3]);
    const auto m4 = floats16("m4[1]");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<float>(16 + i), m4[i]) << "column-major, untransposed";
    // A mat3 comes back as nine floats, column by column and without padding. A default Affine has
    // to arrive as the identity.
    const auto identity = floats16("affine[0]");
    EXPECT_EQ((std::array<GLfloat, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}),
              (std::array<GLfloat, 9>{identity[0], identity[1], identity[2], identity[3], identity[4],
                                      identity[5], identity[6], identity[7], identity[8]}));
    // Affine(a 1, b 2, c 3, d 4, tx 5, ty 6): columns (a, b, 0), (c, d, 0), (tx, ty, 1).
    const auto general = floats16("affine[1]");
    EXPECT_EQ((std::array<GLfloat, 9>{1, 2, 0, 3, 4, 0, 5, 6, 1}),
              (std::array<GLfloat, 9>{general[0], general[1], general[2], general[3], general[4], general[5],
                                      general[6], general[7], general[8]}));
    EXPECT_EQ(3, ints4("tex")[0]);
    GLint active = 0;
    gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(GL_TEXTURE0 + 3, active);
    // The active unit is context state, so unit 0 is selected again before other tests bind
    // textures.
    gl->glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(GLenum(GL_NO_ERROR), gl->glGetError());
    shader.unuse();
}

TEST(GLShader, DumpSourcesLogsBothSourcesFramed) {
    // The two sets of texts differ only in case, and find() is case-sensitive, so the dump passes
    // only if setSources replaced what the constructor was given. Neither text is GLSL, which does
    // no harm because nothing here builds the program.
    GLShader shader("VERTEX TEXT", "FRAGMENT TEXT");
    shader.setSources("vertex text", "fragment text");
    kytest::LogCapture log;
    shader.dumpSources();
    const auto lines = log.lines();
    // Each source shares one log entry with its heading, line break included, so two sources and
    // two frame lines make four entries.
    ASSERT_EQ(4u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("********** begin glsl shader **********"));
    EXPECT_NE(std::string::npos, lines[1].find("**********Vertex Shader:------->\nvertex text"));
    EXPECT_NE(std::string::npos, lines[2].find("**********Fragment Shader:----->\nfragment text"));
    EXPECT_NE(std::string::npos, lines[3].find("********** end glsl shader **********"));
}
