#pragma once

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// The preset packages of the first-run library: every numbered folder of
// every preset list, each a package the engine takes, varied within its
// list so that the tiles tell the presets apart.
enum class PresetKind {
    kBubble,
    kSticker,
    kFilter,
    kVideoEffect,
    kTransition,
    kMediaAnimation,
    kStickerAnimation,
    kTextAnimation
};

// Where an animation sits on its clip.
enum class PresetRole { kEntrance, kExit, kLoop };

struct PresetFolder {
    // Under the library's root, e.g. "filter/f1".
    std::string folder;
    PresetKind kind;
    PresetRole role = PresetRole::kLoop;
};

// Writes every preset package under dir's folder root ("EditAsset") and
// returns them in the lists' order.
std::vector<PresetFolder> writePresetPackages(const kytest::TempDir& dir, const std::string& root);
