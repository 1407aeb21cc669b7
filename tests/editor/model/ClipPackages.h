#pragma once

#include <string>

#include <QString>

#include "tests/support/AnimationPackages.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/MotionPackages.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextPackageFolders.h"

namespace kytest {

// Package folders of every kind a clip model loads, from the shared
// generators, as the editor passes them (QString paths); each call makes a
// folder of its own.
class ClipPackages {
public:
    static constexpr int kStickerModType = 66;

    QString filter() { return path(mEffects.filter()); }
    QString sticker() { return path(mEffects.package(kStickerModType)); }
    QString videoEffect() { return path(motionPackage(mDir, next("effect"), kVideoEffectModType)); }
    QString animation() { return path(motionPackage(mDir, next("animation"), kAnimationModType)); }
    QString transition() { return path(writePackage(mDir, next("transition"), TransitionPackage{})); }
    QString trackAnimation() { return path(writePackage(mDir, next("motion"), TrackAnimationPackage{})); }
    QString textAnimation() { return path(textAnimationPackage(mDir, next("rise"))); }
    QString bubble() { return path(textBubblePackage(mDir, next("cloud"))); }
    // A folder whose config.json does not parse.
    QString broken() { return path(mEffects.brokenFilter(BrokenPackage::kUnparsable)); }

private:
    static QString path(const std::string& folder) { return QString::fromStdString(folder); }
    std::string next(const char* kind) { return std::string(kind) + std::to_string(++mCount); }

    EffectPackages mEffects;
    TempDir mDir;
    int mCount = 0;
};

}  // namespace kytest
