#pragma once

#include <string>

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

// The config.json of a 400 x 200 bubble of 50 frames at 25 fps whose main
// composition shows its text asset "title" over a solid plate. Without
// textSource the template names no text asset for the track's text.
inline std::string textBubbleConfig(const std::string& name, bool textSource = true) {
    const std::string bubble = textSource ? R"("bubble": {"text_source": "title"},)" : "";
    const std::string config = R"({"version": "2.1.0", "type": 1, "mod_type": 6, "main": "m", "fps": 25,
 "duration": 50, "description": "Cloud", "uuid": ")" +
                               name + R"(", )" + bubble + R"(
 "assets": [{"key": "plate", "type": 4, "name": "#FF2040C0", "size": [400, 200]},
            {"key": "title", "type": 6, "name": "title", "text_anim": "title.json"}],
 "comps": [{"name": "m", "size": [400, 200], "duration": 50,
            "layers": [{"type": 1, "source": "plate", "range": [0, 0, 50], "transform": {"a": [0, 0], "p": [0, 0]}},
                       {"type": 1, "source": "title", "range": [0, 0, 50]}]}]})";
    return config;
}

// A bubble package folder (resource type 7) of that config.json and the text
// asset's style file.
inline std::string textBubblePackage(const TempDir& dir, const std::string& name, bool textSource = true) {
    dir.write(name + "/config.json", textBubbleConfig(name, textSource));
    dir.write(name + "/datas/title.json", R"({"text_property": {"type": 3, "default": "Bubble", "size": 30,
    "fill": "#FFFFFFFF", "bound": [40, 40, 320, 120], "box_text": 1}})");
    return dir.file(name);
}

}  // namespace kytest
