/*
 * Builds range selectors from a JSON array and folds their per-character amounts into one list.
 * Frame updates go to each selector in turn; the amounts are then combined in array order, each
 * mix mode acting on the result so far, so reordering the array can change the outcome.
 */
#include "Render/text/animation/SelectorList.h"

#include <cmath>

#include "Render/Core/MathUtils.h"
#include "Render/text/animation/SelectorRange.h"

namespace KYVideoEngine::Core {
namespace {

// 1 for a non-negative amount, -1 for a negative one.
float subtractBase(float a) {
    return a >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace

SelectorList::SelectorList(const rapidjson::Value& selectors) {
    load(selectors);
}

SelectorList::~SelectorList() = default;

void SelectorList::load(const rapidjson::Value& selectors) {
    mSelectors.clear();
    if (!selectors.IsArray()) return;
    for (const auto& element : selectors.GetArray()) {
        if (!element.IsObject()) continue;
        const auto type = element.FindMember("type");
        if (type == element.MemberEnd() || !type->value.IsInt() ||
            type->value.GetInt() != SelectorRange::kType) {
            continue;
        }
        mSelectors.push_back(std::make_unique<SelectorRange>(element));
    }
}

void SelectorList::update(int64_t frame) {
    for (auto& selector : mSelectors) selector->update(frame);
}

void SelectorList::update(double frame) {
    for (auto& selector : mSelectors) selector->update(frame);
}

bool SelectorList::isDirty() const {
    for (const auto& selector : mSelectors) {
        if (selector->isDirty()) return true;
    }
    return false;
}

std::vector<float> SelectorList::amounts(unsigned count) {
    std::vector<float> r(count, 1.0f);
    for (size_t k = 0; k < mSelectors.size(); ++k) {
        const BaseSelector::MixMode mode = mSelectors[k]->mixMode();
        const std::vector<float> a = mSelectors[k]->amounts(count);
        if (k == 0) {
            // The first selector sets the amounts unclamped.
            for (unsigned i = 0; i < count; ++i) {
                // Subtract inverts within the amount's own sign: 0.3 becomes 0.7 and -0.3 becomes
                // -0.7. With no earlier result to combine with, other modes take the amount as it
                // is.
                r[i] = mode == BaseSelector::Subtract ? subtractBase(a[i]) - a[i] : a[i];
            }
            continue;
        }
        for (unsigned i = 0; i < count; ++i) {
            float v;
            switch (mode) {
                case BaseSelector::Add:
                    v = r[i] + a[i];
                    break;
                case BaseSelector::Subtract:
                    // An amount of 0.25 scales an earlier 0.5 by 0.75 to 0.375; an amount of zero
                    // has factor 1 and changes nothing.
                    v = r[i] * (subtractBase(a[i]) - a[i]);
                    break;
                case BaseSelector::Multiply:
                    v = r[i] * a[i];
                    break;
                case BaseSelector::Min:
                    v = minf(r[i], a[i]);
                    break;
                case BaseSelector::Max:
                    v = maxf(r[i], a[i]);
                    break;
                case BaseSelector::Difference:
                    v = std::fabs(r[i] - a[i]);
                    break;
                default:
                    // Continues the character loop, so a mode without a case here leaves the
                    // result of the earlier selectors as it was.
                    continue;
            }
            // Clamping after each selector affects the next one: 0.8 plus 0.5 is held at 1, and a
            // following multiply by 0.5 gives 0.5, not 0.65.
            r[i] = clamp(v, -1.0f, 1.0f);
        }
    }
    return r;
}

}  // namespace KYVideoEngine::Core
