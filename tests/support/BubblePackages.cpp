/*
 * Builds the two JSON files of a bubble package from raw string pieces and the values of a
 * BubblePackage, then writes them under one folder. The composition's layers point at the assets
 * by key, so the keys in assets() and the sources in layers() must agree. Strings go in unescaped,
 * so the name and the plate must hold no quote or backslash.
 */
#include "tests/support/BubblePackages.h"

#include <string>

namespace kytest {

namespace {

std::string size(int width, int height) {
    return "[" + std::to_string(width) + ", " + std::to_string(height) + "]";
}

std::string assets(const BubblePackage& p) {
    // The optional entries end in their own comma, because the title entry follows in either case.
    std::string list = R"({"key": "plate", "type": 4, "name": ")" + p.plate + R"(", "size": )" +
                       size(p.width, p.height) + "},";
    if (p.tail) list += R"({"key": "tail", "type": 4, "name": ")" + p.plate + R"(", "size": [50, 50]},)";
    return list + R"({"key": "title", "type": 6, "name": "title", "text_anim": "title.json"})";
}

std::string layers(const BubblePackage& p) {
    std::string list;
    // For a 400 x 200 plate the square's centre (25, 25) lands at (100, 200), on the plate's
    // bottom edge.
    if (p.tail) {
        list += R"({"type": 1, "source": "tail", "range": [0, 0, 50], "transform": {"a": [25, 25], "p": [)" +
                std::to_string(p.width / 4) + ", " + std::to_string(p.height) + R"(], "r": 45}},)";
    }
    return list +
           R"({"type": 1, "source": "plate", "range": [0, 0, 50], "transform": {"a": [0, 0], "p": [0, 0]}},
                       {"type": 1, "source": "title", "range": [0, 0, 50]})";
}

}  // namespace

std::string bubbleConfigJson(const std::string& name, const BubblePackage& p) {
    const std::string source = p.namesTextSource ? R"("bubble": {"text_source": "title"},)" : "";
    // Half the diagonal of the turned square is about 35 pixels, so 50 more rows hold the part
    // below the plate: 200 becomes 250.
    const int compHeight = p.height + (p.tail ? 50 : 0);
    return R"({"version": "2.1.0", "type": 1, "mod_type": 6, "main": "m", "fps": 25,
 "duration": 50, "description": "Bubble", "uuid": ")" +
           name + R"(", )" + source + R"(
 "assets": [)" +
           assets(p) +
           R"(],
 "comps": [{"name": "m", "size": )" +
           size(p.width, compHeight) + R"(, "duration": 50, "layers": [)" + layers(p) + "]}]}";
}

std::string bubbleTextJson(const BubblePackage& p) {
    const auto& b = p.bound;
    return R"({"text_property": {"type": 3, "default": "Bubble", "size": 30, "fill": "#FFFFFFFF", "bound": [)" +
           std::to_string(b[0]) + ", " + std::to_string(b[1]) + ", " + std::to_string(b[2]) + ", " +
           std::to_string(b[3]) + R"(], "align": )" + std::to_string(p.align) + R"(, "box_text": 1}})";
}

std::string writePackage(const TempDir& dir, const std::string& name, const BubblePackage& package) {
    dir.write(name + "/config.json", bubbleConfigJson(name, package));
    // The file name must match the "text_anim" value that assets() gives the title.
    dir.write(name + "/datas/title.json", bubbleTextJson(package));
    return dir.file(name);
}

}  // namespace kytest
