#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Render/text/animation/BaseSelector.h"

namespace KYVideoEngine::Core {

// The ordered selectors of one text animator, combined selector by selector
// with each one's mix mode into one amount per character.
class SelectorList {
public:
    SelectorList() = default;
    explicit SelectorList(const rapidjson::Value& selectors);
    SelectorList(const SelectorList&) = delete;
    SelectorList& operator=(const SelectorList&) = delete;
    ~SelectorList();

    // Replaces every selector by those of the array whose "type" is the
    // integer 1 (range selectors); other elements are skipped.
    void load(const rapidjson::Value& selectors);

    void update(int64_t frame);
    void update(double frame);
    bool isDirty() const;
    // The combined amounts (count values of 1 without selectors). Clears the
    // selectors' dirty marks, so isDirty is read first.
    std::vector<float> amounts(unsigned count);

    size_t size() const { return mSelectors.size(); }
    BaseSelector* selector(size_t index) const { return mSelectors[index].get(); }

private:
    std::vector<std::unique_ptr<BaseSelector>> mSelectors;
};

}  // namespace KYVideoEngine::Core
