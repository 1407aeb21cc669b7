#pragma once

#include <array>
#include <string>

#include "tests/support/TempDir.h"

namespace kytest {

// Text-bubble packages (resource type 7, "mod_type" 6) of 50 frames at
// 25 fps: a plate of one colour, with a tail under its left part when asked,
// and the text asset "title" over it. The main composition shows the text
// layer untransformed, so the style file alone places the words: box text
// in `bound` (x, y, width, height on the plate), aligned by `align` (0
// start, 1 end, 2 centre), in white, shrunk to fit the box.
struct BubblePackage {
    int width = 400;
    int height = 200;
    std::string plate = "#FF2040C0";
    // A 50 x 50 square turned by 45 degrees under the plate, which the main
    // composition grows by 50 pixels to hold.
    bool tail = false;
    std::array<int, 4> bound{40, 40, 320, 120};
    int align = 0;
    // "/bubble/text_source" names the text asset.
    bool namesTextSource = true;
};

std::string bubbleConfigJson(const std::string& name, const BubblePackage& package);
// The text asset's style file.
std::string bubbleTextJson(const BubblePackage& package);
// Writes config.json and datas/title.json into dir/name and returns the folder.
std::string writePackage(const TempDir& dir, const std::string& name, const BubblePackage& package);

}  // namespace kytest
