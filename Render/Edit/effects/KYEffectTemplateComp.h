#pragma once

#include <string>

#include "Render/Graph/RenderComp.h"

namespace KYEdit {

class KYZUBaseEffect;

// The template seconds that an effect composition of d seconds shows at the
// outer seconds s, by the effect's extend type: 0 plays it at the template
// speed and repeats it, 1 repeats it at its own pace, 2 stretches one pass
// over the effect's duration, 3 passes s on (it plays once and holds its
// last frame). False for any other type: the composition's time stays. A
// composition or an effect of no length (within the time tolerance) and a
// time that is not finite give 0.
bool effectTemplateSeconds(int extendType, double speed, double effectDuration, double compDuration, double s,
                           double& out);

// The main composition of a package effect's template: a composition of the
// render root whose time follows its effect's time as the effect's extend
// type says. The kinds derive from it only to carry their name.
class KYEffectTemplateComp : public KYVideoEngine::Core::RenderComp {
public:
    // Registered in parent's root under name; effect is not owned.
    KYEffectTemplateComp(KYZUBaseEffect* effect, KYVideoEngine::Core::RenderComp* parent, std::string name);

    // The outer time mapped by effectTemplateSeconds, then clamped as any
    // composition clamps it (false when clamped or not mapped).
    bool setCurrentTime(const KYVideoEngine::Core::TimeUnit& time) override;
    KYZUBaseEffect* effect() const { return mEffect; }

private:
    KYZUBaseEffect* mEffect;
};

// A filter template's main composition.
class KYFilterEffectComp : public KYEffectTemplateComp {
public:
    using KYEffectTemplateComp::KYEffectTemplateComp;
};

// An animation template's main composition.
class KYAnimationEffectComp : public KYEffectTemplateComp {
public:
    using KYEffectTemplateComp::KYEffectTemplateComp;
};

// A video-effect template's main composition.
class KYVideoEffectComp : public KYEffectTemplateComp {
public:
    using KYEffectTemplateComp::KYEffectTemplateComp;
};

}  // namespace KYEdit
