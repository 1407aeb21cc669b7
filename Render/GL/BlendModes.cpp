/*
 * Maps a blend mode number from 0 to 28 to a display name, a GLSL function name and the GLSL
 * source of that function. The two tables and the switch are parallel: the name at an index must
 * be the vec3 function that the switch defines for the same number. Each source brings its own
 * helpers, so it compiles alone, but two sources that share a helper, such as Overlay and Hard
 * Light, would define it twice in one shader. Numbers outside the range give empty strings.
 */
#include "Render/GL/BlendModes.h"

#include <cstdint>

namespace KYVideoEngine::Core {
namespace {

// The lookup goes by array index and doesn't read mode, so each record has to stand at the index
// equal to its mode.
struct BlendFunctionRecord {
    int32_t mode;
    char name[40];
};

// Indexed by mode. The list needs exactly kBlendModeCount entries: a shorter one would leave null
// pointers, from which blendModeName can't build a string.
const char* const kDisplayNames[kBlendModeCount] = {
    "Normal",       "Lighten",     "Darken",      "Multiply",   "Average",      "Add",
    "Subtract",     "Difference",  "Negation",    "Exclusion",  "Screen",       "Overlay",
    "Soft Light",   "Hard Light",  "Color Dodge", "Color Burn", "Linear Dodge", "Linear Burn",
    "Linear Light", "Vivid Light", "Pin Light",   "Hard Mix",   "Reflect",      "Glow",
    "Phoenix",      "Hue",         "Saturation",  "Color",      "Luminosity",
};

const BlendFunctionRecord kFunctions[kBlendModeCount] = {
    {0, "BlendNormal"},       {1, "BlendLighten"},     {2, "BlendDarken"},       {3, "BlendMultiply"},
    {4, "BlendAverage"},      {5, "BlendAdd"},         {6, "BlendSubtract"},     {7, "BlendDifference"},
    {8, "BlendNegation"},     {9, "BlendExclusion"},   {10, "BlendScreen"},      {11, "BlendOverlay"},
    {12, "BlendSoftLight"},   {13, "BlendHardLight"},  {14, "BlendColorDodge"},  {15, "BlendColorBurn"},
    {16, "BlendLinearDodge"}, {17, "BlendLinearBurn"}, {18, "BlendLinearLight"}, {19, "BlendVividLight"},
    {20, "BlendPinLight"},    {21, "BlendHardMix"},    {22, "BlendReflect"},     {23, "BlendGlow"},
    {24, "BlendPhoenix"},     {25, "BlendHue"},        {26, "BlendSaturation"},  {27, "BlendColor"},
    {28, "BlendLuminosity"},
};

// A vec3 function applying a scalar function of the same name plus "f" to
// each channel.
std::string perChannel(const std::string& name) {
    // The scalar function must come earlier in the text, as GLSL needs a function declared before
    // its use. Callers therefore put scalar(name) ahead of perChannel(name).
    return "vec3 " + name + "(vec3 base, vec3 blend) {\n    return vec3(" + name + "f(base.r, blend.r), " +
           name + "f(base.g, blend.g), " + name + "f(base.b, blend.b));\n}\n";
}

// Adds the "f" suffix that perChannel expects: BlendScreen gives BlendScreenf.
std::string scalar(const std::string& name, const std::string& body) {
    return "float " + name + "f(float base, float blend) {\n    " + body + "\n}\n";
}

std::string vector(const std::string& name, const std::string& body) {
    return "vec3 " + name + "(vec3 base, vec3 blend) {\n    " + body + "\n}\n";
}

const char* const kLightenf = "return max(blend, base);";
const char* const kDarkenf = "return min(blend, base);";
const char* const kOverlayf =
    "return base < 0.5 ? (2.0 * base * blend) : (1.0 - 2.0 * (1.0 - base) * (1.0 - blend));";
// The test for 1.0 avoids a division by zero. Base 0.25 with blend 0.5 gives 0.25 / 0.5 = 0.5.
const char* const kColorDodgef = "return (blend == 1.0) ? blend : min(base / (1.0 - blend), 1.0);";
// Here a blend of 0 would divide by zero. Base 0.75 with blend 0.5 gives 1 - 0.25 / 0.5 = 0.5.
const char* const kColorBurnf = "return (blend == 0.0) ? blend : max((1.0 - ((1.0 - base) / blend)), 0.0);";
const char* const kReflectf = "return (blend == 1.0) ? blend : min(base * base / (1.0 - blend), 1.0);";
// Calls the burn and dodge scalars, so both must precede it in the source. Each half of the blend
// range is stretched to 0..1: 0.25 burns with 0.5, 0.75 dodges with 0.5.
const char* const kVividLightf =
    "return (blend < 0.5) ? BlendColorBurnf(base, (2.0 * blend)) : BlendColorDodgef(base, (2.0 * (blend - "
    "0.5)));";

// Hue, saturation and lightness sit in x, y and z, with hue in turns from 0 to 1. Pure green gives
// hue 1/3, saturation 1 and lightness 0.5; on the way back f1 is 0 and f2 is 1, which yields (0,
// 1, 0) again. Greys have no spread between channels, so hue and saturation stay 0 and no division
// takes place.
const char* const kHslFunctions =
    "vec3 RGBToHSL(vec3 color) {\n"
    "    vec3 hsl = vec3(0.0);\n"
    "    float fmin = min(min(color.r, color.g), color.b);\n"
    "    float fmax = max(max(color.r, color.g), color.b);\n"
    "    float delta = fmax - fmin;\n"
    "    hsl.z = (fmax + fmin) / 2.0;\n"
    "    if (delta != 0.0) {\n"
    "        if (hsl.z < 0.5)\n"
    "            hsl.y = delta / (fmax + fmin);\n"
    "        else\n"
    "            hsl.y = delta / (2.0 - fmax - fmin);\n"
    "        float deltaR = (((fmax - color.r) / 6.0) + (delta / 2.0)) / delta;\n"
    "        float deltaG = (((fmax - color.g) / 6.0) + (delta / 2.0)) / delta;\n"
    "        float deltaB = (((fmax - color.b) / 6.0) + (delta / 2.0)) / delta;\n"
    "        if (color.r == fmax)\n"
    "            hsl.x = deltaB - deltaG;\n"
    "        else if (color.g == fmax)\n"
    "            hsl.x = (1.0 / 3.0) + deltaR - deltaB;\n"
    "        else if (color.b == fmax)\n"
    "            hsl.x = (2.0 / 3.0) + deltaG - deltaR;\n"
    "        if (hsl.x < 0.0)\n"
    "            hsl.x += 1.0;\n"
    "        else if (hsl.x > 1.0)\n"
    "            hsl.x -= 1.0;\n"
    "    }\n"
    "    return hsl;\n"
    "}\n"
    "float HueToRGB(float f1, float f2, float hue) {\n"
    "    if (hue < 0.0)\n"
    "        hue += 1.0;\n"
    "    else if (hue > 1.0)\n"
    "        hue -= 1.0;\n"
    "    float res;\n"
    "    if ((6.0 * hue) < 1.0)\n"
    "        res = f1 + (f2 - f1) * 6.0 * hue;\n"
    "    else if ((2.0 * hue) < 1.0)\n"
    "        res = f2;\n"
    "    else if ((3.0 * hue) < 2.0)\n"
    "        res = f1 + (f2 - f1) * ((2.0 / 3.0) - hue) * 6.0;\n"
    "    else\n"
    "        res = f1;\n"
    "    return res;\n"
    "}\n"
    "vec3 HSLToRGB(vec3 hsl) {\n"
    "    if (hsl.y == 0.0) return vec3(hsl.z);\n"
    "    float f2;\n"
    "    if (hsl.z < 0.5)\n"
    "        f2 = hsl.z * (1.0 + hsl.y);\n"
    "    else\n"
    "        f2 = (hsl.z + hsl.y) - (hsl.y * hsl.z);\n"
    "    float f1 = 2.0 * hsl.z - f2;\n"
    "    return vec3(HueToRGB(f1, f2, hsl.x + (1.0 / 3.0)), HueToRGB(f1, f2, hsl.x),\n"
    "                HueToRGB(f1, f2, hsl.x - (1.0 / 3.0)));\n"
    "}\n";

// The result argument is a GLSL expression over baseHSL and blendHSL. In it .r, .g and .b mean
// hue, saturation and lightness.
std::string hslMode(const std::string& name, const std::string& result) {
    return kHslFunctions + vector(name,
                                  "vec3 baseHSL = RGBToHSL(base);\n    vec3 blendHSL = RGBToHSL(blend);\n    "
                                  "return HSLToRGB(" +
                                      result + ");");
}

}  // namespace

// The name lookups depend on this check before they index their tables.
bool isValidBlendMode(int mode) {
    return mode >= 0 && mode < kBlendModeCount;
}

std::string blendModeName(int mode) {
    return isValidBlendMode(mode) ? kDisplayNames[mode] : std::string();
}

std::string blendModeFunctionName(int mode) {
    return isValidBlendMode(mode) ? kFunctions[mode].name : std::string();
}

// In every source base is the lower colour and blend the one laid over it. Where a mode builds on
// others, their functions are put in front.
std::string blendModeShaderSource(int mode) {
    switch (mode) {
        case 0:
            return vector("BlendNormal", "return blend;");
        case 1:
            return scalar("BlendLighten", kLightenf) + perChannel("BlendLighten");
        case 2:
            return scalar("BlendDarken", kDarkenf) + perChannel("BlendDarken");
        case 3:
            return vector("BlendMultiply", "return base * blend;");
        case 4:
            return vector("BlendAverage", "return (base + blend) / 2.0;");
        case 5:
            return vector("BlendAdd", "return min(base + blend, vec3(1.0));");
        // Adds and takes off 1, so two light values are needed for anything above black: 0.75 and
        // 0.5 give 0.25. Linear Burn uses the same formula.
        case 6:
            return vector("BlendSubtract", "return max(base + blend - vec3(1.0), vec3(0.0));");
        case 7:
            return vector("BlendDifference", "return abs(base - blend);");
        // Equals the sum up to 1 and falls again beyond it: 0.75 and 0.5 give 1 - 0.25 = 0.75.
        case 8:
            return vector("BlendNegation", "return vec3(1.0) - abs(vec3(1.0) - base - blend);");
        case 9:
            return vector("BlendExclusion", "return base + blend - 2.0 * base * blend;");
        case 10:
            return scalar("BlendScreen", "return 1.0 - ((1.0 - base) * (1.0 - blend));") +
                   perChannel("BlendScreen");
        case 11:
            return scalar("BlendOverlay", kOverlayf) + perChannel("BlendOverlay");
        // At a blend of 0.5 both branches come to the base itself, so there is no jump between
        // them.
        case 12:
            return scalar("BlendSoftLight",
                          "return (blend < 0.5) ? (2.0 * base * blend + base * base * (1.0 - 2.0 * blend)) : "
                          "(sqrt(base) * (2.0 * blend - 1.0) + 2.0 * base * (1.0 - blend));") +
                   perChannel("BlendSoftLight");
        // Hard light is overlay with the arguments swapped, so the blend colour picks the branch.
        case 13:
            return scalar("BlendOverlay", kOverlayf) + perChannel("BlendOverlay") +
                   vector("BlendHardLight", "return BlendOverlay(blend, base);");
        case 14:
            return scalar("BlendColorDodge", kColorDodgef) + perChannel("BlendColorDodge");
        case 15:
            return scalar("BlendColorBurn", kColorBurnf) + perChannel("BlendColorBurn");
        case 16:
            return vector("BlendLinearDodge", "return min(base + blend, vec3(1.0));");
        case 17:
            return vector("BlendLinearBurn", "return max(base + blend - vec3(1.0), vec3(0.0));");
        // Burn and dodge appear here as scalars, because BlendLinearLightf works on one channel.
        // Both branches amount to base + 2 * blend - 1, clamped: base 0.5 with blend 0.75 gives 1.
        case 18:
            return scalar("BlendLinearBurn", "return max(base + blend - 1.0, 0.0);") +
                   scalar("BlendLinearDodge", "return min(base + blend, 1.0);") +
                   scalar("BlendLinearLight",
                          "return blend < 0.5 ? BlendLinearBurnf(base, (2.0 * blend)) : "
                          "BlendLinearDodgef(base, (2.0 * (blend - 0.5)));") +
                   perChannel("BlendLinearLight");
        case 19:
            return scalar("BlendColorDodge", kColorDodgef) + scalar("BlendColorBurn", kColorBurnf) +
                   scalar("BlendVividLight", kVividLightf) + perChannel("BlendVividLight");
        // A blend of 0.25 caps the base at 0.5, and a blend of 0.75 raises it to at least 0.5.
        case 20:
            return scalar("BlendLighten", kLightenf) + scalar("BlendDarken", kDarkenf) +
                   scalar("BlendPinLight",
                          "return (blend < 0.5) ? BlendDarkenf(base, (2.0 * blend)) : "
                          "BlendLightenf(base, (2.0 * (blend - 0.5)));") +
                   perChannel("BlendPinLight");
        // Thresholds vivid light, so each channel ends as 0 or 1. Base 0.25 with blend 0.75 dodges
        // to 0.5, which is not below the limit and gives 1.
        case 21:
            return scalar("BlendColorDodge", kColorDodgef) + scalar("BlendColorBurn", kColorBurnf) +
                   scalar("BlendVividLight", kVividLightf) +
                   scalar("BlendHardMix", "return (BlendVividLightf(base, blend) < 0.5) ? 0.0 : 1.0;") +
                   perChannel("BlendHardMix");
        case 22:
            return scalar("BlendReflect", kReflectf) + perChannel("BlendReflect");
        // Glow is reflect with base and blend swapped.
        case 23:
            return scalar("BlendReflect", kReflectf) + perChannel("BlendReflect") +
                   vector("BlendGlow", "return BlendReflect(blend, base);");
        // The same as 1 minus the distance between the two values: 0.75 and 0.5 give 0.75.
        case 24:
            return scalar("BlendPhoenix", "return min(base, blend) - max(base, blend) + 1.0;") +
                   perChannel("BlendPhoenix");
        // A grey or black blend has no hue of its own and reports 0, which stands for red. The
        // sign factors then set the saturation to 0, so the base turns grey instead of red.
        case 25:
            return hslMode("BlendHue",
                           "vec3(blendHSL.r, baseHSL.g * sign(blendHSL.g) * sign(blendHSL.b), baseHSL.b)");
        case 26:
            return hslMode("BlendSaturation", "vec3(baseHSL.r, blendHSL.g, baseHSL.b)");
        // Takes hue and saturation from the blend and keeps the base's lightness; Luminosity does
        // the reverse.
        case 27:
            return hslMode("BlendColor", "vec3(blendHSL.r, blendHSL.g, baseHSL.b)");
        case 28:
            return hslMode("BlendLuminosity", "vec3(baseHSL.r, baseHSL.g, blendHSL.b)");
        // Empty text defines no function, so a caller has to check the mode before it writes a
        // call to one.
        default:
            return {};
    }
}

}  // namespace KYVideoEngine::Core
