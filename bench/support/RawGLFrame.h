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
// precision prelude in front, "position" at location 0 and "inCoords" or
// "input_uv" at 1), and the full-screen quad drawn as a fan. Uniforms keep
// the values set once; extra textures (a look-up table, say) are bound
// again every frame.
//
// Effects of several passes or geometry of their own add to it: further
// passes (each with its program, drawn in order), further targets of their
// own size that later passes read, a clear or a blend per pass, and vertex
// lists other than the quad. The setters act on the current pass: the first
// one until addPass or usePass picks another.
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

    // Whether every pass's stages compiled and its program linked.
    bool isValid() const { return mValid; }
    void setUniform1i(const char* name, int v0);
    void setUniform1f(const char* name, float v0);
    void setUniform2f(const char* name, float v0, float v1);
    void setUniform3f(const char* name, float v0, float v1, float v2);
    void setUniform4f(const char* name, float v0, float v1, float v2, float v3);
    void setUniform1fv(const char* name, const float* values, int count);
    // Column-major, not transposed.
    void setUniformMatrix3fv(const char* name, const float* values);
    void setUniformMatrix4fv(const char* name, const float* values);
    // Bound to the unit for the sampler on every frame.
    void addTexture(const char* sampler, uint32_t texture, int unit);

    // A further pass, drawn after the others; it becomes the current one.
    // Returns its index.
    int addPass(const std::string& vertexSource, const std::string& fragmentSource,
                const char* inputSampler = "texture");
    void usePass(int pass);
    // A further target (its own framebuffer and texture) of that size;
    // returns its index. Target 0 is the frame's own, read back.
    int addTarget(int width, int height);
    // The frame's own target at another size than the picture's (an effect
    // whose output box differs from its input); the picture's region of it
    // is read back.
    void setTargetSize(int width, int height);
    // The current pass draws into target and samples source: -1 the moving
    // picture, otherwise that target's texture.
    void setTarget(int target, int source = -1);
    // The current pass clears its target to the colour first.
    void setClear(float r, float g, float b, float a);
    // The current pass blends with these factors (it does not otherwise).
    void setBlend(uint32_t srcRgb, uint32_t dstRgb, uint32_t srcAlpha, uint32_t dstAlpha);
    // The current pass draws these vertices (x, y, then coordFloats floats
    // for attribute 1) in the mode instead of the full-screen fan.
    void setGeometry(const std::vector<float>& vertices, int coordFloats, uint32_t mode);
    void setGeometry(const Geometry& geometry);

    // One frame: upload the picture, draw every pass, read the picture's
    // region of the frame's target back into the picture's read-back room.
    void frame(MovingPicture& picture);
    // Every pass, with the texture where the moving picture would be, into
    // their targets; the frame's own target stays bound (frames chain: a
    // second frame draws the first's target).
    void draw(uint32_t texture);
    // The texture the picture is uploaded into, and the target's.
    uint32_t sourceTexture() const { return mSource; }
    uint32_t targetTexture() const { return mTargets[0].texture; }

private:
    struct Extra {
        int location;
        uint32_t texture;
        int unit;
    };
    struct Pass {
        uint32_t program = 0;
        uint32_t buffer = 0;
        uint32_t indexBuffer = 0;
        Geometry geometry;
        bool depth = false;
        int inputSampler = -1;
        int target = 0;
        int source = -1;
        bool clear = false;
        float clearColour[4] = {0, 0, 0, 0};
        bool blend = false;
        uint32_t blendFactors[4] = {0, 0, 0, 0};
        std::vector<Extra> extras;
    };
    struct Target {
        uint32_t framebuffer = 0;
        uint32_t texture = 0;
        uint32_t depth = 0;
        int width = 0;
        int height = 0;
    };

    Pass makePass(const std::string& vertexSource, const std::string& fragmentSource,
                  const Geometry& geometry, const char* inputSampler);
    static void uploadGeometry(Pass& pass);
    static Target makeTarget(int width, int height, bool depth);
    static void deleteTarget(Target& target);
    static void drawGeometry(const Pass& pass);
    Pass& current() { return mPasses[mCurrent]; }

    bool mValid = true;
    uint32_t mSource = 0;
    std::vector<Target> mTargets;
    std::vector<Pass> mPasses;
    size_t mCurrent = 0;
};

// The raw-GL frame at the size (a plain texture copy), timed per iteration.
void runRawGLFrame(benchmark::State& state, int width, int height);

}  // namespace kybench
