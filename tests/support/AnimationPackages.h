#pragma once

#include <string>

#include "tests/support/TempDir.h"

namespace kytest {

// Animation (resource type 11) and video-effect (resource type 12) package
// folders: a main composition of width x height whose one layer shows the
// input asset "input", a solid of inputWidth x inputHeight placed at the
// composition's origin until the effect puts the track's picture there.
struct MotionPackage {
    int width = 64;
    int height = 36;
    int inputWidth = 64;
    int inputHeight = 36;
    int frames = 50;
    // The JSON value of the template key that names the input asset.
    std::string inputKey = "\"input\"";
    // Video effects: the JSON values of "time_extend" and "size_adapt";
    // empty leaves the key out.
    std::string timeExtend;
    std::string sizeAdapt;
    // A solid of this colour over the input's left (or right) half; empty
    // draws none.
    std::string overlayColour;
    bool overlayRight = false;
    // The JSON value of the input layer's transform: an object, or the name
    // of a file of per-frame transforms under the package's "datas".
    std::string inputTransform = R"({"a": [0, 0], "p": [0, 0]})";
    // The input layer's effects: the elements of its "effects" array; empty
    // gives the layer none.
    std::string inputEffects;
};

inline std::string overlayLayer(const MotionPackage& p) {
    if (p.overlayColour.empty()) return {};
    const int x = p.overlayRight ? p.width / 2 : 0;
    return ", {\"type\": 1, \"uuid\": \"overlay\", \"source\": \"overlay\", \"range\": [0, 0, " +
           std::to_string(p.frames) + "], \"transform\": {\"a\": [0, 0], \"p\": [" + std::to_string(x) +
           ", 0]}}";
}

inline std::string overlayAsset(const MotionPackage& p) {
    if (p.overlayColour.empty()) return {};
    return ", {\"type\": 4, \"key\": \"overlay\", \"name\": \"" + p.overlayColour + "\", \"size\": [" +
           std::to_string(p.width / 2) + ", " + std::to_string(p.height) + "]}";
}

inline std::string motionPackageConfig(int modType, const MotionPackage& p) {
    const std::string size = "[" + std::to_string(p.width) + ", " + std::to_string(p.height) + "]";
    const std::string inputSize =
        "[" + std::to_string(p.inputWidth) + ", " + std::to_string(p.inputHeight) + "]";
    const std::string effects = p.inputEffects.empty() ? "" : ", \"effects\": [" + p.inputEffects + "]";
    std::string keys;
    if (modType == 4) {
        keys = "\"videoanim\": {\"asset\": " + p.inputKey + "}, ";
    } else {
        keys = "\"videoeff\": {\"asset\": " + p.inputKey;
        if (!p.timeExtend.empty()) keys += ", \"time_extend\": " + p.timeExtend;
        if (!p.sizeAdapt.empty()) keys += ", \"size_adapt\": " + p.sizeAdapt;
        keys += "}, ";
    }
    return "{\"mod_type\": " + std::to_string(modType) +
           ", \"type\": 1, \"version\": \"2.0.0\", \"fps\": 25, \"main\": \"main\", \"description\": "
           "\"motion\", " +
           keys + "\"comps\": [{\"name\": \"main\", \"size\": " + size +
           ", \"duration\": " + std::to_string(p.frames) +
           ", \"layers\": [{\"type\": 1, \"uuid\": \"input\", \"source\": \"input\", \"range\": [0, 0, " +
           std::to_string(p.frames) + "], \"transform\": " + p.inputTransform + effects + "}" +
           overlayLayer(p) +
           "]}], \"assets\": [{\"type\": 4, \"key\": \"input\", \"name\": \"#FF00FF00\", \"size\": " +
           inputSize + "}" + overlayAsset(p) + "]}";
}

// A package folder under dir; its path.
inline std::string motionPackage(const TempDir& dir, const std::string& name, int modType,
                                 const MotionPackage& p = {}) {
    dir.write(name + "/config.json", motionPackageConfig(modType, p));
    return dir.file(name);
}

inline constexpr int kAnimationModType = 4;
inline constexpr int kVideoEffectModType = 3;

}  // namespace kytest
