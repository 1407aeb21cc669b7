#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUColor.h"
#include "Render/Edit/KYZUErrorCode.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/KYZUTextAttribute.h"

namespace KYEdit {

class KYZUResource;
class KYZUTextAnimationEffect;

// A track whose picture is styled text. Attribute changes are gathered and
// take effect together at the next drawn frame; a setter given the value
// the track has already changes nothing. A text style package (type 6)
// sets colours and stroke, a bubble package (type 7) draws a bubble around
// the text and decides its size, text animation packages (type 8) move the
// characters.
class KYEDIT_EXPORT KYZUTextTrack : public virtual KYZURenderTrack {
public:
    KYZUTextTrack() = default;
    ~KYZUTextTrack() override = default;

    virtual void setContent(const std::string& text) = 0;
    virtual void setFillColor(const KYZUColor& color) = 0;
    virtual void setStrokeColor(const KYZUColor& color) = 0;
    // 0 draws no stroke.
    virtual void setStrokeWidth(float width) = 0;
    virtual void setFontSize(float size) = 0;
    // An empty or unreadable path falls back to the project's default font.
    virtual void setFontFile(const std::string& path) = 0;
    // Thousandths of an em added between characters.
    virtual void setTracking(int tracking) = 0;
    // 1 draws the stroke first with the fill over it, 0 the fill first.
    virtual void setStrokeStyle(int style) = 0;
    // 0 horizontal, 1 vertical.
    virtual void setDirection(int direction) = 0;
    // 0 start, 1 end, 2 centre.
    virtual void setAlignment(int alignment) = 0;
    virtual std::string content() = 0;
    virtual KYZUColor fillColor() = 0;
    virtual KYZUColor strokeColor() = 0;
    virtual float strokeWidth() = 0;
    virtual float fontSize() = 0;
    virtual std::string fontFile() = 0;
    virtual int tracking() = 0;
    virtual int strokeStyle() = 0;
    virtual int direction() = 0;
    virtual int alignment() = 0;

    // -201 for an invalid resource, -202 for another kind; the style's
    // colours and stroke replace the track's.
    virtual bool setTextStyle(const KYZUResource& stylePackage, KYZU_ERROR_CODE* error) = 0;
    // White fill and stroke, no stroke width, stroke style 1.
    virtual void removeTextStyle() = 0;
    // Null without a style.
    virtual const KYZUResource* textStyle() = 0;
    // -201 for an invalid resource, -202 for another kind.
    virtual bool setBubble(const KYZUResource& bubblePackage, KYZU_ERROR_CODE* error) = 0;
    virtual void removeBubble() = 0;
    // Null without a bubble.
    virtual const KYZUResource* bubble() = 0;
    // index 0 puts it first, a negative index or one past the end appends.
    // -201 for an invalid resource or when nothing was made, -202 for
    // another kind.
    virtual KYZUTextAnimationEffect* addTextAnimation(const KYZUResource& package, double duration, int index,
                                                      KYZU_ERROR_CODE* error) = 0;
    virtual KYZUTextAnimationEffect* addTextAnimationCopy(const KYZUTextAnimationEffect* effect, int index,
                                                          KYZU_ERROR_CODE* error) = 0;
    virtual KYZUTextAnimationEffect* textAnimation(const std::string& uuid) = 0;
    virtual std::vector<KYZUTextAnimationEffect*> textAnimations() = 0;
    virtual size_t textAnimationCount() = 0;
    virtual bool removeTextAnimation(const std::string& uuid) = 0;
    virtual KYZUTextAttribute textAttribute() = 0;
};

}  // namespace KYEdit
