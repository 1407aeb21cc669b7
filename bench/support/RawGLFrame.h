#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kybench {

// The GL benchmarks' shared floor: one headless context for the whole run
// (Mesa's software rasteriser), a moving picture uploaded every frame, and
// the raw-GL frame that any engine path pays at least (upload, one
// full-screen textured quad, read-back), written straight against GL.

// Makes the context on first use; false without one.
bool ensureHeadlessContext();

// A picture whose pixels change every frame, and room to read a frame back.
struct MovingPicture {
    MovingPicture(int width, int height);
    void advance() { pixels[counter++ % pixels.size()] ^= 0xFF; }

    int width;
    int height;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> readBack;
    size_t counter = 0;
};

// An RGBA8 texture of the size without contents, linear and clamped.
uint32_t makeRgbaTexture(int width, int height);
// Uploads the picture's pixels into the texture.
void uploadPicture(uint32_t texture, const MovingPicture& picture);
// Reads the bound framebuffer back into the picture's read-back room.
void readBackPicture(MovingPicture& picture);

// A pass written straight against GL, the floor of an engine pass that
// runs the same program: a framebuffer with an RGBA8 target texture, a
// source texture the moving picture is uploaded into every frame, one
// program built from the given vertex and fragment texts (the engine's
// precision prelude in front, "position" at location 0 and "inCoords" at 1),
// and the full-screen quad drawn as a fan. Uniforms keep the values set
// once; extra textures (a look-up table, say) are bound again every frame.
class RawGLFrame {
public:
    // What a pass draws when it is not the full-screen quad: vertices of
    // interleaved floats (stride bytes each), the attributes in them (bound
    // to locations 0, 1, ... in order), optional indices, the draw mode,
    // and whether the pass blends (source alpha over) or tests depth
    // against a depth buffer of its own (both clear the target first).
    struct Geometry {
        struct Attribute {
            std::string name;
            int size;
            int offset;
        };
        std::vector<float> vertices;
        std::vector<uint32_t> indices;
        std::vector<Attribute> attributes;
        int stride = 16;
        uint32_t mode = 0x0006;  // GL_TRIANGLE_FAN
        bool blend = false;
        bool depth = false;
        // Cleared to transparent before the draw (a mesh that leaves gaps).
        bool clear = false;
    };
    // The full-screen quad: "position" and "inCoords", two floats each.
    static Geometry quad();

    RawGLFrame(int width, int height, const std::string& vertexSource, const std::string& fragmentSource,
               const char* inputSampler = "texture");
    RawGLFrame(int width, int height, const std::string& vertexSource, const std::string& fragmentSource,
               const Geometry& geometry, const char* inputSampler);
    ~RawGLFrame();
    RawGLFrame(const RawGLFrame&) = delete;
    RawGLFrame& operator=(const RawGLFrame&) = delete;

    // Whether both stages compiled and the program linked.
    bool isValid() const { return mValid; }
    void setUniform1f(const char* name, float v0);
    void setUniform2f(const char* name, float v0, float v1);
    void setUniform3f(const char* name, float v0, float v1, float v2);
    void setUniform4f(const char* name, float v0, float v1, float v2, float v3);
    void setUniform1i(const char* name, int v0);
    // Column-major, not transposed.
    void setUniformMatrix3fv(const char* name, const float* values);
    void setUniformMatrix4fv(const char* name, const float* values);
    // Bound to the unit for the sampler on every frame.
    void addTexture(const char* sampler, uint32_t texture, int unit);

    // One frame: upload the picture, draw it through the program, read the
    // target back into the picture's read-back room.
    void frame(MovingPicture& picture);
    // One pass of the texture through the program into the target, which
    // stays bound (passes chain: a second pass draws the first's target).
    void draw(uint32_t texture);
    // The texture the picture is uploaded into, and the target's.
    uint32_t sourceTexture() const { return mSource; }
    uint32_t targetTexture() const { return mTarget; }

private:
    int mWidth;
    int mHeight;
    bool mValid = false;
    uint32_t mFramebuffer = 0;
    uint32_t mTarget = 0;
    uint32_t mSource = 0;
    uint32_t mProgram = 0;
    uint32_t mBuffer = 0;
    uint32_t mIndexBuffer = 0;
    uint32_t mDepth = 0;
    Geometry mGeometry;
    int mInputSampler = -1;
    struct Extra {
        int location;
        uint32_t texture;
        int unit;
    };
    std::vector<Extra> mExtras;
};

// The raw-GL frame at the size (a plain texture copy), timed per iteration.
void runRawGLFrame(benchmark::State& state, int width, int height);

}  // namespace kybench
