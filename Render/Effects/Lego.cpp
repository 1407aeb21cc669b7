/*
 * Draws the picture as bricks whose relief is worked out per fragment from the position inside the
 * brick, with no geometry or extra texture. update keeps the last accepted size, setUniforms turns
 * it into a brick count, and the shader multiplies the colour sampled at the brick's corner by
 * twice the relief. A relief of 0.5 therefore leaves the colour as it is, and other values darken
 * or lighten it. The ring of the stud covers radii 0.27 to 0.3 of a brick.
 */
#include "Render/Effects/Lego.h"

#include <algorithm>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<Lego> registrar(Lego::kMatchName);

// sub runs from -0.5 to 0.5 across a brick; ppg is the brick's width in
// pixels, which keeps the stud's edges one pixel soft at any size.
const char* const kFragment =
    "varying vec2 uv;\n"
    "uniform sampler2D videoTexture;\n"
    "uniform vec2 viewPort;\n"
    "uniform vec2 gridRes;\n"
    "const float studRadius = 0.3;\n"
    "const float studHeight = 0.2;\n"
    "const float studBorder = 0.03;\n"
    "void main() {\n"
    "    vec2 g = uv * gridRes;\n"
    "    vec2 cell = floor(g);\n"
    "    vec4 base = texture2D(videoTexture, cell / gridRes);\n"
    "    vec2 sub = g - cell - vec2(0.5);\n"
    "    float rad = length(sub);\n"
    "    float light = smoothstep(-studRadius, studRadius, sub.y);\n"
    "    float ppg = viewPort.x / gridRes.x;\n"
    "    float ringDistance = abs(rad - 0.285);\n"
    "    vec4 ring = vec4(vec3(light),\n"
    "                     ringDistance <= 0.015 ? 0.5 * clamp(ppg * (0.015 - ringDistance), 0.0, 1.0) : "
    "0.0);\n"
    "    vec4 right = vec4(vec3(0.3), 0.5 - sub.x <= studBorder ? 0.3 : 0.0);\n"
    "    vec4 bottom = vec4(vec3(0.3), 0.5 + sub.y <= studBorder ? 0.3 : 0.0);\n"
    "    vec4 f = vec4(0.5, 0.5, 0.5, 1.0);\n"
    "    f = mix(f, ring, ring.a);\n"
    "    if (abs(sub.x) <= studRadius - 1.0 / ppg && sub.y <= 0.0) {\n"
    "        float angle = acos(sub.x / studRadius);\n"
    "        float yInt = -sin(angle) * studRadius;\n"
    "        float v = 0.5 * smoothstep(0.0, studHeight, (yInt - sub.y) * 1.5 * exp(-sub.x * sub.x));\n"
    "        float sideAlpha = sub.y <= yInt ? 1.0 : clamp(1.0 - ppg * abs(rad - studRadius), 0.0, 1.0);\n"
    "        f = mix(f, vec4(vec3(v), sideAlpha), 0.5 * sideAlpha);\n"
    "    }\n"
    "    f = mix(f, right, right.a);\n"
    "    f = mix(f, bottom, bottom.a);\n"
    "    gl_FragColor = vec4(base.rgb * 2.0 * f.rgb, base.a);\n"
    "}\n";

}  // namespace

Lego::Lego(RenderLayer* owner) : GeneralOnePassEffect(owner, kFragment) {}

// The parameter is looked up in this object instead of being copied, so the pointer does not
// depend on how long other lives.
Lego::Lego(const Lego& other) : GeneralOnePassEffect(other) {
    mSizeParameter = parameter(1);
}

Lego::~Lego() = default;

void Lego::load(const rapidjson::Value& definition, Config* config) {
    GeneralEffectBase::load(definition, config);
    // Fetched after the base has loaded the definition, since a pointer taken earlier would not
    // reflect it.
    mSizeParameter = parameter(1);
}

void Lego::update(const TimeUnit& time) {
    // A local takes the new value, so a refused one never reaches mCellSize: 12.7 is stored as 12,
    // while 0.6 truncates to 0 and is dropped.
    float size = static_cast<float>(mCellSize);
    // A size of 0 or less is refused: the last positive one holds.
    if (updateFloat(mSizeParameter, time.frame(), size, false) && truncateToInt32(size) > 0) {
        mCellSize = truncateToInt32(size);
    }
    RenderEffect::update(time);
}

Vec2 Lego::gridResolution(const Vec2i& viewPort, int32_t cellSize, const RenderSettings* settings) {
    const int32_t scaled = settings ? settings->scaleInt(cellSize) : cellSize;
    // Keeps the divisions below from dividing by 0, both for the initial size of 0 and for a small
    // brick scaled down to nothing.
    const int32_t k = std::max(scaled, 1);
    // Whole bricks fill the view, so the remainder is spread over them: 1920 x 1080 with k = 50
    // gives 38 x 21 bricks of about 50.5 x 51.4 pixels.
    return Vec2(static_cast<float>(std::max(viewPort.x() / k, 1)),
                static_cast<float>(std::max(viewPort.y() / k, 1)));
}

void Lego::setUniforms(GLShader& shader, const Vec2& viewPort) {
    const RenderSettings* settings = rootManager() ? rootManager()->renderSettings() : nullptr;
    // Back to whole pixels, so that gridResolution divides integers.
    const Vec2i view(static_cast<int>(viewPort.x()), static_cast<int>(viewPort.y()));
    shader.setUniformVec2("gridRes", gridResolution(view, mCellSize, settings));
}

}  // namespace KYVideoEngine::Core
