// The library entries' reading of a text-bubble or sticker package's
// config.json: its length at the project's rate stays a frame count.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <QString>

#include "editor/widgets/PackageFrames.h"
#include "tests/fuzz/FuzzLoader.h"

using namespace KYZUVideoEngine::Cutbench;

KY_FUZZ_LOADER(editor_package_length, kytest::FuzzFormat::kJson, 300, [] {
    return std::vector<std::string>{R"({"duration": 75, "fps": 25, "mod_type": 66})",
                                    R"({"duration": 2000000000, "fps": 1})",
                                    R"({"duration": -3, "fps": 0.5})", R"({"fps": 25, "duration": [75]})"};
})
(const std::string& input, kytest::FuzzScratch& scratch) {
    scratch.write("package/config.json", input);
    const QString folder = QString::fromStdString(scratch.file("package"));
    for (int fps : {25, 1, INT_MAX}) {
        const int frames = packageFrames(folder, fps);
        ASSERT_GE(frames, 0);
    }
}
