/*
 * Reads an animator's JSON object into property animations and selectors, then passes frame
 * updates and dirty checks on to both. Property names are looked up in a fixed table whose type
 * picks the class to build and also serves as the map key, so an animator holds at most one
 * animation of a kind. Selector weights are not applied here; the two sides are only kept on the
 * same frame.
 */
#include "Render/text/animation/TextAnimator.h"

#include <string_view>

#include "Render/text/animation/AnimateAnchor.h"
#include "Render/text/animation/AnimateFillColor.h"
#include "Render/text/animation/AnimateLineSpace.h"
#include "Render/text/animation/AnimateOpacity.h"
#include "Render/text/animation/AnimatePosition.h"
#include "Render/text/animation/AnimateRotation.h"
#include "Render/text/animation/AnimateScale.h"
#include "Render/text/animation/AnimateSkew.h"
#include "Render/text/animation/AnimateStrokeColor.h"
#include "Render/text/animation/AnimateTracking.h"

namespace KYVideoEngine::Core {
namespace {

struct PropertyKey {
    std::string_view name;
    BaseAnimation::AnimationType type;
};

// A new property needs an entry here and a case in makeAnimation; names match exactly, and
// unlisted ones are ignored by load.
constexpr PropertyKey kPropertyKeys[] = {
    {"anchor", BaseAnimation::Anchor},        {"position", BaseAnimation::Position},
    {"scale", BaseAnimation::Scale},          {"skew", BaseAnimation::Skew},
    {"rotate", BaseAnimation::Rotate},        {"opacity", BaseAnimation::Opacity},
    {"text_fill", BaseAnimation::TextFill},   {"text_stroke", BaseAnimation::TextStroke},
    {"text_track", BaseAnimation::TextTrack}, {"line_spacing", BaseAnimation::LineSpacing},
};

std::unique_ptr<BaseAnimation> makeAnimation(BaseAnimation::AnimationType type, const rapidjson::Value& track,
                                             const rapidjson::Value& animator) {
    switch (type) {
        case BaseAnimation::Anchor:
            return std::make_unique<AnimateAnchor>(track);
        case BaseAnimation::Position:
            return std::make_unique<AnimatePosition>(track);
        case BaseAnimation::Scale:
            return std::make_unique<AnimateScale>(track);
        case BaseAnimation::Skew: {
            // The axis is a sibling of the skew track in the animator object, not a part of it,
            // which is why the whole animator is passed in. Without one, AnimateSkew gets a null
            // pointer.
            const auto axis = animator.FindMember("skew_axis");
            return std::make_unique<AnimateSkew>(track,
                                                 axis == animator.MemberEnd() ? nullptr : &axis->value);
        }
        case BaseAnimation::Rotate:
            return std::make_unique<AnimateRotation>(track);
        case BaseAnimation::Opacity:
            return std::make_unique<AnimateOpacity>(track);
        case BaseAnimation::TextFill:
            return std::make_unique<AnimateFillColor>(track);
        case BaseAnimation::TextStroke:
            return std::make_unique<AnimateStrokeColor>(track);
        case BaseAnimation::TextTrack:
            return std::make_unique<AnimateTracking>(track);
        case BaseAnimation::LineSpacing:
            return std::make_unique<AnimateLineSpace>(track);
        default:
            // Each type in kPropertyKeys has a case above, so load does not store this null, which
            // update and isDirty would dereference.
            return nullptr;
    }
}

}  // namespace

TextAnimator::TextAnimator(const rapidjson::Value& animator) {
    load(animator);
}

TextAnimator::~TextAnimator() {
    // The animations go first, then the selectors.
    animations.clear();
}

void TextAnimator::load(const rapidjson::Value& animator) {
    // Only the animations are emptied up front: the selectors of an earlier load stay unless the
    // new object has a "selector" array.
    animations.clear();
    if (!animator.IsObject()) return;
    for (auto m = animator.MemberBegin(); m != animator.MemberEnd(); ++m) {
        // The view points into the JSON value and is used only within this iteration, so no copy
        // of the name is needed.
        const std::string_view name(m->name.GetString(), m->name.GetStringLength());
        if (name == "selector") {
            if (m->value.IsArray()) selectors.load(m->value);
            continue;
        }
        // A property that is not an object does not claim its kind, so a later member with the
        // same name can still supply it.
        if (!m->value.IsObject()) continue;
        for (const PropertyKey& key : kPropertyKeys) {
            if (key.name != name) continue;
            // Checking before the emplace also avoids building an animation for a repeated key,
            // since makeAnimation would run before emplace could reject it.
            if (!animations.contains(key.type))
                animations.emplace(key.type, makeAnimation(key.type, m->value, animator));
            break;
        }
    }
}

void TextAnimator::update(int64_t frame) {
    for (auto& [type, animation] : animations) animation->update(frame);
    selectors.update(frame);
}

void TextAnimator::update(double frame) {
    for (auto& [type, animation] : animations) animation->update(frame);
    selectors.update(frame);
}

bool TextAnimator::isDirty() const {
    for (const auto& [type, animation] : animations) {
        if (animation->isDirty()) return true;
    }
    // Selectors count as well: a moving range changes the weights even while each property value
    // stands still.
    return selectors.isDirty();
}

}  // namespace KYVideoEngine::Core
