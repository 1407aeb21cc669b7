#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Render/Core/Rect.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Edit/values/KYJsonWriter.h"

namespace KYEdit {

class KYTextBubbleManager;
class KYTextStylePackage;

// The visual track of styled text. The track keeps the attributes and turns
// their changes into dirty bits; each prepared frame pushes what changed
// into the text builder of its bubble manager, which holds the text source
// (plain, or inside a bubble package) and the text animations.
//
// The host sets attributes from its editing thread while frames are drawn:
// attributes and dirty bits live under a small mutex, and the drawing
// thread takes one copy of them per frame.
class KYTextTrackImpl : public virtual KYZUTextTrack, public KYRenderTrackImpl {
public:
    // Dirty bits.
    static constexpr int kDirtyLayout = 1;
    static constexpr int kDirtyArrangement = 2;
    static constexpr int kDirtyColours = 4;
    static constexpr int kDirtyStroke = 8;
    static constexpr int kDirtyAll = 15;

    // The stored attributes; colours packed 0xAARRGGBB.
    struct Attributes {
        std::string content;
        uint32_t fillColor = 0xFFFFFFFFu;
        uint32_t strokeColor = 0xFFFFFFFFu;
        float strokeWidth = 0.0f;
        float fontSize = 40.0f;
        std::string fontFile;
        int tracking = 0;
        int strokeStyle = 1;
        int direction = 0;
        int alignment = 0;
    };

    explicit KYTextTrackImpl(KYCompositeImpl* composite);
    KYTextTrackImpl(KYCompositeImpl* composite, const KYTextTrackImpl& other);
    // The track of a project document's track object.
    KYTextTrackImpl(KYCompositeImpl* composite, const rapidjson::Value& track);
    ~KYTextTrackImpl() override;

    // ---- KYZUTextTrack ----
    void setContent(const std::string& text) override;
    void setFillColor(const KYZUColor& color) override;
    void setStrokeColor(const KYZUColor& color) override;
    void setStrokeWidth(float width) override;
    void setFontSize(float size) override;
    void setFontFile(const std::string& path) override;
    void setTracking(int tracking) override;
    void setStrokeStyle(int style) override;
    void setDirection(int direction) override;
    void setAlignment(int alignment) override;
    std::string content() override;
    KYZUColor fillColor() override;
    KYZUColor strokeColor() override;
    float strokeWidth() override;
    float fontSize() override;
    std::string fontFile() override;
    int tracking() override;
    int strokeStyle() override;
    int direction() override;
    int alignment() override;
    bool setTextStyle(const KYZUResource& stylePackage, KYZU_ERROR_CODE* error) override;
    void removeTextStyle() override;
    const KYZUResource* textStyle() override;
    bool setBubble(const KYZUResource& bubblePackage, KYZU_ERROR_CODE* error) override;
    void removeBubble() override;
    const KYZUResource* bubble() override;
    KYZUTextAnimationEffect* addTextAnimation(const KYZUResource& package, double duration, int index,
                                              KYZU_ERROR_CODE* error) override;
    KYZUTextAnimationEffect* addTextAnimationCopy(const KYZUTextAnimationEffect* effect, int index,
                                                  KYZU_ERROR_CODE* error) override;
    KYZUTextAnimationEffect* textAnimation(const std::string& uuid) override;
    std::vector<KYZUTextAnimationEffect*> textAnimations() override;
    size_t textAnimationCount() override;
    bool removeTextAnimation(const std::string& uuid) override;
    KYZUTextAttribute textAttribute() override;

    // ---- KYZUTrack and KYZURenderTrack ----
    bool isValid() override;
    double resourceDuration() override;
    // The laid-out text's size (the bubble's with a bubble); 0 before the
    // first layout.
    int width() override;
    int height() override;
    bool hitTest(float x, float y) override;

    // ---- the layer and the render track ----
    void release() override;
    void prepareFrame(const KYVideoEngine::Core::TimeUnit& compTime) override;
    KYVideoEngine::Core::AVSource* currentSource() override;
    KYRenderTrackImpl* clone() override;
    KYVideoEngine::Core::Vec2 anchorPoint() override;
    void refreshEffects() override;

    // The track object of the project JSON: the render track's members and
    // "text_o" (KYTrackKindsJson.cpp).
    void toJson(KYJsonWriter& writer) override;
    void fromJson(const rapidjson::Value& track) override;
    // The text members of the track object: "text_o" with "t_attr",
    // "style_p" (with a style) and "t_anims".
    void writeTextJson(KYJsonWriter& writer);
    // Reads "text_o" of a track object; members of another kind are ignored.
    void readTextJson(const rapidjson::Value& track);

    // ---- what the bubble manager and tests use ----
    KYTextBubbleManager* bubbleManager() const { return mBubbleManager; }
    int dirtyBits();
    // Thousandths of the font size between characters, as handed to the
    // text builder: 0 at a font size of 0 or below.
    static int characterSpace(int tracking, float fontSize);

private:
    // Changes the attribute through change under the mutex and ORs bits in
    // when it reported a change.
    template <class Change>
    void changeAttribute(Change change);
    void pushAttributes(const Attributes& attributes, int dirty);
    // The text's rectangle the track's size and anchor follow.
    KYVideoEngine::Core::Rect shownBounds();
    KYVideoEngine::Core::Rect plainTextBounds();
    Attributes attributesCopy();

    // Guards the attributes, the dirty bits and the laid-out bounds (which
    // the host reads through width, height and hitTest).
    std::mutex mMutex;
    Attributes mAttributes;
    int mDirtyBits = kDirtyAll;
    KYTextBubbleManager* mBubbleManager = nullptr;
    KYTextStylePackage* mStylePackage = nullptr;
    KYVideoEngine::Core::Rect mTextBounds;
};

}  // namespace KYEdit
