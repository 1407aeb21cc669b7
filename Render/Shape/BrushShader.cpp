/*
 * Assembles the GLSL text for painting shapes. A key is derived from the brush kind and
 * antialiasing, and its bits choose which declarations and which colour block are joined into the
 * fragment text; the vertex text is the same for every key. The colour blocks read pt or vpos
 * where they need a position and write color, and main then produces the output. Colours, stops
 * and geometry are uniforms, so brushes of one kind can share a key whatever their values.
 */
#include "Render/Shape/BrushShader.h"

#include "Render/Shape/Brush.h"

namespace KYVideoEngine::Core {
namespace {

// Output pixels (origin top left, y down) to centred coordinates with y up,
// then the drawable's matrices; vpos maps the clip position back to pixels.
constexpr const char* kVertexSource =
    "attribute vec3 avertex;\n"
    "attribute vec3 atcoord;\n"
    "varying vec2 vtcoord;\n"
    "varying vec2 vpos;\n"
    "uniform vec2 viewPort;\n"
    "uniform mat4 umvp;\n"
    "void main() {\n"
    "    vec2 vertex = vec2(avertex.x - viewPort.x * 0.5, viewPort.y * 0.5 - avertex.y);\n"
    "    vtcoord = atcoord.xy;\n"
    "    vec4 position = umvp * vec4(vertex.x, vertex.y, 0.0, 1.0);\n"
    "    gl_Position = position;\n"
    "    vpos = vec2((position.x + 1.0) * viewPort.x * 0.5, viewPort.y * 0.5 * (1.0 - position.y));\n"
    "}\n";

constexpr const char* kFragmentHead =
    "uniform lowp float flip_tex;\n"
    "varying vec2 vtcoord;\n"
    "varying vec2 vpos;\n";

// Nine floats packed in three vectors, so the uploading code must keep this layout. The names are
// macros: a block that declares a local called radius or alpha would have it rewritten.
constexpr const char* kFragmentParameters =
    "uniform vec3 ufrag[3];\n"
    "#define extent ufrag[0].xy\n"
    "#define strokeMult ufrag[0].z\n"
    "#define tex_type ufrag[1].x\n"
    "#define complexPoint ufrag[1].yz\n"
    "#define radius ufrag[2].x\n"
    "#define numColors int(ufrag[2].y)\n"
    "#define alpha ufrag[2].z\n";

constexpr const char* kStrokeMask =
    "#define stroke_mask (min(1.0, (1.0 - abs(vtcoord.x * 2.0 - 1.0)) * strokeMult) * min(1.0, vtcoord.y))\n";

// dist / rl is the fraction of the way from start to end. abs mirrors the blend before the start,
// and smoothstep eases it: 0.25 of the way mixes in about 0.156 of the second colour.
constexpr const char* kLinearColor =
    "    vec2 r = complexPoint - extent;\n"
    "    float rl = length(r);\n"
    "    float dist = abs(dot(complexPoint - pt, r) / rl);\n"
    "    color = mix(ucolors[0], ucolors[1], smoothstep(0.0, 1.0, dist / rl));\n";

// Measures from vpos, so centre and radius are in output pixels and paintMat plays no part.
constexpr const char* kRadialColor =
    "    color = mix(ucolors[0], ucolors[1], smoothstep(0.0, 1.0, distance(vpos, complexPoint) / radius));\n";

// The angle becomes a fraction of a turn, and subtracting floor wraps negative ones: -0.25 becomes
// 0.75.
constexpr const char* kSweepColor =
    "    highp vec2 s = pt - complexPoint;\n"
    "    highp float index = atan(s.y, s.x) * 0.15915494309;\n"
    "    color = mix(ucolors[0], ucolors[1], clamp(index - floor(index), 0.0, 1.0));\n";

// Each step blends from the colour so far to the next stop: at 0.75 with stops 0, 0.5, 1, step one
// is complete and step two half done. Offsets must ascend, as smoothstep is undefined otherwise.
constexpr const char* kLinearStopsColor =
    "    vec2 r = complexPoint - extent;\n"
    "    float rl = length(r);\n"
    "    float dist = dot(complexPoint - pt, r) / rl;\n"
    "    color = ucolors[0];\n"
    "    for (int i = 1; i < numColors; ++i)\n"
    "        color = mix(color, ucolors[i], smoothstep(ucolorStops[i - 1], ucolorStops[i], dist / rl));\n";

// Divides the distance from the focal point by the distance to the circle along the same ray. On
// one axis, centre 0, radius 10, focal point 5 and a pixel at 7.5 give 2.5 / 5 = 0.5. The focal
// point has to lie inside the circle for the square root to hold at every pixel.
constexpr const char* kFocalStopsColor =
    "    vec2 focal = extent;\n"
    "    vec2 center = complexPoint;\n"
    "    vec2 fd = focal - center;\n"
    "    vec2 d = focal - pt;\n"
    "    vec2 dn = normalize(vec2(-d.y, d.x));\n"
    "    float center_to_line_dist = dot(fd, dn) / length(dn);\n"
    "    float fd_on_proj_d_dist = dot(fd, d) / length(d);\n"
    "    float cut_line_length = sqrt(radius * radius - center_to_line_dist * center_to_line_dist)"
    " + fd_on_proj_d_dist;\n"
    "    color = ucolors[0];\n"
    "    for (int i = 1; i < numColors; ++i)\n"
    "        color = mix(color, ucolors[i], smoothstep(ucolorStops[i - 1], ucolorStops[i],"
    " min(1.0, length(d) / cut_line_length)));\n";

constexpr const char* kSweepStopsColor =
    "    highp vec2 s = pt - complexPoint;\n"
    "    highp float index = atan(s.y, s.x) * 0.15915494309;\n"
    "    color = ucolors[0];\n"
    "    for (int i = 1; i < numColors; ++i)\n"
    "        color = mix(color, ucolors[i], smoothstep(ucolorStops[i - 1], ucolorStops[i],"
    " clamp(index - floor(index), 0.0, 1.0)));\n";

constexpr const char* kSolidColor = "    color = ucolors[0];\n";

// mod repeats the tile. A flip_tex of 1 samples 1 - t.y and -1 samples t.y; 0 would read a single
// row.
constexpr const char* kImageColor =
    "    vec2 t = mod(pt, extent) / extent;\n"
    "    color = texture2D(tex, vec2(t.x, (1.0 - t.y) * sign(flip_tex) + step(flip_tex, 0.0)));\n";

}  // namespace

BrushShader::BrushShader(int key)
    : GLShader(std::string(), std::string()),
      mKey(key),
      mVertexText(buildVertexSource()),
      mFragmentText(buildFragmentSource(key)) {
    // The base class is constructed before the member strings exist, so the texts are handed over
    // here.
    setSources(mVertexText, mFragmentText);
    bindAttribute("avertex", 0);
    bindAttribute("atcoord", 1);
}

BrushShader::~BrushShader() = default;

BrushShader* BrushShader::create(int key) {
    return new BrushShader(key);
}

int BrushShader::keyFor(const Brush* brush, bool antiAlias) {
    // Indexed by Brush::type(), so the order must match BrushType. A null brush or a type out of
    // range takes the first entry.
    static constexpr int kKindBits[] = {0x300, 0x602, 0x604, 0x608, 0xA20, 0xA40, 0xA80, 0x1000};
    const int type = brush ? brush->type() : 0;
    const int kind = type >= 0 && type < 8 ? kKindBits[type] : kKindBits[0];
    return kind | (antiAlias ? kAntiAlias : 0);
}

std::string BrushShader::buildVertexSource() {
    return kVertexSource;
}

std::string BrushShader::buildFragmentSource(int key) {
    std::string s = kFragmentHead;
    // alpha comes from this block, so a key must not join kStencil with kAntiAlias, whose output
    // line reads it.
    if (!(key & kStencil)) s += kFragmentParameters;
    if (key & kAntiAlias) s += kStrokeMask;
    // The array size matches Brush::kMaxStops.
    if (key & kColors) s += "uniform vec4 ucolors[21];\n";
    if (key & kImage) s += "uniform sampler2D tex;\n";
    const bool paintSpace = key & (kPaintMatrix | kColorStops | kImage);
    if (paintSpace) s += "uniform mat4 paintMat;\n";
    if (key & kColorStops) s += "uniform float ucolorStops[21];\n";
    s += "void main() {\n";
    s += "    vec4 color = vec4(1.0);\n";
    if (paintSpace) s += "    vec2 pt = (paintMat * vec4(vpos, 0.0, 1.0)).xy;\n";
    // The first matching bit wins; with none, color stays white.
    if (key & kLinear) {
        s += kLinearColor;
    } else if (key & kRadial) {
        s += kRadialColor;
    } else if (key & kSweep) {
        s += kSweepColor;
    } else if (key & kLinearStops) {
        s += kLinearStopsColor;
    } else if (key & kFocalStops) {
        s += kFocalStopsColor;
    } else if (key & kSweepStops) {
        s += kSweepStopsColor;
    } else if (key & kSolid) {
        s += kSolidColor;
    } else if (key & kImage) {
        s += kImageColor;
    }
    if (key & kAntiAlias) {
        s += "    gl_FragColor = vec4(color.rgb, color.a * stroke_mask * alpha);\n";
    } else if (key & kStencil) {
        s += "    gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0);\n";
    } else {
        s += "    gl_FragColor = vec4(color.rgb, alpha);\n";
    }
    s += "}\n";
    return s;
}

}  // namespace KYVideoEngine::Core
