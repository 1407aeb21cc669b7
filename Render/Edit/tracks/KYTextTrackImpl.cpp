/*
 * Keeps the attributes of a text track and turns them into drawn text. Setters, styles and JSON
 * reading change mAttributes under mMutex, and dirty bits gather what must be redone. prepareFrame
 * takes the bits and a copy of the attributes once per frame, and pushAttributes hands them to the
 * builder and provider of the bubble manager. That manager also holds the bubble and the text
 * animations and names the source the layer shows. The size and hit test read the bounds left by
 * the last push, or the manager's bounds with a bubble.
 */
#include "Render/Edit/tracks/KYTextTrackImpl.h"

#include <rapidjson/document.h>

#include <cmath>

#include "Render/Core/Color.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/effects/KYTextAnimationEffectImpl.h"
#include "Render/Edit/effects/KYTextBubbleManager.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/packages/KYTextBubblePackage.h"
#include "Render/Edit/packages/KYTextStylePackage.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/values/KYValueConversions.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextSourceProvider.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// The layer's flag word while it shows a bubble's composition, and while it
// shows the plain text source.
constexpr int32_t kBubbleFlags = 0x21001;
constexpr int32_t kPlainTextFlags = 0x1;

// Colours are kept as one packed word, which the setters compare and the JSON stores. Two colours
// that pack to the same word count as equal.
uint32_t packColor(const KYZUColor& color) {
    return TextBuilder::packArgb(color.a, color.r, color.g, color.b);
}

KYZUColor unpackColor(uint32_t argb) {
    return fromEngine(Color(argb));
}

// Stores the value and tells whether it differed, which is how the setters avoid marking work for
// a value already set. A NaN differs from itself and so counts as a change each time.
template <class Value>
bool store(Value& slot, const Value& value) {
    if (slot == value) return false;
    slot = value;
    return true;
}

}  // namespace

KYTextTrackImpl::KYTextTrackImpl(KYCompositeImpl* composite)
    : KYRenderTrackImpl(composite, KYZUTrackTypeText), mBubbleManager(new KYTextBubbleManager(this)) {
    mAttributes.fontFile = RenderSettings::defaultFont();
}

// Attributes are copied under the other track's lock. The bubble manager and style package are
// made anew, because each track deletes its own.
KYTextTrackImpl::KYTextTrackImpl(KYCompositeImpl* composite, const KYTextTrackImpl& other)
    : KYRenderTrackImpl(composite, other),
      mAttributes(const_cast<KYTextTrackImpl&>(other).attributesCopy()),
      mBubbleManager(new KYTextBubbleManager(this, *other.mBubbleManager)) {
    // The style's colours and stroke replace the copied ones, as when the
    // style was set.
    if (other.mStylePackage) setTextStyle(other.mStylePackage->resource(), nullptr);
}

// Goes through the plain constructor first, so the bubble manager exists and members the document
// lacks keep their defaults.
KYTextTrackImpl::KYTextTrackImpl(KYCompositeImpl* composite, const rapidjson::Value& track)
    : KYTextTrackImpl(composite) {
    fromJson(track);
}

KYTextTrackImpl::~KYTextTrackImpl() {
    // Only when the layer shows the manager's source, and before the manager, which knows the key,
    // is deleted.
    if (!sourceKey().empty() && sourceKey() == mBubbleManager->sourceKey()) clearSource();
    delete mBubbleManager;
    delete mStylePackage;
}

KYRenderTrackImpl* KYTextTrackImpl::clone() {
    return new KYTextTrackImpl(compositeImpl(), *this);
}

// ---- attributes ----

template <class Change>
void KYTextTrackImpl::changeAttribute(Change change) {
    // The value and its bits change under one lock, so prepareFrame cannot see one without the
    // other. The change runs with the lock held and must not call the track's other setters or
    // getters, which lock it again.
    std::lock_guard<std::mutex> lock(mMutex);
    // Bits add up over several changes until prepareFrame takes them.
    mDirtyBits |= change(mAttributes);
}

// Copies the whole struct, so callers can work on it without holding the lock.
KYTextTrackImpl::Attributes KYTextTrackImpl::attributesCopy() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mAttributes;
}

int KYTextTrackImpl::dirtyBits() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mDirtyBits;
}

// Spacing in thousandths of the font size, cut towards zero: tracking 5 at size 40 gives 5000 / 40
// = 125, tracking 2 at size 30 gives 66.
int KYTextTrackImpl::characterSpace(int tracking, float fontSize) {
    // Written as a negated test so that a NaN size also ends here, as do zero and negative sizes.
    if (!(fontSize > 0.0f)) return 0;
    const double space = std::trunc(static_cast<double>(tracking) * 1000.0 / static_cast<double>(fontSize));
    // A tiny font size makes a huge spacing: held to what an int takes.
    return static_cast<int>(std::fmax(std::fmin(space, 2147483647.0), -2147483648.0));
}

void KYTextTrackImpl::setContent(const std::string& text) {
    changeAttribute([&](Attributes& a) { return store(a.content, text) ? kDirtyLayout : 0; });
}

void KYTextTrackImpl::setFillColor(const KYZUColor& color) {
    changeAttribute([&](Attributes& a) { return store(a.fillColor, packColor(color)) ? kDirtyColours : 0; });
}

void KYTextTrackImpl::setStrokeColor(const KYZUColor& color) {
    changeAttribute(
        [&](Attributes& a) { return store(a.strokeColor, packColor(color)) ? kDirtyColours : 0; });
}

void KYTextTrackImpl::setStrokeWidth(float width) {
    changeAttribute([&](Attributes& a) {
        // The old width is read before store overwrites it. From 0 to 3 marks stroke and layout,
        // from 3 to 5 layout only, from 3 to 3 nothing.
        const float old = a.strokeWidth;
        if (!store(a.strokeWidth, width)) return 0;
        // Switching the stroke on or off changes what the text is drawn with.
        return (old == 0.0f || width == 0.0f ? kDirtyStroke : 0) | kDirtyLayout;
    });
}

void KYTextTrackImpl::setFontSize(float size) {
    changeAttribute([&](Attributes& a) { return store(a.fontSize, size) ? kDirtyLayout : 0; });
}

void KYTextTrackImpl::setFontFile(const std::string& path) {
    changeAttribute([&](Attributes& a) { return store(a.fontFile, path) ? kDirtyLayout : 0; });
}

void KYTextTrackImpl::setTracking(int tracking) {
    changeAttribute(
        [&](Attributes& a) { return store(a.tracking, tracking) ? kDirtyLayout | kDirtyArrangement : 0; });
}

void KYTextTrackImpl::setStrokeStyle(int style) {
    changeAttribute([&](Attributes& a) {
        if (!store(a.strokeStyle, style)) return 0;
        // Without a stroke the style is stored but marks nothing. It reaches the builder with the
        // next push, at the latest when setStrokeWidth switches the stroke on.
        return a.strokeWidth > 0.0f ? kDirtyStroke : 0;
    });
}

void KYTextTrackImpl::setDirection(int direction) {
    changeAttribute(
        [&](Attributes& a) { return store(a.direction, direction) ? kDirtyLayout | kDirtyArrangement : 0; });
}

void KYTextTrackImpl::setAlignment(int alignment) {
    changeAttribute([&](Attributes& a) { return store(a.alignment, alignment) ? kDirtyArrangement : 0; });
}

std::string KYTextTrackImpl::content() {
    return attributesCopy().content;
}

KYZUColor KYTextTrackImpl::fillColor() {
    return unpackColor(attributesCopy().fillColor);
}

KYZUColor KYTextTrackImpl::strokeColor() {
    return unpackColor(attributesCopy().strokeColor);
}

float KYTextTrackImpl::strokeWidth() {
    return attributesCopy().strokeWidth;
}

float KYTextTrackImpl::fontSize() {
    return attributesCopy().fontSize;
}

std::string KYTextTrackImpl::fontFile() {
    return attributesCopy().fontFile;
}

int KYTextTrackImpl::tracking() {
    return attributesCopy().tracking;
}

int KYTextTrackImpl::strokeStyle() {
    return attributesCopy().strokeStyle;
}

int KYTextTrackImpl::direction() {
    return attributesCopy().direction;
}

int KYTextTrackImpl::alignment() {
    return attributesCopy().alignment;
}

// All members come from one copy and so belong together, which separate getter calls cannot
// promise while another thread edits.
KYZUTextAttribute KYTextTrackImpl::textAttribute() {
    const Attributes a = attributesCopy();
    KYZUTextAttribute out;
    out.content = a.content;
    out.fillColor = unpackColor(a.fillColor);
    out.strokeColor = unpackColor(a.strokeColor);
    out.strokeWidth = a.strokeWidth;
    out.fontSize = a.fontSize;
    out.fontFile = a.fontFile;
    out.tracking = a.tracking;
    out.strokeStyle = a.strokeStyle;
    out.direction = a.direction;
    out.alignment = a.alignment;
    return out;
}

// ---- style, bubble and text animations ----

bool KYTextTrackImpl::setTextStyle(const KYZUResource& stylePackage, KYZU_ERROR_CODE* error) {
    if (!stylePackage.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    if (stylePackage.resourceType() != KYZUResourceTypeTextStyle) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return false;
    }
    // The factory picks the class of the package. One that is not a text style is freed again and
    // the present style stays.
    KYPackage* made = KYPackage::create(stylePackage, editManagerInternal());
    auto* style = dynamic_cast<KYTextStylePackage*>(made);
    if (!style) {
        delete made;
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    // stylePackage may be the reference textStyle() gave out, which lies inside this package, so
    // it must not be read after this line.
    delete mStylePackage;
    mStylePackage = style;
    // The style is applied through the ordinary setters, so only values that differ mark work, and
    // later setter calls can override it.
    setFillColor(fromEngine(style->fillColor()));
    setStrokeColor(fromEngine(style->strokeColor()));
    setStrokeWidth(style->strokeWidth());
    setStrokeStyle(style->strokeOrder());
    setErrorCode(error, KYZU_ERROR_NONE);
    return true;
}

// Goes back to white without a stroke, not to the values set before the style. Text, font and size
// are not touched.
void KYTextTrackImpl::removeTextStyle() {
    setFillColor(KYZUColor{1.0f, 1.0f, 1.0f, 1.0f});
    setStrokeColor(KYZUColor{1.0f, 1.0f, 1.0f, 1.0f});
    setStrokeWidth(0.0f);
    setStrokeStyle(1);
    delete mStylePackage;
    mStylePackage = nullptr;
}

// The pointer holds until the style is replaced or removed.
const KYZUResource* KYTextTrackImpl::textStyle() {
    return mStylePackage ? &mStylePackage->resource() : nullptr;
}

bool KYTextTrackImpl::setBubble(const KYZUResource& bubblePackage, KYZU_ERROR_CODE* error) {
    if (!bubblePackage.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    if (bubblePackage.resourceType() != KYZUResourceTypeTextBubble) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return false;
    }
    // The words take the alignment the bubble gives them, which the host
    // may change afterwards like any other.
    const int alignment = mBubbleManager->setBubble(bubblePackage);
    // The layout is marked even for the same bubble. A negative alignment means the bubble gives
    // none: -1 keeps the present one, while 1 over a stored 0 also marks the arrangement.
    changeAttribute([alignment](Attributes& a) {
        const bool realigned = alignment >= 0 && store(a.alignment, alignment);
        return kDirtyLayout | (realigned ? kDirtyArrangement : 0);
    });
    setErrorCode(error, KYZU_ERROR_NONE);
    return true;
}

void KYTextTrackImpl::removeBubble() {
    mBubbleManager->removeBubble();
    // Any bit makes prepareFrame push all attributes again, and with the bubble gone that push
    // includes the track's own font size. An alignment taken from the bubble stays.
    changeAttribute([](Attributes&) { return kDirtyLayout; });
}

const KYZUResource* KYTextTrackImpl::bubble() {
    KYTextBubblePackage* package = mBubbleManager->bubblePackage();
    return package ? &package->resource() : nullptr;
}

KYZUTextAnimationEffect* KYTextTrackImpl::addTextAnimation(const KYZUResource& package, double duration,
                                                           int index, KYZU_ERROR_CODE* error) {
    if (!package.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return nullptr;
    }
    if (package.resourceType() != KYZUResourceTypeTextAnimation) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return nullptr;
    }
    KYTextAnimationEffectImpl* made = mBubbleManager->addTextAnimation(package, duration, index);
    // A package the manager cannot make an animation from is reported as an invalid resource.
    setErrorCode(error, made ? KYZU_ERROR_NONE : KYZU_ERROR_INVALID_RESOURCE);
    return made;
}

KYZUTextAnimationEffect* KYTextTrackImpl::addTextAnimationCopy(const KYZUTextAnimationEffect* effect,
                                                               int index, KYZU_ERROR_CODE* error) {
    // The cast gives null for a null effect and for one of another class, and both are reported as
    // an invalid resource.
    const auto* source = dynamic_cast<const KYTextAnimationEffectImpl*>(effect);
    KYTextAnimationEffectImpl* made = source ? mBubbleManager->addTextAnimationCopy(source, index) : nullptr;
    setErrorCode(error, made ? KYZU_ERROR_NONE : KYZU_ERROR_INVALID_RESOURCE);
    return made;
}

KYZUTextAnimationEffect* KYTextTrackImpl::textAnimation(const std::string& uuid) {
    return mBubbleManager->textAnimation(uuid);
}

std::vector<KYZUTextAnimationEffect*> KYTextTrackImpl::textAnimations() {
    std::vector<KYZUTextAnimationEffect*> out;
    mBubbleManager->textAnimations(out);
    return out;
}

size_t KYTextTrackImpl::textAnimationCount() {
    return mBubbleManager->textAnimationCount();
}

bool KYTextTrackImpl::removeTextAnimation(const std::string& uuid) {
    return mBubbleManager->removeTextAnimation(uuid);
}

// ---- the track's size and hit test ----

bool KYTextTrackImpl::isValid() {
    // Text needs no package, so even a track with empty content is valid.
    return true;
}

double KYTextTrackImpl::resourceDuration() {
    // Text has no length of its own.
    return 0.0;
}

// With a bubble context the manager's bounds count, otherwise the rectangle pushAttributes last
// measured. A change made by a setter therefore shows in the size only after the next frame.
Rect KYTextTrackImpl::shownBounds() {
    if (mBubbleManager->bubbleContext()) return mBubbleManager->textBounds();
    return plainTextBounds();
}

Rect KYTextTrackImpl::plainTextBounds() {
    // pushAttributes writes the bounds while a frame is prepared, and the editing side may ask for
    // them meanwhile.
    std::lock_guard<std::mutex> lock(mMutex);
    return mTextBounds;
}

// Cut to whole units, so 120.8 gives 120. hitTest uses the same cut values.
int KYTextTrackImpl::width() {
    return static_cast<int>(shownBounds().width());
}

int KYTextTrackImpl::height() {
    return static_cast<int>(shownBounds().height());
}

// The centre of the shown bounds: x 10 with width 100 gives 60.
Vec2 KYTextTrackImpl::anchorPoint() {
    const Rect bounds = shownBounds();
    return Vec2(bounds.x() + bounds.width() * 0.5f, bounds.y() + bounds.height() * 0.5f);
}

bool KYTextTrackImpl::hitTest(float x, float y) {
    // A track that is not shown now cannot be hit.
    if (!isShownNow()) return false;
    const Rect plain = plainTextBounds();
    // The quad is given relative to the anchor. Plain bounds of 100 by 40 at (10, 20) have their
    // anchor at (60, 40), so left is -50 and top is -20 and the quad reaches to 50 and 20.
    const Vec2 origin = mBubbleManager->bubbleContext() ? Vec2() : Vec2(plain.x(), plain.y());
    const Vec2 anchor = anchorPoint();
    const float left = origin.x() - anchor.x();
    const float top = origin.y() - anchor.y();
    return placedQuadContains(x, y, left, top, left + static_cast<float>(width()),
                              top + static_cast<float>(height()));
}

// ---- per frame ----

void KYTextTrackImpl::pushAttributes(const Attributes& a, int dirty) {
    // Every attribute goes to the builder whatever bit is set; the bits only choose what the
    // provider has to redo.
    TextBuilder* builder = mBubbleManager->textBuilder();
    if (builder) {
        // With a bubble, the bubble decides the size.
        if (!mBubbleManager->showsBubble()) builder->setFontSize(a.fontSize);
        builder->setAlign(a.alignment);
        builder->setText(a.content);
        builder->setFillColor(a.fillColor);
        builder->setStrokeColor(a.strokeColor);
        builder->setStrokeWidth(a.strokeWidth);
        builder->setFont(a.fontFile, std::string(), std::string());
        builder->setCharacterSpace(characterSpace(a.tracking, a.fontSize));
        builder->setDirection(a.direction);
        builder->setFillOverStroke(a.strokeStyle);
    }
    TextSourceProvider* provider = mBubbleManager->textProvider();
    // There is nothing to mark or measure without a provider, though the builder already has the
    // new attributes.
    if (!provider) return;
    if (dirty & kDirtyLayout) provider->markTextDirty();
    if (dirty & kDirtyArrangement) provider->markLayoutDirty();
    if (dirty & kDirtyColours) provider->markAnimationDirty();
    if (dirty & kDirtyStroke) provider->markShaderDirty();
    if (!mBubbleManager->showsBubble()) {
        // Plain text is laid out at once, at time 0, and after the marks above so that the new
        // attributes count. The size is then known in the same frame, and the rectangle taken
        // leaves animations out.
        provider->seekTo(editManagerInternal()->renderManager(), TimeUnit(0.0, compFps()));
        const Rect laidOut = provider->getPureTextRectWithoutAnim();
        // Locked for the store only, not for the layout before it, so that setters on another
        // thread do not wait for that work.
        std::lock_guard<std::mutex> lock(mMutex);
        mTextBounds = laidOut;
    }
}

void KYTextTrackImpl::prepareFrame(const TimeUnit& compTime) {
    // Time since the track's start: composition time 5 s with a start at 2 s gives 3 s.
    const TimeUnit local(compTime.seconds() - RenderLayer::startTime().seconds(), compFps());
    // Runs before the attributes are pushed, so they go to the builder and provider that are
    // current after the update.
    const unsigned changes = mBubbleManager->update(local);
    int dirty = 0;
    Attributes attributes;
    {
        // Bits and attributes are taken together. A change that comes after this block sets its
        // bits again and is pushed with the next frame.
        std::lock_guard<std::mutex> lock(mMutex);
        dirty = mDirtyBits;
        mDirtyBits = 0;
        // The copy, strings included, is made only when something changed.
        if (dirty != 0) attributes = mAttributes;
    }
    if (dirty != 0) {
        pushAttributes(attributes, dirty);
        // Size and anchor point follow the text.
        markTransformDirty();
    }
    TextSourceProvider* provider = mBubbleManager->textProvider();
    // Any reported change needs a new arrangement. Bit 0 alone tells that the source changed: a
    // result of 2 stops here, 3 also switches flags and source below.
    if (changes > 0 && provider) provider->markLayoutDirty();
    if (changes & 1u) {
        // Flags and source key switch together, so the layer does not draw one kind of source with
        // the flags of the other.
        setFlags(mBubbleManager->showsBubble() ? kBubbleFlags : kPlainTextFlags, false);
        setSourceKey(mBubbleManager->sourceKey(), true);
    }
    // Last, so the base class works with the new source and the marked transform.
    KYRenderTrackImpl::prepareFrame(compTime);
}

AVSource* KYTextTrackImpl::currentSource() {
    RenderManager* root = editManagerInternal()->renderManager();
    // Looked up by key at each call instead of kept, so a source that has left the root gives no
    // stale pointer.
    return root ? root->findSource(mBubbleManager->sourceKey()) : nullptr;
}

void KYTextTrackImpl::release() {
    // The manager gives up its GL objects before the base class releases the layer.
    mBubbleManager->releaseGL();
    KYRenderTrackImpl::release();
}

void KYTextTrackImpl::refreshEffects() {
    KYRenderTrackImpl::refreshEffects();
    if (mBubbleManager) mBubbleManager->refreshTextAnimations();
}

// ---- JSON ----

void KYTextTrackImpl::writeTextJson(KYJsonWriter& writer) {
    // One copy, so the attributes written belong to the same moment.
    const Attributes a = attributesCopy();
    writer.Key("text_o");
    writer.StartObject();
    writer.Key("t_attr");
    writer.StartObject();
    writer.Key("cont");
    writeJsonString(writer, a.content);
    writer.Key("f_color");
    // Written as the packed word, which readAttributes takes back without conversion.
    writer.Uint(a.fillColor);
    writer.Key("s_color");
    writer.Uint(a.strokeColor);
    writer.Key("s_width");
    writeJsonNumber(writer, a.strokeWidth);
    writer.Key("f_size");
    writeJsonNumber(writer, a.fontSize);
    writer.Key("f_file");
    writeJsonString(writer, a.fontFile);
    writer.Key("tracking");
    writer.Int(a.tracking);
    writer.Key("s_style");
    writer.Int(a.strokeStyle);
    writer.Key("direct_t");
    writer.Int(a.direction);
    writer.Key("align_t");
    writer.Int(a.alignment);
    writer.EndObject();
    // "style_p" is written only with a style, while "t_anims" always follows.
    if (mStylePackage) {
        writer.Key("style_p");
        KYPackage::toJson(mStylePackage, writer);
    }
    writer.Key("t_anims");
    mBubbleManager->toJson(writer);
    writer.EndObject();
}

namespace {

// Null for a missing member and for one that is not an object, so callers need a single test.
// FindMember itself may be called on an object only.
const rapidjson::Value* objectMember(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsObject() ? &found->value : nullptr;
}

// t must be an object, which objectMember ensures, and the caller holds mMutex. Members not named
// in t keep their values, and unknown names are ignored.
void readAttributes(const rapidjson::Value& t, KYTextTrackImpl::Attributes& a) {
    for (const auto& member : t.GetObject()) {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& v = member.value;
        // A number outside its member's type leaves the member as it was.
        if (key == "cont") readJsonString(v, a.content);
        if (key == "f_color") readJsonUint(v, a.fillColor);
        if (key == "s_color") readJsonUint(v, a.strokeColor);
        if (key == "s_width") readJsonFloat(v, a.strokeWidth);
        if (key == "f_size") readJsonFloat(v, a.fontSize);
        if (key == "f_file") readJsonString(v, a.fontFile);
        if (key == "tracking") readJsonInt(v, a.tracking);
        if (key == "s_style") readJsonInt(v, a.strokeStyle);
        if (key == "direct_t") readJsonInt(v, a.direction);
        if (key == "align_t") readJsonInt(v, a.alignment);
    }
}

}  // namespace

void KYTextTrackImpl::readTextJson(const rapidjson::Value& track) {
    const rapidjson::Value* text = objectMember(track, "text_o");
    if (!text) return;
    if (const rapidjson::Value* attributes = objectMember(*text, "t_attr")) {
        // Ends with this block: setTextStyle below calls setters that take the same mutex and
        // would otherwise block for good.
        std::lock_guard<std::mutex> lock(mMutex);
        readAttributes(*attributes, mAttributes);
    }
    // Read after the attributes, so the colours and stroke of the style win over those in
    // "t_attr".
    if (const rapidjson::Value* style = objectMember(*text, "style_p")) {
        setTextStyle(KYPackage::resourceFromJson(*style, editManagerInternal()), nullptr);
    }
    if (const rapidjson::Value* animations = objectMember(*text, "t_anims"))
        mBubbleManager->fromJson(*animations);
    std::lock_guard<std::mutex> lock(mMutex);
    // readAttributes writes the fields without marking them, so everything is marked here for the
    // next frame to push.
    mDirtyBits = kDirtyAll;
}

}  // namespace KYEdit
