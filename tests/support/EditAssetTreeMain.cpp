// Lays out the library folders the program finds beside its executable,
// for the tests: the first two presets of every list the setting pages
// fill, made by the same package generators as the tests' own fixtures.
// Usage: ky_edit_asset_tree <EditAsset folder>.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/AnimationPackages.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/MotionPackages.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextPackageFolders.h"

namespace fs = std::filesystem;

namespace {

// Copies a package folder made under a temporary folder to its place.
void place(const std::string& package, const fs::path& target) {
    fs::create_directories(target.parent_path());
    fs::copy(package, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void layOut(const fs::path& root) {
    kytest::TempDir dir;
    kytest::EffectPackages effects;
    for (int index = 1; index <= 2; ++index) {
        const std::string n = std::to_string(index);
        for (const char* role : {"entrance/ve", "exit/vx", "loop/vl"}) {
            place(kytest::motionPackage(dir, "video" + n + role[0], kytest::kAnimationModType),
                  root / ("videoAnimation/" + std::string(role) + n));
        }
        for (const char* role : {"entrance/se", "exit/KYZU", "loop/sl"}) {
            place(kytest::writePackage(dir, "sticker" + n + role[0], kytest::TrackAnimationPackage{}),
                  root / ("stickerAnimation/" + std::string(role) + n));
        }
        for (const char* role : {"entrance/te", "exit/tx", "loop/tl"}) {
            place(kytest::textAnimationPackage(dir, "text" + n + role[0]),
                  root / ("textAnimation/" + std::string(role) + n));
        }
        place(effects.filter(), root / ("filter/f" + n));
        place(kytest::motionPackage(dir, "effect" + n, kytest::kVideoEffectModType),
              root / ("videoEffect/v" + n));
        place(kytest::textBubblePackage(dir, "qipao" + n), root / ("text/qipao" + n));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <EditAsset folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code ignored;
    fs::remove_all(root, ignored);
    try {
        layOut(root);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
