/*
 * Draws a layer's picture with one of two glitch looks, sliced bands with a shifted colour channel
 * or a fine wave. load() takes type and speed either as fixed values or as frame tracks, and
 * update() moves tracked values to the current frame. A change of type sets mShaderDirty, which
 * draw() answers by building a new program, while a change of speed only alters the iTime uniform.
 * The GL program is created in draw() alone, so load() and update() make no shader themselves.
 */
#include "Render/Effects/SuperGlitch.h"

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec2i.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

// Static object whose constructor runs at static initialisation, tying SuperGlitch to its match
// name.
const RenderEffectRegistrar<SuperGlitch> registrar(SuperGlitch::kMatchName);

// The hash constants are part of the look: every instance shows the same
// pattern at the same effect time.
const char* const kSlices =
    "varying vec2 uv;\n"
    "uniform sampler2D videoTexture;\n"
    "uniform float iTime;\n"
    "const float AMT = 0.2;\n"
    "const float SPEED = 0.6;\n"
    "float random2d(vec2 n) {\n"
    "    return fract(sin(dot(n, vec2(12.9898, 4.1414))) * 43758.5453);\n"
    "}\n"
    "float randomRange(vec2 seed, float lo, float hi) {\n"
    "    return lo + random2d(seed) * (hi - lo);\n"
    "}\n"
    "float insideRange(float v, float bottom, float top) {\n"
    "    return step(bottom, v) - step(top, v);\n"
    "}\n"
    "void main() {\n"
    "    float time = floor(iTime * SPEED * 60.0);\n"
    "    vec4 outCol = texture2D(videoTexture, uv);\n"
    "    for (int n = 0; n < 5; n++) {\n"
    "        float i = float(n);\n"
    "        if (i >= 10.0 * AMT) break;\n"
    "        float sliceY = random2d(vec2(time, 2345.0 + i));\n"
    "        float sliceH = random2d(vec2(time, 9035.0 + i)) * 0.25;\n"
    "        float hOffset = randomRange(vec2(time, 9625.0 + i), -AMT / 2.0, AMT / 2.0);\n"
    "        if (insideRange(uv.y, sliceY, fract(sliceY + sliceH)) == 1.0) {\n"
    "            outCol = texture2D(videoTexture, vec2(uv.x + hOffset, uv.y));\n"
    "        }\n"
    "    }\n"
    "    float maxColOffset = AMT / 6.0;\n"
    "    float rnd = random2d(vec2(time, 9545.0));\n"
    "    vec2 colOffset = vec2(randomRange(vec2(time, 9545.0), -maxColOffset, maxColOffset),\n"
    "                          randomRange(vec2(time, 7205.0), -maxColOffset, maxColOffset));\n"
    "    if (rnd < 0.33) {\n"
    "        outCol.r = texture2D(videoTexture, uv + colOffset).r;\n"
    "    } else if (rnd < 0.66) {\n"
    "        outCol.g = texture2D(videoTexture, uv + colOffset).g;\n"
    "    } else {\n"
    "        outCol.b = texture2D(videoTexture, uv + colOffset).b;\n"
    "    }\n"
    "    gl_FragColor = outCol;\n"
    "}\n";

// r is 0 at effect time 0 (and at every frame with speed 0), where both
// branches would divide by it: there the picture takes both branches'
// limit, unbent, each colour channel times itself.
const char* const kWave =
    "varying vec2 uv;\n"
    "uniform sampler2D videoTexture;\n"
    "uniform float iTime;\n"
    "uniform vec2 texSize;\n"
    "float rand(vec2 c) {\n"
    "    return fract(sin(dot(c, vec2(12.9898, 78.233))) * 43758.5453);\n"
    "}\n"
    "void main() {\n"
    "    vec2 p = uv * texSize;\n"
    "    float r = rand(vec2(iTime, iTime)) * 4.0;\n"
    "    vec4 c;\n"
    "    if (r < 1e-4) {\n"
    "        c = texture2D(videoTexture, uv);\n"
    "        c = vec4(c.rgb * c.rgb, c.a);\n"
    "    } else if (mod(p.y, r) > r / 8.0) {\n"
    "        float o = sin(p.y / r * iTime) * r * 2.0;\n"
    "        vec2 q = vec2(p.x + o, p.y + o / 2.0) / texSize;\n"
    "        c = texture2D(videoTexture, q);\n"
    "        c.r *= texture2D(videoTexture, q + o * r * vec2(0.005, 0.0)).r;\n"
    "        c.g *= texture2D(videoTexture, q).g;\n"
    "        c.b *= texture2D(videoTexture, q - o * r * vec2(0.005, 0.0)).b;\n"
    "    } else {\n"
    "        vec2 q = vec2(p.x - r * 4.0, p.y + r / 2.0) / texSize;\n"
    "        c = texture2D(videoTexture, q);\n"
    "        c.r *= texture2D(videoTexture, q + r * vec2(0.05, 0.0)).r;\n"
    "        c.g *= texture2D(videoTexture, q).g;\n"
    "        c.b *= texture2D(videoTexture, q - r * vec2(0.05, 0.0)).b;\n"
    "    }\n"
    "    gl_FragColor = c * 1.5;\n"
    "}\n";

}  // namespace

SuperGlitch::SuperGlitch(RenderLayer* owner) : RenderEffect(owner) {}

// mShader is not in the list, so the copy starts without a program and its first draw() builds one
// for the copied mGlitchType.
SuperGlitch::SuperGlitch(const SuperGlitch& other)
    : RenderEffect(other),
      mTracksLoaded(other.mTracksLoaded),
      mTypeTrack(other.mTypeTrack),
      mSpeedTrack(other.mSpeedTrack),
      mGlitchType(other.mGlitchType),
      mSpeed(other.mSpeed),
      mQuadBuffer(other.mQuadBuffer) {}

SuperGlitch::~SuperGlitch() = default;

std::string SuperGlitch::matchName() const {
    return kMatchName;
}

// True after any data file whose root is an object, even if its tracks hold a single value; inline
// data gives false.
bool SuperGlitch::isAnimated() const {
    return mTracksLoaded;
}

// The name "uv" must match the varying that both fragment sources read, and "input_uv" the
// attribute that draw() binds to location 1.
std::string SuperGlitch::vertexSource() {
    return effectVertexShader("flip", "input_uv", "uv");
}

// Type 1 picks the slices; every other value, including 0 and negatives, picks the wave.
const char* SuperGlitch::fragmentSource(int32_t glitchType) {
    return glitchType == 1 ? kSlices : kWave;
}

void SuperGlitch::load(const rapidjson::Value& entry, Config* config) {
    // Cleared first, so that after inline or unusable data update() no longer consults tracks left
    // from an earlier load.
    mTracksLoaded = false;
    const EffectDataJson data(entry, config);
    const rapidjson::Value* value = data.value();
    if (!value) return;
    if (!data.isFile()) {
        int32_t type = 0;
        float speed = 0.0f;
        // Both entries are read into locals before either member changes, so a bad second entry
        // cannot leave a new type with the old speed. [1, 0.5] sets type 1 and speed 0.5; [1] is
        // too short and changes nothing. Entries past the second are ignored.
        if (value->IsArray() && value->Size() >= 2 && readJsonInt((*value)[0], type) &&
            readJsonFloat((*value)[1], speed)) {
            if (type != mGlitchType) mShaderDirty = true;
            mGlitchType = type;
            mSpeed = speed;
        }
        return;
    }
    if (!value->IsObject()) return;
    mTracksLoaded = true;
    for (const auto& member : value->GetObject()) {
        if (jsonNameIs(member.name, "type")) {
            // Starts from the type in force, and the program is marked for rebuilding only if the
            // track's value differs from it.
            int32_t first = mGlitchType;
            if (mTypeTrack.read(member.value, first) && first != mGlitchType) {
                mGlitchType = first;
                mShaderDirty = true;
            }
        } else if (jsonNameIs(member.name, "speed")) {
            // Read into a local, so an unreadable member leaves the previous speed track and speed
            // in place.
            FrameTrack run;
            if (!EffectDataJson::readFrameTrack(member.value, run)) continue;
            mSpeedTrack = run;
            // The first entry applies until update() looks up a frame, and for good when it is the
            // only one.
            if (!mSpeedTrack.empty()) mSpeed = mSpeedTrack.mValues.entries().front();
        }
    }
}

void SuperGlitch::update(const TimeUnit& time) {
    if (mTracksLoaded) {
        const int64_t frame = time.frame();
        int32_t type = mGlitchType;
        // Tracks with one entry are skipped, as load() has already applied their value. The lookup
        // writes to a local so that the old type is still there to compare; without that
        // comparison the shader would be rebuilt at every update.
        if (mTypeTrack.size() > 1 && mTypeTrack.lookup(frame, type) && type != mGlitchType) {
            mGlitchType = type;
            mShaderDirty = true;
        }
        // Speed is written straight into the member, since it reaches the shader as a uniform and
        // needs no rebuild.
        if (mSpeedTrack.mValues.size() > 1) mSpeedTrack.lookup(frame, mSpeed);
    }
    RenderEffect::update(time);
}

void SuperGlitch::draw(GLTexture input, const TimeUnit& time) {
    if (input.id() == 0) return;
    if (mShaderDirty || !mShader) {
        mShader = std::make_unique<GLShader>(vertexSource(), fragmentSource(mGlitchType));
        // GL applies attribute locations when a program is linked, so they are set directly after
        // construction, before the program is used.
        mShader->bindAttribute("position", 0);
        mShader->bindAttribute("input_uv", 1);
        mShaderDirty = false;
        ++mProgramBuilds;
    }
    // The uniforms are set only once the buffer is bound, and drawAndUnbind() ends what bind()
    // began; if bind() fails, nothing is drawn.
    if (!mQuadBuffer.bind(*mShader, input)) return;
    GLShader& shader = *mShader;
    shader.setTexture("videoTexture", GL_TEXTURE_2D, input.id(), 0);
    // Speed scales the effect's clock. At 0.1 s and speed 1, iTime is 0.1 and the slices use step
    // floor(0.1 * 36) = 3; at speed 2 they use floor(7.2) = 7. The product is formed in double and
    // narrowed last.
    shader.setUniform1f("iTime", static_cast<float>(time.seconds() * static_cast<double>(mSpeed)));
    // Only the wave reads texSize, as the unit of its bands. With r = 2 the bands repeat every 2
    // units down, and rows more than 0.25 into a band take the sine branch, so a preview-scaled
    // size keeps the bands in step with the scaled view.
    const Vec2i view = PreviewScale(*this).scaleSize(owner() ? owner()->bounds().mSize : Vec2i());
    shader.setUniform2f("texSize", static_cast<float>(view.x()), static_cast<float>(view.y()));
    mQuadBuffer.drawAndUnbind(shader);
}

}  // namespace KYVideoEngine::Core
