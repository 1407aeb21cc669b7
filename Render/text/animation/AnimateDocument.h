#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <string>

#include "Render/text/animation/BaseAnimation.h"

namespace KYVideoEngine::Core {

// The text itself, keyed by frame: each keyed text holds from its frame to
// the next key; frames before the first key show the first text. Never
// blends.
class AnimateDocument : public BaseAnimation {
public:
    explicit AnimateDocument(const rapidjson::Value& track);

    void update(int64_t frame) override;
    // Uses the frame the position falls in (truncated toward zero).
    void update(double frame) override;
    // A copy of the current text; clears the dirty mark.
    std::string value();

    // Drops every key: the document then stays on this text.
    void setText(const std::string& text);

private:
    std::map<int32_t, std::string> mTexts;
    std::string mCurrent;
};

}  // namespace KYVideoEngine::Core
