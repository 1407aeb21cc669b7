/*
 * Builds the JSON of small motion packages as text and writes it into a test's temporary folder.
 * One writePackage overload makes transitions, whose second input follows a transform worked out
 * for each frame and kept in a data file beside the description; the other makes track animations,
 * whose samples go straight into the description. Small helpers produce the JSON pieces, and
 * linearSamples gives text that fits the samples field. Strings are pasted in without escaping, so
 * names and colours must hold no quotes or backslashes, and ready-made JSON must be valid.
 */
#include "tests/support/MotionPackages.h"

#include <cstdio>

namespace kytest {

namespace {

// Six significant digits, with no trailing zeros: 640.0 becomes 640 and 1/3 becomes 0.333333.
std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string size(int w, int h) {
    return "[" + std::to_string(w) + ", " + std::to_string(h) + "]";
}

std::string solidAsset(const std::string& key, const std::string& colour, int w, int h) {
    return R"({"type": 4, "key": ")" + key + R"(", "name": ")" + colour + R"(", "size": )" + size(w, h) + "}";
}

// A layer over the whole w x h composition showing the source, with the
// transform text.
std::string fullLayer(const std::string& source, int frames, const std::string& transform) {
    // The transform goes in unquoted, so it can be an object or a file name that brings its own
    // quotes. The uuid comes from the source, so two layers of one source would share it.
    return R"({"type": 1, "uuid": ")" + source + R"(_layer", "source": ")" + source +
           R"(", "range": [0, 0, )" + std::to_string(frames) + R"(], "transform": )" + transform + "}";
}

// The second input's transform at a share of the transition (0 to 1).
std::string secondInputAt(const TransitionPackage& p, const std::string& centre, double share) {
    // The object is left open here; each return adds its members and the closing brace.
    const std::string anchor = R"({"a": )" + centre;
    const double x = p.width / 2.0;
    const double y = p.height / 2.0;
    const std::string scale = R"(, "s": [)" + number(share) + ", " + number(share) + "]";
    switch (p.motion) {
        case TransitionMotion::kFade:
            // Only the fade goes on to the return after the switch, the one that writes an
            // opacity.
            break;
        case TransitionMotion::kSlideLeft:
            // The centre starts one full width to the right: at width 1280 it moves from x = 1920
            // at share 0, where the picture just touches the right edge, to 640 at share 1.
            return anchor + R"(, "p": [)" + number(x + p.width * (1.0 - share)) + ", " + number(y) + "]}";
        case TransitionMotion::kSlideUp:
            return anchor + R"(, "p": [)" + number(x) + ", " + number(y + p.height * (1.0 - share)) + "]}";
        case TransitionMotion::kZoom:
            return anchor + R"(, "p": )" + centre + scale + "}";
        case TransitionMotion::kSpin:
            // The angle falls from 360 to 0, so the picture ends upright at full size.
            return anchor + R"(, "p": )" + centre + scale + R"(, "r": )" + number(360.0 * (1.0 - share)) +
                   "}";
    }
    return anchor + R"(, "p": )" + centre + R"(, "t": )" + number(share) + "}";
}

}  // namespace

std::string writePackage(const TempDir& dir, const std::string& name, const TransitionPackage& p) {
    const std::string centre = "[" + number(p.width / 2.0) + ", " + number(p.height / 2.0) + "]";
    // Anchor and position are the same point, so the layer stays where it is.
    const std::string still = R"({"a": )" + centre + R"(, "p": )" + centre + "}";
    std::string layers;
    std::string assets;
    // A solid replaces both inputs, so motion has no effect in this branch and no data file is
    // written.
    if (!p.solid.empty()) {
        assets = solidAsset("fill", p.solid, p.width, p.height);
        layers = fullLayer("fill", p.frames, still);
    } else {
        assets = solidAsset("from", "#000000", p.width, p.height) + ", " +
                 solidAsset("to", "#000000", p.width, p.height);
        std::string rising = "[";
        for (int f = 0; f < p.frames; ++f) {
            // Dividing by frames - 1 lets the last frame reach exactly 1: with 50 frames, frame 25
            // gets 25/49 = 0.510204. A single frame shows the second input fully in place and
            // avoids dividing by zero.
            const double share = p.frames > 1 ? double(f) / double(p.frames - 1) : 1.0;
            if (f) rising += ", ";
            rising += secondInputAt(p, centre, share);
        }
        rising += "]";
        dir.write(name + "/datas/rise.json", rising);
        // The raw string includes the quotes, so the transform is the name of the data file
        // written above instead of an object.
        layers = fullLayer("from", p.frames, still) + ", " + fullLayer("to", p.frames, R"("rise.json")");
    }
    // The comma belongs to the optional text, so leaving the member out keeps the JSON valid.
    const std::string inputs = p.namesInputs ? R"(, "transition": {"first": "from", "second": "to"})" : "";
    const std::string json =
        R"({"mod_type": 1, "type": 1, "version": "2.0.0", "fps": )" + std::to_string(p.fps) +
        R"(, "main": ")" + (p.hasMainComp ? "main" : "absent") +
        R"(", "description": "Blend", "uuid": "tran-1", "comps": [{"name": "main", "size": )" +
        size(p.width, p.height) + R"(, "duration": )" + std::to_string(p.frames) + R"(, "layers": [)" +
        layers + R"(]}], "assets": [)" + assets + "]" + inputs + "}";
    dir.write(name + "/config.json", json);
    return dir.file(name);
}

std::string writePackage(const TempDir& dir, const std::string& name, const TrackAnimationPackage& p) {
    std::string extra;
    // One side other than 0 is enough to write both: 300 and 0 give [300, 0].
    if (p.assetWidth || p.assetHeight)
        extra += R"(, "trackanim": {"asset_size": )" + size(p.assetWidth, p.assetHeight) + "}";
    if (p.hasTransform) {
        extra +=
            R"(, "transform": {"index": )" + std::to_string(p.index) + R"(, "value": )" + p.samples + "}";
    }
    // The composition has no layers; the movement lies in the transform samples alone.
    const std::string json =
        R"({"mod_type": 5, "type": 1, "version": "2.0.0", "fps": )" + std::to_string(p.fps) +
        R"(, "main": "main", "description": "Motion", "uuid": "motion-1", "size": )" +
        size(p.width, p.height) + R"(, "comps": [{"name": "main", "size": )" + size(p.width, p.height) +
        R"(, "duration": )" + std::to_string(p.frames) + R"(, "layers": []}])" + extra + "}";
    dir.write(name + "/config.json", json);
    return dir.file(name);
}

std::string linearSamples(int count, float firstOpacity, float lastOpacity, float firstRotation,
                          float lastRotation) {
    std::string text = "[";
    for (int n = 0; n < count; ++n) {
        // Three samples get f = 0, 0.5 and 1, so x is 150, 200 and 250. A single sample takes the
        // first values, and a count of 0 gives an empty array.
        const double f = count > 1 ? double(n) / double(count - 1) : 0.0;
        if (n) text += ", ";
        text += R"({"a": [150, 150], "p": [)" + number(150.0 + 100.0 * f) + R"(, 150], "s": [1, 1], "r": )" +
                number(firstRotation + (lastRotation - firstRotation) * f) + R"(, "t": )" +
                number(firstOpacity + (lastOpacity - firstOpacity) * f) + "}";
    }
    return text + "]";
}

}  // namespace kytest
