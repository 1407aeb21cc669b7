/*
 * Turns an object of keyed texts into a step function over frames. The constructor fills an
 * ordered map and starts on its earliest text, both updates end in the same whole-frame lookup,
 * and setText swaps the map for one fixed text.
 */
#include "Render/text/animation/AnimateDocument.h"

#include <iterator>

#include "Render/text/animation/SampleTrack.h"

namespace KYVideoEngine::Core {

AnimateDocument::AnimateDocument(const rapidjson::Value& track) {
    if (!track.IsObject()) return;
    // A first key that lacks a frame or text gets frame 0 or an empty text.
    int32_t frame = 0;
    std::string text;
    for (auto m = track.MemberBegin(); m != track.MemberEnd(); ++m) {
        if (m->name != "value" || !m->value.IsArray()) continue;
        for (const auto& key : m->value.GetArray()) {
            if (!key.IsObject()) continue;
            // A key without a valid frame or text carries the previous one over.
            const auto index = key.FindMember("index");
            if (index != key.MemberEnd() && index->value.IsInt()) frame = index->value.GetInt();
            const auto value = key.FindMember("value");
            if (value != key.MemberEnd() && value->value.IsString()) {
                text.assign(value->value.GetString(), value->value.GetStringLength());
            }
            // A frame keyed twice keeps its first text.
            mTexts.emplace(frame, text);
        }
    }
    if (mTexts.empty()) return;
    mCurrent = mTexts.begin()->second;
    mDirty = true;
    mAnimated = mTexts.size() >= 2;
}

void AnimateDocument::update(int64_t frame) {
    if (!mAnimated || mTexts.empty()) return;
    const int32_t key = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(frame)));
    // This finds the first key after the frame, so the key before it is the one that holds. With
    // keys 0 and 30, frame 29 finds 30 and steps back to 0, while frame 30 finds the end and takes
    // the last text.
    auto next = mTexts.upper_bound(key);
    const std::string& text = next == mTexts.end()
                                  ? mTexts.rbegin()->second
                                  : (next == mTexts.begin() ? next->second : std::prev(next)->second);
    if (text != mCurrent) {
        mCurrent = text;
        mDirty = true;
    }
}

void AnimateDocument::update(double frame) {
    int64_t whole = 0;
    // A position that cannot be truncated leaves the current text as it was.
    if (!SampleTrack<int32_t>::truncatePosition(frame, whole)) return;
    update(whole);
}

std::string AnimateDocument::value() {
    mDirty = false;
    return mCurrent;
}

void AnimateDocument::setText(const std::string& text) {
    mTexts.clear();
    mAnimated = false;
    mCurrent = text;
    mDirty = true;
}

}  // namespace KYVideoEngine::Core
