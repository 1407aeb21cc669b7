#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <memory>

#include "Render/text/animation/BaseAnimation.h"
#include "Render/text/animation/SelectorList.h"

namespace KYVideoEngine::Core {

// One animator of a text-animation preset: the property animations it
// drives, keyed and iterated by kind, and the selectors that weight them per
// character.
struct TextAnimator {
    explicit TextAnimator(const rapidjson::Value& animator);
    TextAnimator(const TextAnimator&) = delete;
    TextAnimator& operator=(const TextAnimator&) = delete;
    ~TextAnimator();

    // Replaces the animations by those of an animator object; "selector"
    // replaces the selectors. The first of two equal property keys wins.
    void load(const rapidjson::Value& animator);

    // Every animation in key order, then the selectors.
    void update(int64_t frame);
    void update(double frame);
    bool isDirty() const;
    bool hasAnimations() const { return !animations.empty(); }

    SelectorList selectors;
    std::map<BaseAnimation::AnimationType, std::unique_ptr<BaseAnimation>> animations;
};

}  // namespace KYVideoEngine::Core
