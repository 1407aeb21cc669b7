// The mosaic's program, composed from fixed text pieces for a key. The
// program works in output pixels of the picture ("texSize"); every block
// size it receives is in the same pixels. All randomness is a hash of the
// block position, so a block dissolves whole and stays dissolved while the
// seed and the share hold.
#include "Render/Effects/SuperMosaic.h"

#include "Render/Effects/EffectVertexShader.h"
#include "Render/GL/GLShader.h"

namespace KYVideoEngine::Core {
namespace {

// Declarations and the helpers every key uses. "affectPercent",
// "invertAffect" and the custom colours are declared for the hosts that set
// them; no composed function reads them.
const char* const kHeader =
    "varying vec2 uv;\n"
    "uniform sampler2D videoTexture;\n"
    "uniform vec2 texSize;\n"
    "uniform float sizeLevel;\n"
    "uniform float sizeRandomLimit;\n"
    "uniform float sizeRandomSeed;\n"
    "uniform vec2 maxBlockSize;\n"
    "uniform vec2 normalBlockSize;\n"
    "uniform float affectPercent;\n"
    "uniform float invertAffect;\n"
    "uniform float fadePercent;\n"
    "uniform float dissolveRandomSeed;\n"
    "uniform float dissolveFeather;\n"
    "uniform float dissolveTransitionPercent;\n"
    "uniform float linearTransitionAngle;\n"
    "uniform vec2 linearTransitionStartPoint;\n"
    "uniform vec4 linearTransitionCorner;\n"
    "uniform float maxSideLength;\n"
    "uniform vec4 customColor1;\n"
    "uniform vec4 customColor2;\n"
    "uniform vec4 customColor3;\n"
    "uniform float useAlpha;\n"
    "struct MosicSample {\n"
    "    vec2 texCoords;\n"
    "    vec2 colorCoords;\n"
    "    vec2 grid;\n"
    "    vec4 color;\n"
    "    vec2 center;\n"
    "    vec2 realUnitSize;\n"
    "};\n"
    "mat2 rotate(float a) {\n"
    "    return mat2(cos(a), -sin(a), sin(a), cos(a));\n"
    "}\n"
    // The distance from p to the line through p0 and p1.
    "float projectLength(vec2 p, vec2 p0, vec2 p1) {\n"
    "    vec2 v = p1 - p0;\n"
    "    float b = dot(p - p0, v) / dot(v, v);\n"
    "    return distance(p, p0 + b * v);\n"
    "}\n"
    "vec2 restrainPosition(vec2 p) {\n"
    "    return clamp(p, vec2(1.0), texSize - 1.0);\n"
    "}\n"
    "vec4 swapChannel(vec4 c) {\n"
    "    return c;\n"
    "}\n"
    "float nrand(vec2 n) {\n"
    "    return fract(sin(dot(n, vec2(12.9898, 78.233))) * 43758.5453);\n"
    "}\n"
    "float rand(vec2 p) {\n"
    "    return nrand(p + 0.07 * fract(0.12 * sizeRandomSeed));\n"
    "}\n"
    "float rand2(vec2 p) {\n"
    "    return nrand(p + 0.07 * fract(0.34 * dissolveRandomSeed));\n"
    "}\n"
    // 1 when value < percent, else 0.
    "float fastPercentFilter(float value, float percent) {\n"
    "    return 1.0 - step(percent, value);\n"
    "}\n"
    "vec4 uniformColor(MosicSample s, vec4 base) {\n"
    "    return texture2D(videoTexture, s.colorCoords / texSize);\n"
    "}\n";

// The block vanishes from the start corner on as the progress p grows.
const char* const kHardTransitions =
    "void dissolveTransitionLinear(inout MosicSample s) {\n"
    "    vec2 on = rotate(-linearTransitionAngle) * vec2(0.0, 1.0);\n"
    "    float maxDist = projectLength(linearTransitionCorner.xy, vec2(0.0), on) +\n"
    "                    projectLength(linearTransitionCorner.zw, vec2(0.0), on);\n"
    "    float alpha = projectLength(s.center, linearTransitionStartPoint,\n"
    "                                linearTransitionStartPoint + on) / maxDist;\n"
    "    s.color.a *= fastPercentFilter(dissolveTransitionPercent, alpha);\n"
    "}\n"
    "void dissolveTransitionRadioOut(inout MosicSample s) {\n"
    "    float alpha = distance(s.center, texSize * 0.5) / maxSideLength;\n"
    "    s.color.a *= fastPercentFilter(dissolveTransitionPercent, alpha);\n"
    "}\n"
    "void dissolveTransitionRadioIn(inout MosicSample s) {\n"
    "    float q = 1.0 - dissolveTransitionPercent;\n"
    "    float alpha = distance(s.center, texSize * 0.5) / maxSideLength;\n"
    "    s.color.a *= 1.0 - fastPercentFilter(q, alpha);\n"
    "}\n";

// The same fronts with a band of dissolveFeather pixels in which each
// block takes a random share.
const char* const kFeatheredTransitions =
    "void dissolveTransitionLinear(inout MosicSample s) {\n"
    "    vec2 on = rotate(-linearTransitionAngle) * vec2(0.0, 1.0);\n"
    "    float maxDist = projectLength(linearTransitionCorner.xy, vec2(0.0), on) +\n"
    "                    projectLength(linearTransitionCorner.zw, vec2(0.0), on);\n"
    "    float fp = dissolveFeather / (maxDist + dissolveFeather);\n"
    "    float alpha = projectLength(s.center, linearTransitionStartPoint,\n"
    "                                linearTransitionStartPoint + on) / (maxDist + dissolveFeather);\n"
    "    float o = fastPercentFilter(rand2(s.center) * fp, -(alpha - dissolveTransitionPercent));\n"
    "    s.color.a *= 1.0 - o;\n"
    "}\n"
    "void dissolveTransitionRadioOut(inout MosicSample s) {\n"
    "    float fp = dissolveFeather / (maxSideLength + dissolveFeather);\n"
    "    float alpha = distance(s.center, texSize * 0.5) / (maxSideLength + dissolveFeather);\n"
    "    float o = fastPercentFilter(rand2(s.center) * fp, -(alpha - dissolveTransitionPercent));\n"
    "    s.color.a *= 1.0 - o;\n"
    "}\n"
    "void dissolveTransitionRadioIn(inout MosicSample s) {\n"
    "    float q = 1.0 - dissolveTransitionPercent;\n"
    "    float fp = dissolveFeather / (maxSideLength + dissolveFeather);\n"
    "    float alpha = distance(s.center, texSize * 0.5) / (maxSideLength + dissolveFeather);\n"
    "    float o = fastPercentFilter(rand2(s.center) * fp, -(alpha - q));\n"
    "    s.color.a *= o;\n"
    "}\n";

// Cells are aligned to the origin: pixel (23, 47) with block 10 has offset (3, 7) and centre (25,
// 45). Larger sizes are the largest one halved repeatedly, so smaller blocks fill a larger cell
// without overlap. Normal 10 and level 2 try 40, then 20, and otherwise keep 10. The loop tries
// five sizes at most: level 7 tries 1280, 640, 320, 160 and 80, then falls back to 10. The colour
// is read at the unclamped centre, while the clamped one feeds the hash and the fronts.
const char* const kSquareGrid =
    // The cell, scaled by the level so that the levels draw apart.
    "vec2 squareGrid(vec2 loc, vec2 block, float level) {\n"
    "    return floor(loc / block) * pow(10.0, level);\n"
    "}\n"
    "void getSquareMosicSample(vec2 pixel, vec2 block, inout MosicSample s) {\n"
    "    vec2 offset = mod(pixel, block);\n"
    "    vec2 m = pixel - offset + block * 0.5;\n"
    "    s.colorCoords = m;\n"
    "    s.center = restrainPosition(m);\n"
    "    s.realUnitSize = block;\n"
    "}\n"
    // Inside a random share of the largest cells, the first size from the
    // largest down whose draw reaches 0.5 replaces the normal block.
    "void getComplexSquareMosaicSample(vec2 pixel, vec2 normalSize, vec2 maxSize, inout MosicSample s) {\n"
    "    vec2 high = squareGrid(pixel, maxSize, sizeLevel);\n"
    "    s.grid = squareGrid(pixel, normalSize, sizeLevel);\n"
    "    s.texCoords = pixel;\n"
    "    getSquareMosicSample(pixel, normalSize, s);\n"
    "    if (sizeRandomLimit > 0.0 && rand(high) < sizeRandomLimit) {\n"
    "        for (int i = 0; i < 5; i++) {\n"
    "            float level = float(i);\n"
    "            if (level >= sizeLevel) break;\n"
    "            vec2 unit = maxSize / pow(2.0, level);\n"
    "            vec2 g = squareGrid(pixel, unit, sizeLevel - level);\n"
    "            if (rand(g) >= 0.5) {\n"
    "                s.grid = g;\n"
    "                getSquareMosicSample(pixel, unit, s);\n"
    "                break;\n"
    "            }\n"
    "        }\n"
    "    }\n"
    "}\n"
    "vec4 getSquareColor(vec2 pixel, vec2 normalSize, vec2 maxSize, vec4 texColor) {\n"
    "    MosicSample s;\n"
    "    s.color = vec4(0.0);\n"
    "    getComplexSquareMosaicSample(pixel, normalSize, maxSize, s);\n"
    "    mosaicColor(s, texColor);\n"
    "    dissolve(s);\n"
    "    return s.color;\n"
    "}\n";

// A sheared grid whose rectangles split along their diagonal into two
// triangles.
const char* const kTriangleGrid =
    "mat2 triangleMat(vec2 size) {\n"
    "    return mat2(1.0, 0.0, size.x * 0.5 / size.y, 1.0);\n"
    "}\n"
    "mat2 inverseTriangleMat(vec2 size) {\n"
    "    return mat2(1.0, 0.0, -size.x * 0.5 / size.y, 1.0);\n"
    "}\n"
    "vec2 triangleGrid(vec2 loc, vec2 block, float level) {\n"
    "    return floor(loc / block) * pow(10.0, level);\n"
    "}\n"
    // Which triangle: offset.x / offset.y against block.x / block.y, written
    // without the division so that the cell's first row has a defined side.
    "void getTriangleMosicSample(vec2 pixel, vec2 block, inout MosicSample s) {\n"
    "    vec2 offset = mod(pixel, block);\n"
    "    vec2 k = offset.x * block.y >= block.x * offset.y ? vec2(0.675 * block.x, 0.375 * block.y)\n"
    "                                                      : vec2(0.32 * block.x, 0.625 * block.y);\n"
    "    vec2 m = inverseTriangleMat(block) * (pixel - offset + k);\n"
    "    s.colorCoords = m;\n"
    "    s.center = restrainPosition(m);\n"
    "    s.realUnitSize = block;\n"
    "}\n"
    "void getComplexTriangleMosaicSample(vec2 pixel, vec2 normalSize, vec2 maxSize, inout MosicSample s) {\n"
    "    s.texCoords = pixel;\n"
    "    pixel = triangleMat(maxSize) * pixel;\n"
    "    vec2 high = triangleGrid(pixel, maxSize, sizeLevel);\n"
    "    s.grid = triangleGrid(pixel, normalSize, sizeLevel);\n"
    "    getTriangleMosicSample(pixel, normalSize, s);\n"
    "    if (sizeRandomLimit > 0.0 && rand(high) < sizeRandomLimit) {\n"
    "        for (int i = 0; i < 5; i++) {\n"
    "            float level = float(i);\n"
    "            if (level >= sizeLevel) break;\n"
    "            vec2 unit = maxSize / pow(2.0, level);\n"
    "            vec2 g = triangleGrid(pixel, unit, sizeLevel - level);\n"
    "            if (rand(g) >= 0.5) {\n"
    "                s.grid = g;\n"
    "                getTriangleMosicSample(pixel, unit, s);\n"
    "                break;\n"
    "            }\n"
    "        }\n"
    "    }\n"
    "}\n"
    "vec4 getTriangleColor(vec2 pixel, vec2 normalSize, vec2 maxSize, vec4 texColor) {\n"
    "    MosicSample s;\n"
    "    s.color = vec4(0.0);\n"
    "    getComplexTriangleMosaicSample(pixel, normalSize, maxSize, s);\n"
    "    mosaicColor(s, texColor);\n"
    "    dissolve(s);\n"
    "    return s.color;\n"
    "}\n";

// This test and the one below decide both which grid functions are appended and which one main
// calls. Using them in both places keeps main from calling a function the text does not define.
bool drawsSquares(const MosaicRenderParam& key) {
    return key.mShapeType == 1;
}

// Main calls the triangle colour for every other shape with the bit of 2
// set (3, 6, 7, ...), so the triangle functions come with exactly those.
bool drawsTriangles(const MosaicRenderParam& key) {
    // Shapes 4 and 5 lack the bit and are not 1, so they get no grid at all and main writes only
    // the background.
    return !drawsSquares(key) && (key.mShapeType & 2) != 0;
}

}  // namespace

// The last two names tie the stages together: "input_uv" is the attribute composeProgram binds at
// location 1, and "uv" is the varying the fragment text declares.
std::string SuperMosaic::vertexSource() {
    return effectVertexShader("flip", "input_uv", "uv");
}

// GLSL needs a function declared before it is called, which fixes this order: dissolve calls the
// transitions, the grid functions call mosaicColor and dissolve, and main calls the grid. The text
// must depend on nothing but the key, since programs are cached by it; a new variation needs a new
// field there.
std::string SuperMosaic::composeFragment(const MosaicRenderParam& key) {
    std::string text = kHeader;
    appendTransitionFunctions(text, key);
    appendDissolveFunction(text, key);
    appendMosaicColorFunction(text, key);
    appendSquareGridFunctions(text, key);
    appendTriangleGridFunctions(text, key);
    appendMainFunction(text, key);
    return text;
}

std::unique_ptr<GLShader> SuperMosaic::composeProgram(const MosaicRenderParam& key) {
    auto program = std::make_unique<GLShader>(vertexSource(), composeFragment(key));
    // In OpenGL a bound attribute location takes effect when the program is next linked, so the
    // locations are set here, before the program is handed out.
    program->bindAttribute("position", 0);
    program->bindAttribute("input_uv", 1);
    return program;
}

// Both variants define the same three functions, so exactly one may be appended, and dissolve need
// not know which. In the hard one, progress 0.25 removes a block at relative distance 0.2 and
// keeps one at 0.3. The feathered one divides by the length plus the feather so that full progress
// still clears everything: with length 500 and feather 100, a block 500 pixels away sits at 0.833,
// and the remaining 0.167 exceeds any random share of the 0.167 band.
void SuperMosaic::appendTransitionFunctions(std::string& text, const MosaicRenderParam& key) {
    text += key.mFeathered ? kFeatheredTransitions : kHardTransitions;
}

void SuperMosaic::appendDissolveFunction(std::string& text, const MosaicRenderParam& key) {
    text +=
        "void dissolve(inout MosicSample s) {\n"
        "    s.color.a *= 1.0 - fastPercentFilter(rand2(s.center), fadePercent);\n";
    // Type 2 removes the outer blocks first: at progress 0.25, those beyond 0.75 of the half
    // diagonal are gone. Type 3 starts at the middle. Other types add no call, so the transition
    // progress then has no effect.
    switch (key.mTransitionType) {
        case 1:
            text += "    dissolveTransitionLinear(s);\n";
            break;
        case 2:
            text += "    dissolveTransitionRadioIn(s);\n";
            break;
        case 3:
            text += "    dissolveTransitionRadioOut(s);\n";
            break;
        default:
            break;
    }
    text += "}\n";
}

// The text is the same for every key. mosaicColor overwrites the whole colour, alpha included, so
// the grid functions must call it before dissolve; the other way round, the zeroed alpha of a
// vanished block would be lost.
void SuperMosaic::appendMosaicColorFunction(std::string& text, const MosaicRenderParam& /*key*/) {
    text +=
        "void mosaicColor(inout MosicSample s, vec4 texColor) {\n"
        "    s.color = uniformColor(s, texColor);\n"
        "}\n";
}

void SuperMosaic::appendSquareGridFunctions(std::string& text, const MosaicRenderParam& key) {
    if (drawsSquares(key)) text += kSquareGrid;
}

// Pixels are sheared by the largest block's proportions, shifting each row of blocks by half a
// width, and a block centre is sheared back by its own. That cancels only because uniformsFor
// gives normal and largest blocks the same ratio. In a 40 x 40 cell, offset (30, 10) compares 1200
// with 400 and takes the sample point (27, 15); offset (10, 30) takes (12.8, 25).
void SuperMosaic::appendTriangleGridFunctions(std::string& text, const MosaicRenderParam& key) {
    if (drawsTriangles(key)) text += kTriangleGrid;
}

void SuperMosaic::appendMainFunction(std::string& text, const MosaicRenderParam& key) {
    // The background is set first: the picture when useAlpha is 0, transparent black when it is 1.
    // The floor gives whole pixel coordinates, so 23.5 becomes 23 before the grid divides it.
    text +=
        "void main() {\n"
        "    vec2 texCoords = floor(uv * texSize);\n"
        "    vec4 texColor = swapChannel(texture2D(videoTexture, uv));\n"
        "    vec4 colourOut = mix(texColor, vec4(0.0), useAlpha);\n";
    // The block is laid over the background by its own alpha: 0 for a vanished block leaves the
    // background, 1 replaces it. The branches exclude each other, so s is declared once.
    if (drawsSquares(key)) {
        text +=
            "    vec4 s = getSquareColor(texCoords, normalBlockSize, maxBlockSize, texColor);\n"
            "    colourOut = mix(colourOut, s, s.a);\n";
    } else if (drawsTriangles(key)) {
        text +=
            "    vec4 s = getTriangleColor(texCoords, normalBlockSize, maxBlockSize, texColor);\n"
            "    colourOut = mix(colourOut, s, s.a);\n";
    }
    // Closes main for every key; with neither grid, the background goes out unchanged.
    text +=
        "    gl_FragColor = colourOut;\n"
        "}\n";
}

}  // namespace KYVideoEngine::Core
