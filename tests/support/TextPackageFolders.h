#pragma once

#include <string>

#include "tests/support/BubblePackages.h"
#include "tests/support/TempDir.h"

namespace kytest {

// Text-animation and text-bubble package folders for the tests and the
// fuzz seeds, written under a temporary folder.

// A preset of `frames` frames at 10 fps that moves and fades every
// character (resource type 8).
inline std::string textAnimationPackage(const TempDir& dir, const std::string& name, int frames = 10) {
    const std::string config = R"({"mod_type": 8, "main": "m", "fps": 10, "duration": )" +
                               std::to_string(frames) + R"(, "description": "Rise", "uuid": ")" + name + R"(",
 "text_anim": {"text_property": {"size": 40}, "animator": [
    {"selector": [{"type": 1, "start": {"value": [0]}, "end": {"value": [100]},
                   "options": {"unit": 1, "basis": 0, "amount": {"value": [100]}}}],
     "position": {"value": [[0, 0], [0, 20]]}, "opacity": {"value": [100, 0]}}]},
 "comps": [{"name": "m", "size": [320, 240], "duration": )" +
                               std::to_string(frames) + R"(, "layers": []}]})";
    dir.write(name + "/config.json", config);
    return dir.file(name);
}

// A preset of 11 frames at 10 fps that fades every character in, from 0 to
// 100 % in steps of 10 (or out, from 100 to 0), without moving it.
inline std::string textFadePackage(const TempDir& dir, const std::string& name, bool in) {
    std::string opacity;
    for (int f = 0; f <= 10; ++f) opacity += (f ? ", " : "") + std::to_string(in ? 10 * f : 100 - 10 * f);
    const std::string config =
        R"({"mod_type": 8, "main": "m", "fps": 10, "duration": 11, "description": "Fade",
 "uuid": ")" +
        name + R"(", "text_anim": {"text_property": {"size": 40}, "animator": [
    {"selector": [{"type": 1, "start": {"value": [0]}, "end": {"value": [100]},
                   "options": {"unit": 1, "basis": 0, "amount": {"value": [100]}}}],
     "opacity": {"value": [)" +
        opacity + R"(]}}]},
 "comps": [{"name": "m", "size": [320, 240], "duration": 11, "layers": []}]})";
    dir.write(name + "/config.json", config);
    return dir.file(name);
}

// The config.json of a 400 x 200 bubble of 50 frames at 25 fps whose main
// composition shows its text asset "title" over a solid plate. Without
// textSource the template names no text asset for the track's text.
inline std::string textBubbleConfig(const std::string& name, bool textSource = true) {
    BubblePackage package;
    package.namesTextSource = textSource;
    return bubbleConfigJson(name, package);
}

// A bubble package folder (resource type 7) of that config.json and the text
// asset's style file.
inline std::string textBubblePackage(const TempDir& dir, const std::string& name, bool textSource = true) {
    BubblePackage package;
    package.namesTextSource = textSource;
    return writePackage(dir, name, package);
}

}  // namespace kytest
