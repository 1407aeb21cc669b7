#pragma once

#include <string>
#include <vector>

namespace kytest {

// Seeds of the stored-project readers, written by the engine itself: a
// project built through the edit interface with every kind of track and
// effect (a clip at another speed with an offset, a crop set before any
// frame, a mask, a speed curve, a freeze, a transition, keyframes, a child
// composite that shows another child stored after it, a sticker, a text with
// a style, animations and a bubble, a sound), written as its project JSON.
// The packages it names stay in a folder of the run, named in the text by
// a token (resolvePackages puts the folder in its place), and the ids are
// stable ones, so that the seeds, and every input made from them, are the
// same bytes on every run. Needs the GL context.
const std::string& storedProjectJson();
// The text with the token of the packages' folder replaced by the folder.
std::string resolvePackages(const std::string& input);

// Parts of that project as their readers take them: the track objects of
// one kind ("type" 0 media, 1 sticker, 2 text, 3 audio), the effect lists of
// the visual tracks as {"g_eff": ..., ...} objects, and every resource
// object ("pack" and "style_p").
std::vector<std::string> storedTrackObjects(int type);
std::vector<std::string> storedEffectLists();
std::vector<std::string> storedResourceObjects();

}  // namespace kytest
