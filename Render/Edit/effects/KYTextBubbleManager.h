#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Render/Core/Rect.h"
#include "Render/Edit/values/KYJsonWriter.h"

namespace KYVideoEngine::Core {
class RenderManager;
class TextBuilder;
class TextAnimatorGroup;
class TextSourceProvider;
class TimeUnit;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYTextAnimationEffectImpl;
class KYTextBubblePackage;
class KYTextTrackImpl;
class KYZUResource;
class KYZUTextAnimationEffect;
struct BubbleTemplateContext;

// What draws a text track's text: a plain text source, or the text asset of
// a bubble package's template with the bubble around it; and the track's
// text animations, whose active groups it hands to that source each frame.
class KYTextBubbleManager {
public:
    explicit KYTextBubbleManager(KYTextTrackImpl* track);
    // The source's bubble and copies of its text animations.
    KYTextBubbleManager(KYTextTrackImpl* track, const KYTextBubbleManager& source);
    ~KYTextBubbleManager();
    KYTextBubbleManager(const KYTextBubbleManager&) = delete;
    KYTextBubbleManager& operator=(const KYTextBubbleManager&) = delete;

    // Loads the bubble package (replacing any), in use from the next update;
    // an invalid resource does nothing. Returns how the loaded template's
    // text aligns its words (0 start, 1 end, 2 centre), -1 when no template
    // loaded.
    int setBubble(const KYZUResource& bubblePackage);
    void removeBubble();
    // A bubble package is held (its template may have failed to load).
    bool hasBubble();
    // A bubble template is in use: the track shows its composition.
    bool showsBubble();
    KYTextBubblePackage* bubblePackage();
    BubbleTemplateContext* bubbleContext();
    // The layout and source of the text shown: the bubble's, or the plain
    // text's (made on first use).
    KYVideoEngine::Core::TextBuilder* textBuilder();
    KYVideoEngine::Core::TextSourceProvider* textProvider();
    // The render-manager key of the source the track shows.
    std::string sourceKey();
    // (0, 0, width, height) of the bubble, or the plain text's bounds.
    KYVideoEngine::Core::Rect textBounds();
    // Per frame at the track-local time: bit 1 when the source the track
    // shows was replaced, other bits when the animated text changed. While
    // the track has text animations, the bubble in use takes the opacity of
    // its words at each frame.
    unsigned update(const KYVideoEngine::Core::TimeUnit& localTime);
    void releaseGL();

    KYTextAnimationEffectImpl* addTextAnimation(const KYZUResource& package, double duration, int index);
    KYTextAnimationEffectImpl* addTextAnimationCopy(const KYTextAnimationEffectImpl* source, int index);
    KYTextAnimationEffectImpl* addTextAnimationFromJson(const rapidjson::Value& object, int index);
    KYTextAnimationEffectImpl* textAnimation(const std::string& uuid);
    void textAnimations(std::vector<KYZUTextAnimationEffect*>& out);
    size_t textAnimationCount();
    // Out of the list at once; deleted at the next draw.
    bool removeTextAnimation(const std::string& uuid);
    void refreshTextAnimations();

    void toJson(KYJsonWriter& writer);
    void fromJson(const rapidjson::Value& object);

private:
    BubbleTemplateContext* loadBubble(const std::shared_ptr<KYTextBubblePackage>& package);
    // Frees the context's compositions and sources, then the context.
    static void releaseBubble(KYVideoEngine::Core::RenderManager* renderManager,
                              BubbleTemplateContext* context);
    // Hands a context that was never drawn to the next draw to free.
    void postRelease(BubbleTemplateContext* context);
    void createPlainText();
    void releasePlainText();
    KYTextAnimationEffectImpl* insertTextAnimation(KYTextAnimationEffectImpl* made, int index);
    // What the text source in use animates, at the track's material time.
    // animated: the track holds text animations, active or not.
    bool collectActiveGroups(double materialTime, std::string& signature,
                             std::vector<KYVideoEngine::Core::TextAnimatorGroup*>& groups, bool& animated);
    // The bubble in use follows the opacity of its words while animated.
    void followWords(bool animated);
    void dropGroupFromSources(KYVideoEngine::Core::TextAnimatorGroup* group);

    KYVideoEngine::Core::RenderManager* mRenderManager = nullptr;
    KYTextTrackImpl* mTrack;
    std::shared_ptr<KYTextBubblePackage> mBubblePackage;
    std::unique_ptr<KYVideoEngine::Core::TextBuilder> mPlainTextBuilder;
    std::unique_ptr<KYVideoEngine::Core::TextSourceProvider> mPlainTextProvider;
    std::string mPlainSourceKey;
    // Set on the editing thread, read and cleared by the drawing thread:
    // both under mBubbleMutex.
    bool mBubbleChanged = true;
    BubbleTemplateContext* mCurrent = nullptr;
    BubbleTemplateContext* mPending = nullptr;
    std::mutex mAnimationMutex;
    std::mutex mBubbleMutex;
    std::list<KYTextAnimationEffectImpl*> mTextAnimations;
    std::string mActiveSignature;
};

}  // namespace KYEdit
