#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Render/GL/GLBase.h"

namespace KYVideoEngine::Core {

class Affine;
class Color;
class Vec2;
class Vec3;
class Vec4;

// A GLSL program from a vertex and a fragment source, compiled and linked on
// its first use, with cached uniform and attribute locations. The sources have
// no #version line; a prelude makes the GLSL ES precision words harmless on
// desktop GL. A failed build is logged, leaves program 0 (so setters do
// nothing and draws produce nothing) and is tried again on the next use.
// Setters do not make the program current: call use() first.
class GLShader : public GLBase {
public:
    GLShader(std::string vertexSource, std::string fragmentSource);
    ~GLShader() override;
    GLShader(const GLShader&) = delete;
    GLShader& operator=(const GLShader&) = delete;

    // Replaces both sources; a program already built stays in place.
    void setSources(std::string vertexSource, std::string fragmentSource);
    // Location of an attribute for the next link; a name keeps its first one.
    void bindAttribute(const std::string& name, int location);

    // Builds when there is no program yet, then makes it current (0 when the
    // build failed).
    void use();
    void unuse();

    uint32_t program() const { return mProgram; }
    // The location, cached once the program is built; -1 when absent or
    // unbuilt.
    int uniformLocation(const std::string& name);
    int attribLocation(const std::string& name);

    // Logs both sources (without prelude) at info level.
    void dumpSources() const;

    void setUniform1i(const std::string& name, int v0);
    void setUniform2i(const std::string& name, int v0, int v1);
    void setUniform3i(const std::string& name, int v0, int v1, int v2);
    void setUniform4i(const std::string& name, int v0, int v1, int v2, int v3);
    void setUniform1f(const std::string& name, float v0);
    void setUniform2f(const std::string& name, float v0, float v1);
    void setUniform3f(const std::string& name, float v0, float v1, float v2);
    void setUniform4f(const std::string& name, float v0, float v1, float v2, float v3);
    void setUniformVec2(const std::string& name, const Vec2& v);
    void setUniformVec3(const std::string& name, const Vec3& v);
    void setUniformVec4(const std::string& name, const Vec4& v);
    void setUniformColor(const std::string& name, const Color& c);
    void setUniform1iv(const std::string& name, const int* values, int count);
    void setUniform2iv(const std::string& name, const int* values, int count);
    void setUniform3iv(const std::string& name, const int* values, int count);
    void setUniform4iv(const std::string& name, const int* values, int count);
    void setUniform1fv(const std::string& name, const float* values, int count);
    void setUniform2fv(const std::string& name, const float* values, int count);
    void setUniform3fv(const std::string& name, const float* values, int count);
    void setUniform4fv(const std::string& name, const float* values, int count);
    // Column-major 4 by 4 matrices, not transposed.
    void setUniformMatrix4fv(const std::string& name, const float* values, int count);
    // Each affine as the 3 by 3 matrix with columns (a, b, 0), (c, d, 0), (tx, ty, 1).
    void setUniformAffineArray(const std::string& name, const Affine* values, int count);
    // Binds the texture to the unit and points the sampler at it; the binding
    // happens even when the sampler is absent, but only with a program.
    void setTexture(const std::string& name, uint32_t target, uint32_t textureId, int unit);

    // pointer: a byte offset into the bound array buffer (or a client pointer).
    void setAttribPointer1i(int location, const void* pointer, int stride);
    void setAttribPointer1f(int location, const void* pointer, int stride);
    void setAttribPointer2f(int location, const void* pointer, int stride);
    void setAttribPointer3f(int location, const void* pointer, int stride);
    void setAttribPointer4f(int location, const void* pointer, int stride);
    void setAttribPointer1f(const std::string& name, const void* pointer, int stride);
    void setAttribPointer2f(const std::string& name, const void* pointer, int stride);
    void setAttribPointer3f(const std::string& name, const void* pointer, int stride);
    void setAttribPointer4f(const std::string& name, const void* pointer, int stride);
    void disableAttrib(int location);
    void disableAttrib(const std::string& name);

private:
    bool build();
    void setAttribPointer(int location, int size, uint32_t type, const void* pointer, int stride);

    std::string mVertexSource;
    std::string mFragmentSource;
    uint32_t mProgram = 0;
    std::map<std::string, int32_t> mUniformLocations;
    std::map<std::string, int32_t> mAttributeLocations;
};

}  // namespace KYVideoEngine::Core
