#pragma once

#include <string>

#include "Render/Graph/RenderComp.h"

namespace KYVideoEngine::Core {
class AVSource;
class TextSourceProvider;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// The main composition of a text bubble's template: its animation repeats
// for as long as the track shows it. While it follows its words, every
// layer of it that does not show them takes the words' opacity each frame,
// so that the bubble comes and goes with the text's animations.
class ZuBubbleComp : public KYVideoEngine::Core::RenderComp {
public:
    // Registered in the owner's root under name.
    ZuBubbleComp(KYVideoEngine::Core::RenderComp* owner, std::string name);

    // The time wrapped into the composition's length; then, while it
    // follows its words, the other layers take their opacity at that time.
    // Each frame sets the time before the layers draw, whether the track
    // draws the composition's picture or its layers in its own.
    bool setCurrentTime(const KYVideoEngine::Core::TimeUnit& time) override;

    // The source of the words and its provider (neither owned; both go
    // after the composition), and whether the other layers follow the
    // words' opacity: off, they stand at their own. Drawing thread.
    void setWords(KYVideoEngine::Core::AVSource* source, KYVideoEngine::Core::TextSourceProvider* words) {
        mWordsSource = source;
        mWords = words;
    }
    void setFollowsWords(bool follows) { mFollowsWords = follows; }
    bool followsWords() const { return mFollowsWords; }

private:
    bool showsWords(KYVideoEngine::Core::RenderLayer* layer) const;
    // The words are drawn after the plate under them: their source is
    // brought to the time first, and its drawing later finds it ready.
    void followWords(const KYVideoEngine::Core::TimeUnit& time);

    KYVideoEngine::Core::AVSource* mWordsSource = nullptr;
    KYVideoEngine::Core::TextSourceProvider* mWords = nullptr;
    bool mFollowsWords = false;
};

}  // namespace KYEdit
