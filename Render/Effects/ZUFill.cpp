/*
 * Reads a fill's parameters for one frame and paints the result over an input texture with a
 * generated GL program. Control runs from load or the copy constructor, which fill the parameter
 * table, to update, which turns the table into points, a radius and a ramp of stops, and then to
 * draw, which sends those values as uniforms. The program is shared state between the last two:
 * update drops it when the type or mode number changes, and the next draw builds it again from
 * fragmentSource. Colours and points can therefore animate without a new shader build.
 */
#include "Render/Effects/ZUFill.h"

#include <algorithm>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<ZUFill> registrar(ZUFill::kMatchName);

// The parameter holds these numbers plus 1. drawnFillType checks the range from Solid to Sweep, so
// a new type has to keep the numbers contiguous.
enum FillType { Solid = 0, Linear = 1, Radial = 2, Sweep = 3 };
// A numbering of its own, separate from the one in BlendModes: Add is 2 here and 5 there.
enum BlendMode { Normal = 0, Multiply = 1, Add = 2, Screen = 3, Overlay = 4, Replace = 5 };

// A positive flip keeps the texture's y, a negative one gives 1 - y. Zero would give y = 1 at
// every vertex, so flip has to carry a sign.
const char* const kVertex =
    "attribute vec2 avertex;\n"
    "attribute vec2 atcoord;\n"
    "varying vec2 vtcoord;\n"
    "uniform lowp float flip;\n"
    "void main() {\n"
    "    vtcoord = vec2(atcoord.x, atcoord.y * sign(flip) + step(flip, 0.0));\n"
    "    gl_Position = vec4(avertex, 0.0, 1.0);\n"
    "}\n";

// The defines name the slots of the nine floats that draw packs into ufrag, so both must change
// together. The size 11 of ucolors is kMaxStops and also the bound of the ramp loop.
const char* const kDeclarations =
    "uniform sampler2D videoTexture;\n"
    "varying vec2 vtcoord;\n"
    "uniform vec2 viewPort;\n"
    "uniform vec3 ufrag[3];\n"
    "#define extent ufrag[0].xy\n"
    "#define strokeMult ufrag[0].z\n"
    "#define tex_type ufrag[1].x\n"
    "#define complexPoint ufrag[1].yz\n"
    "#define radius ufrag[2].x\n"
    "#define numColors int(ufrag[2].y)\n"
    "#define alpha ufrag[2].z\n"
    "uniform vec4 ucolors[11];\n";

// Normal and Replace both reach the default text. Replace needs no blend, as its main never calls
// BlendFunc.
const char* blendFunction(int32_t mode) {
    switch (mode) {
        case Multiply:
            return "vec3 BlendFunc(vec3 base, vec3 blend) {\n    return base * blend;\n}\n";
        case Add:
            return "vec3 BlendFunc(vec3 base, vec3 blend) {\n    return min(base + blend, vec3(1.0));\n}\n";
        case Screen:
            return "vec3 BlendFunc(vec3 base, vec3 blend) {\n"
                   "    return vec3(1.0) - (vec3(1.0) - base) * (vec3(1.0) - blend);\n"
                   "}\n";
        case Overlay:
            return "float overlay(float base, float blend) {\n"
                   "    return base < 0.5 ? 2.0 * base * blend : 1.0 - 2.0 * (1.0 - base) * (1.0 - blend);\n"
                   "}\n"
                   "vec3 BlendFunc(vec3 base, vec3 blend) {\n"
                   "    return vec3(overlay(base.r, blend.r), overlay(base.g, blend.g), overlay(base.b, "
                   "blend.b));\n"
                   "}\n";
        default:
            return "vec3 BlendFunc(vec3 base, vec3 blend) {\n    return blend;\n}\n";
    }
}

// The ramp parameter t of a gradient at the pixel pt (y down): 0 at the
// start (or the focal point, or along +x from the sweep centre), 1 at the
// end (or on the circle).
const char* rampParameter(int32_t type) {
    switch (type) {
        // Projects the pixel on the line from start (complexPoint) to end (extent). With start (0,
        // 0), end (100, 0) and pixel (25, 40), t = 2500 / 10000 = 0.25. If both points coincide,
        // the 1e-12 floor avoids 0 / 0 and t is 0.
        case Linear:
            return "    vec2 r = complexPoint - extent;\n"
                   "    float t = dot(complexPoint - pt, r) / max(dot(r, r), 1e-12);\n";
        // Divides the pixel's distance from the focal point (extent) by the distance from there to
        // the circle on the same ray: half the chord plus the projected centre offset. With radius
        // 100, centre (0, 0), focal point (50, 0) and pixel (75, 0), the ray meets the circle
        // after 100 - 50 = 50, so t = 25 / 50 = 0.5.
        case Radial:
            // The focal pixel itself (d = 0) has no direction: t = 0 there.
            return "    vec2 fd = extent - complexPoint;\n"
                   "    vec2 d = extent - pt;\n"
                   "    float ld = length(d);\n"
                   "    float t = 0.0;\n"
                   "    if (ld > 1e-6) {\n"
                   "        vec2 dn = normalize(vec2(-d.y, d.x));\n"
                   "        float center_to_line_dist = dot(fd, dn) / length(dn);\n"
                   "        float fd_on_proj_d_dist = dot(fd, d) / ld;\n"
                   "        float cut_line_length = sqrt(max(radius * radius -\n"
                   "                                         center_to_line_dist * center_to_line_dist, "
                   "0.0)) +\n"
                   "                                fd_on_proj_d_dist;\n"
                   "        t = min(1.0, ld / cut_line_length);\n"
                   "    }\n";
        // The factor is 1 / (2 pi), which turns the angle into turns, and subtracting the floor
        // wraps negative angles. With y down the ramp runs clockwise: straight below the centre is
        // 0.25, straight above is -0.25, wrapped to 0.75.
        default:
            return "    float index = atan(pt.y - complexPoint.y, pt.x - complexPoint.x) * 0.15915494309;\n"
                   "    float t = clamp(index - floor(index), 0.0, 1.0);\n";
    }
}

// A value read into a float that starts at 0 on every update.
float readOrZero(const EffectParameter* parameter, int64_t frame, bool percent) {
    float value = 0.0f;
    GeneralEffectBase::updateFloat(parameter, frame, value, percent);
    return value;
}

Vec2 pointOrZero(const EffectParameter* parameter, int64_t frame) {
    Vec2 value(0.0f, 0.0f);
    GeneralEffectBase::updateVec2(parameter, frame, value);
    return value;
}

// The fallback is opaque white. For gradient stops update then overwrites the alpha with the
// separate opacity parameter.
Color colorOrWhite(const EffectParameter* parameter, int64_t frame) {
    Color value(1.0f, 1.0f, 1.0f, 1.0f);
    GeneralEffectBase::updateColor(parameter, frame, value);
    return value;
}

}  // namespace

ZUFill::ZUFill(RenderLayer* owner) : GeneralEffectBase(owner) {}

// The table is looked up again on this object instead of being copied, because its entries have to
// refer to this object's own parameters. The type, mode, ramp and warning flag start at their
// defaults until update runs.
ZUFill::ZUFill(const ZUFill& other) : GeneralEffectBase(other), mQuadBuffer(other.mQuadBuffer) {
    lookUpParameters(*this, mParameters);
}

// Defined here, where GLShader is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
ZUFill::~ZUFill() = default;

// The base has to load the definition first, since the lookup then searches what it loaded.
void ZUFill::load(const rapidjson::Value& definition, Config* config) {
    GeneralEffectBase::load(definition, config);
    lookUpParameters(*this, mParameters);
}

// Folds a number outside the list to Solid: an absent parameter reads as 0, becomes -1 and is
// drawn as type 0. The raw number stays in mFillType for the warning.
int32_t ZUFill::drawnFillType(int32_t type) {
    return type >= Solid && type <= Sweep ? type : Solid;
}

int32_t ZUFill::drawnBlendMode(int32_t mode) {
    return mode >= Normal && mode <= Replace ? mode : Normal;
}

// Positions are compared exactly, so red and then blue at 0.5 leave one blue stop, and the ramp
// can hold fewer stops than the parameter asks for. The limit of kMaxStops is kept by update, not
// here.
void ZUFill::addColorStop(float position, const Color& color) {
    const auto it = mStops.lower_bound(position);
    if (it != mStops.end() && it->first == position) {
        mStopColors[it->second] = color;
        return;
    }
    // The size before the push is the new colour's index, so the map entry has to be made first.
    mStops.emplace(position, mStopColors.size());
    mStopColors.push_back(color);
}

std::vector<ZUFill::ColorStop> ZUFill::colorStops() const {
    std::vector<ColorStop> stops;
    stops.reserve(mStops.size());
    // The map iterates in ascending, distinct positions. The shader relies on this, as smoothstep
    // is undefined when its first edge is not below the second.
    for (const auto& [position, index] : mStops) stops.push_back(ColorStop{position, mStopColors[index]});
    return stops;
}

void ZUFill::warnOutsideLists() {
    // Runs on each update, but mWarned limits the log to one line per object.
    if (mWarned || (drawnFillType(mFillType) == mFillType && drawnBlendMode(mBlendMode) == mBlendMode))
        return;
    logWarn("%s: fill type %d or blend mode %d is outside its list; drawn as %d and %d", kMatchName,
            mFillType, mBlendMode, drawnFillType(mFillType), drawnBlendMode(mBlendMode));
    mWarned = true;
}

// Reads the type first, because it decides which of the other parameters are read. Members that
// the drawn type doesn't use keep their earlier values.
void ZUFill::update(const TimeUnit& time) {
    const int64_t f = time.frame();
    const auto& p = mParameters;
    // The ramp is rebuilt on each update; otherwise a stop whose position moves would leave its
    // old position behind.
    mStops.clear();
    mStopColors.clear();
    const int32_t type = truncateToInt32(readOrZero(p[1], f, false) - 1.0f);
    if (type != mFillType) {
        mFillType = type;
        // The fragment source depends on the type, so the old program no longer fits. The next
        // draw builds the new one.
        mProgram.reset();
    }
    const int32_t mode = truncateToInt32(readOrZero(p[10], f, false) - 1.0f);
    if (mode != mBlendMode) {
        mBlendMode = mode;
        mProgram.reset();
    }
    warnOutsideLists();
    const int32_t drawn = drawnFillType(mFillType);
    // The same two members change meaning with the type: start and end here, centre and focal
    // point for a radial fill.
    if (drawn == Linear) {
        mComplexPoint = pointOrZero(p[3], f);
        mExtent = pointOrZero(p[4], f);
    } else if (drawn == Radial) {
        const Vec2 centre = pointOrZero(p[6], f);
        mComplexPoint = centre;
        // Passes the member itself, not a fresh 0, so a radius that updateFloat leaves unwritten
        // keeps its earlier value.
        updateFloat(p[5], f, mRadius, false);
        float focal = readOrZero(p[8], f, true) * mRadius;
        // The focal point stays inside the circle.
        if (focal == mRadius) focal -= 1.0f;
        // The focal point is first set beside the centre along x and then turned about the centre,
        // so its distance and direction stay independent.
        mExtent = centre + Vec2(focal, 0.0f);
        mExtent.rotate(-readOrZero(p[7], f, false), centre);
    } else if (drawn == Sweep) {
        mComplexPoint = pointOrZero(p[9], f);
    }
    if (drawn == Solid) {
        addColorStop(0.0f, colorOrWhite(p[2], f));
    } else {
        // The parameter is the stop count minus 1: 2 gives 3 stops, and 0 gives 1. The clamp keeps
        // the count within the shader's arrays.
        const int32_t count = std::clamp(truncateToInt32(readOrZero(p[11], f, false)) + 1, 0, kMaxStops);
        for (int32_t i = 0; i < count; ++i) {
            // Each stop takes five parameter numbers from 13 on, of which three are read: stop 2
            // uses 23, 24 and 25.
            const size_t base = static_cast<size_t>(5 * i + 13);
            Color colour = colorOrWhite(p[base], f);
            colour.setA(readOrZero(p[base + 1], f, true));
            addColorStop(readOrZero(p[base + 2], f, true), colour);
        }
    }
    RenderEffect::update(time);
}

const char* ZUFill::vertexSource() {
    return kVertex;
}

// Uses only its arguments, and folds them first, so a number outside its list gives the same text
// as the fallback.
std::string ZUFill::fragmentSource(int32_t fillType, int32_t blendMode) {
    const int32_t type = drawnFillType(fillType);
    const int32_t mode = drawnBlendMode(blendMode);
    std::string text = kDeclarations;
    if (type != Solid) text += "uniform float ucolorStops[11];\n";
    text += blendFunction(mode);
    text +=
        "void main() {\n"
        "    vec4 baseColor = texture2D(videoTexture, vtcoord);\n";
    if (type == Solid) {
        text += "    vec4 color = ucolors[0];\n";
    } else {
        // gl_FragCoord counts y from the bottom, the parameters from the top. In a view 720 high,
        // the lowest row at 0.5 becomes 719.5.
        text += "    vec2 pt = vec2(gl_FragCoord.x, viewPort.y - gl_FragCoord.y);\n";
        text += rampParameter(type);
        // Folds the stops from left to right: each one passed replaces the colour fully. With
        // stops at 0, 0.5 and 1 and t = 0.75, the result is an even mix of the last two. The loop
        // has a constant bound and a break because GLSL ES 1.00 only guarantees constant loop
        // limits.
        text +=
            "    vec4 color = ucolors[0];\n"
            "    for (int i = 1; i < 11; i++) {\n"
            "        if (i >= numColors) break;\n"
            "        color = mix(color, ucolors[i], smoothstep(ucolorStops[i - 1], ucolorStops[i], t));\n"
            "    }\n";
    }
    // The picture's alpha masks the fill. Where both are transparent there is
    // no colour to divide out: the result is transparent black.
    text += "    color.a = color.a * baseColor.a;\n";
    if (mode == Replace) {
        text += "    gl_FragColor = color;\n";
    } else {
        // Composites with straight, not premultiplied, alpha. With an opaque picture and a fill
        // alpha of 0.5, a is 1 and k is 0.5, so the result is half picture and half BlendFunc.
        text +=
            "    float a = color.a + baseColor.a * (1.0 - color.a);\n"
            "    if (a < 1e-6) {\n"
            "        gl_FragColor = vec4(0.0);\n"
            "    } else {\n"
            "        float k = color.a / a;\n"
            "        gl_FragColor = vec4((1.0 - k) * baseColor.rgb +\n"
            "                            k * ((1.0 - baseColor.a) * color.rgb +\n"
            "                                 baseColor.a * BlendFunc(baseColor.rgb, color.rgb)), a);\n"
            "    }\n";
    }
    text += "}\n";
    return text;
}

void ZUFill::draw(GLTexture input, const TimeUnit& /*time*/) {
    // Texture name 0 means no texture in GL, so there is nothing to paint on.
    if (input.id() == 0) return;
    if (!mProgram) {
        mProgram = std::make_unique<GLShader>(kVertex, fragmentSource(mFillType, mBlendMode));
        // GL applies attribute locations when a program links, so they are set before the shader's
        // first use. 0 and 1 are the slots for position and texture coordinate.
        mProgram->bindAttribute("avertex", 0);
        mProgram->bindAttribute("atcoord", 1);
        ++mProgramBuilds;
    }
    GLShader& shader = *mProgram;
    // Uniforms go to the program in use, so binding comes before the setters. On failure nothing
    // is drawn.
    if (!mQuadBuffer.bind(shader, input)) return;
    shader.setTexture("videoTexture", GL_TEXTURE_2D, input.id(), 0);
    const PreviewScale scale(*this);
    const LayerBounds bounds = owner() ? owner()->bounds() : LayerBounds();
    const Vec2i view = scale.scaleSize(bounds.mSize);
    shader.setUniform2f("viewPort", static_cast<float>(view.x()), static_cast<float>(view.y()));
    const std::vector<ColorStop> stops = colorStops();
    if (!stops.empty()) {
        std::vector<float> colours;
        std::vector<float> positions;
        for (const ColorStop& stop : stops) {
            colours.insert(colours.end(), stop.color.data(), stop.color.data() + 4);
            positions.push_back(stop.position);
        }
        // Only the filled part of each array is sent; the shader stops at numColors and doesn't
        // read the rest.
        const int count = static_cast<int>(stops.size());
        shader.setUniform4fv("ucolors", colours.data(), count);
        if (drawnFillType(mFillType) != Solid) shader.setUniform1fv("ucolorStops", positions.data(), count);
    }
    const Vec2& origin = bounds.mOrigin;
    // Must follow the order of the defines in kDeclarations. Points move by the layer's origin and
    // are then scaled like viewPort, so they share the pixel space of pt. The radius is a length
    // and takes no origin.
    const float frag[9] = {scale.scaleFloat(mExtent.x() + origin.x()),
                           scale.scaleFloat(mExtent.y() + origin.y()),
                           1.0f,
                           static_cast<float>(drawnFillType(mFillType)),
                           scale.scaleFloat(mComplexPoint.x() + origin.x()),
                           scale.scaleFloat(mComplexPoint.y() + origin.y()),
                           scale.scaleFloat(mRadius),
                           static_cast<float>(stops.size()),
                           1.0f};
    shader.setUniform3fv("ufrag", frag, 3);
    mQuadBuffer.drawAndUnbind(shader);
}

}  // namespace KYVideoEngine::Core
