// TextSourceProvider: loading, pending changes, the per-frame update with
// its per-character animation values, and the text rectangles.
#include "Render/text/TextSourceProvider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Render/Core/FileUtils.h"
#include "Render/Core/JsonReader.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/GLVersion.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Media/RenderSettings.h"
#include "Render/log/corelog.h"
#include "Render/text/TextSourceProvider2.h"
#include "Render/text/animation/AnimateAnchor.h"
#include "Render/text/animation/AnimateDocument.h"
#include "Render/text/animation/AnimateFillColor.h"
#include "Render/text/animation/AnimateLineSpace.h"
#include "Render/text/animation/AnimateOpacity.h"
#include "Render/text/animation/AnimatePosition.h"
#include "Render/text/animation/AnimateRotation.h"
#include "Render/text/animation/AnimateScale.h"
#include "Render/text/animation/AnimateSkew.h"
#include "Render/text/animation/AnimateStrokeColor.h"
#include "Render/text/animation/AnimateTracking.h"
#include "Render/text/animation/TextAnimatorGroup.h"

namespace KYVideoEngine::Core {
namespace {

// Desktop OpenGL 3.0 and later draw instanced.
constexpr int kFirstInstancedVersion = 28;

// An accumulator of extremes that nothing widened yet.
constexpr double kNoLow = 2147483647.0;
constexpr double kNoHigh = -2147483647.0;

// The cast is unchecked. It is valid only if the type key stored beside an animation matches its
// class, as each case in gatherAnimation() assumes.
template <typename T>
T* animationOf(BaseAnimation* animation) {
    return static_cast<T*>(animation);
}

}  // namespace

// ---- construction ----

TextSourceProvider::TextSourceProvider(const std::string& jsonPath, RenderManager* renderManager,
                                       bool animate)
    : mRenderManager(renderManager),
      mPath(jsonPath),
      mAnimate(animate),
      mOwnedBuilder(std::make_unique<TextBuilder>(0)) {
    // Must be set before loading, because load() writes the text properties through mBuilder.
    mBuilder = mOwnedBuilder.get();
    loadFile(jsonPath);
}

TextSourceProvider::TextSourceProvider(const rapidjson::Value& json, RenderManager* renderManager,
                                       bool animate)
    : mRenderManager(renderManager), mAnimate(animate), mOwnedBuilder(std::make_unique<TextBuilder>(0)) {
    mBuilder = mOwnedBuilder.get();
    load(json);
}

// The builder stays the caller's and has to outlive its use here. Nothing is loaded, so there are
// no animator groups until setAnimatorGroups() supplies some.
TextSourceProvider::TextSourceProvider(TextBuilder* builder, RenderManager* renderManager, bool animate)
    : mRenderManager(renderManager), mAnimate(animate), mBuilder(builder) {
    if (!mBuilder) {
        // Without a builder there is nothing to draw; an own empty one keeps
        // every later call safe.
        logWarn("TextSourceProvider: no text builder given");
        mOwnedBuilder = std::make_unique<TextBuilder>(0);
        mBuilder = mOwnedBuilder.get();
    }
}

TextSourceProvider::~TextSourceProvider() {
    deleteGroups();
    releaseGL();
}

// The caller owns the returned object. Any mode other than 0 turns animation on.
TextSourceProvider* TextSourceProvider::createFromFile(const std::string& jsonPath,
                                                       RenderManager* renderManager, int mode) {
    if (glVersionCode() >= kFirstInstancedVersion)
        return new TextSourceProvider(jsonPath, renderManager, mode != 0);
    return new TextSourceProvider2(jsonPath, renderManager, mode != 0);
}

TextSourceProvider* TextSourceProvider::createFromJson(const rapidjson::Value& json,
                                                       RenderManager* renderManager, bool animate) {
    if (glVersionCode() >= kFirstInstancedVersion)
        return new TextSourceProvider(json, renderManager, animate);
    return new TextSourceProvider2(json, renderManager, animate);
}

TextSourceProvider* TextSourceProvider::createFromBuilder(TextBuilder* builder, RenderManager* renderManager,
                                                          bool animate) {
    if (glVersionCode() >= kFirstInstancedVersion)
        return new TextSourceProvider(builder, renderManager, animate);
    return new TextSourceProvider2(builder, renderManager, animate);
}

// A file that can't be read, parsed, or whose root is not an object leaves the provider as it was,
// without an error result.
void TextSourceProvider::loadFile(const std::string& jsonPath) {
    char* bytes = nullptr;
    int size = 0;
    if (!readFileBytes(jsonPath, &bytes, &size)) return;
    rapidjson::Document document;
    const bool parsed = parseJsonDocument(document, bytes, static_cast<size_t>(size));
    std::free(bytes);
    if (parsed && document.IsObject()) load(document);
}

void TextSourceProvider::load(const rapidjson::Value& json) {
    // Earlier animation is dropped before the new JSON is looked at, so a value that is not an
    // object still leaves the provider without groups.
    mDocumentAnimation.reset();
    deleteGroups();
    mGroups.clear();
    if (!json.IsObject()) return;
    for (auto m = json.MemberBegin(); m != json.MemberEnd(); ++m) {
        if (m->name == "text_property" && m->value.IsObject()) {
            mBuilder->loadProperties(m->value);
            // The registered fonts decide the file; the family and style read
            // stay the builder's.
            std::string file = RenderSettings::fontFileByName(mBuilder->fontFile());
            // The lookup goes from exact to general: the file the builder names, then family,
            // style and name, then the default font.
            if (file.empty())
                file = RenderSettings::findFont(mBuilder->fontFamily(), mBuilder->fontStyle(),
                                                mBuilder->fontName());
            if (file.empty()) file = RenderSettings::defaultFont();
            mBuilder->setFont(file, "", "");
        } else if (m->name == "document" && m->value.IsObject() && mAnimate) {
            mDocumentAnimation = std::make_unique<AnimateDocument>(m->value);
        }
    }
    if (!mAnimate) return;
    // The whole JSON object becomes a single group. It is allocated here, so the ownership flag
    // must be set for deleteGroups() to free it.
    mGroups.push_back(new TextAnimatorGroup(json));
    mOwnsGroups = true;
    updateAnimatedMask();
}

// Frees the groups only when they were created here, but empties the list either way, so borrowed
// groups are merely forgotten.
void TextSourceProvider::deleteGroups() {
    if (mOwnsGroups) {
        for (TextAnimatorGroup* group : mGroups) delete group;
    }
    mGroups.clear();
}

void TextSourceProvider::updateAnimatedMask() {
    // Starts afresh rather than adding to the old mask, so types of replaced groups disappear.
    mAnimatedMask = mDocumentAnimation ? BaseAnimation::Document : 0u;
    for (const TextAnimatorGroup* group : mGroups) mAnimatedMask |= group->animatedTypes();
}

// ---- changes from outside ----

void TextSourceProvider::applyChanges(const TextChangeSet* changes) {
    if (!changes) return;
    // Compared before the new set is stored; handing in an equal set marks nothing dirty.
    if (*changes != mChanges) mDirtyBits |= DirtyAnimation | DirtyText;
    // The set is replaced, not merged. An edit present only in the previous set is no longer
    // pending, though a value already given to the builder stays there.
    mChanges = *changes;
}

void TextSourceProvider::setTextBuilder(TextBuilder* builder) {
    if (!builder) {
        logWarn("TextSourceProvider: builder != nullptr");
        return;
    }
    // Passing the current builder again must not reach the reset, since it may be the owned one
    // and would be destroyed while in use.
    if (builder != mBuilder) {
        // Given builders stay the caller's; the own one goes.
        mOwnedBuilder.reset();
        mBuilder = builder;
    }
    // Set for the same builder too, so handing it in again after editing it forces a new layout.
    mDirtyBits |= DirtyText;
}

void TextSourceProvider::setAnimatorGroups(const std::vector<TextAnimatorGroup*>& groups) {
    // Has to run while mOwnsGroups still describes the old list. Clearing the flag first would
    // leak groups created by load().
    deleteGroups();
    mGroups = groups;
    mOwnsGroups = false;
    mDirtyBits |= DirtyAnimation | DirtyShader;
    updateAnimatedMask();
}

// ---- frame provider ----

bool TextSourceProvider::nextFrame(RenderManager* /*context*/) {
    // The seconds are a dummy, as stepped updates go by frame number. update() advances the
    // counter only when it succeeds, so after a failure the next call asks for the same frame
    // again.
    return update(mFrameCounter + 1, 0.0, true);
}

bool TextSourceProvider::seekTo(RenderManager* context, const TimeUnit& time) {
    // The passed context wins over the stored manager. Without settings the groups are driven by
    // seconds.
    const RenderSettings* settings = contextRenderSettings(context ? context : mRenderManager);
    const bool stepped = settings && settings->textUpdateFlag();
    return update(time.frame(), time.seconds(), stepped);
}

// Returns a malloc'd copy that the caller must release with free(), or null when there is no valid
// atlas or no memory.
uint8_t* TextSourceProvider::copyPixels() {
    if (!mAtlas || !mAtlas->valid()) return nullptr;
    const size_t bytes = static_cast<size_t>(mAtlas->stride()) * mAtlas->height();
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes));
    if (copy) std::memcpy(copy, mAtlas->pixels(), bytes);
    return copy;
}

int TextSourceProvider::destinationWidth() const {
    return mDestination ? mDestination->width() : 0;
}

int TextSourceProvider::destinationHeight() const {
    return mDestination ? mDestination->height() : 0;
}

// ---- the per-frame update ----

bool TextSourceProvider::update(int64_t frame, double seconds, bool stepped) {
    // Edits go in first, then keyed text, then the groups, so that the layout below sees the final
    // text and style of this frame.
    applyPendingChanges();
    if (mDocumentAnimation) {
        // Keyed texts always go by frame number.
        mDocumentAnimation->update(frame);
        if (mDocumentAnimation->isDirty()) {
            mBuilder->setText(mDocumentAnimation->value());
            mDirtyBits |= DirtyAnimation | DirtyText;
        }
    }
    updateGroups(frame, seconds, stepped);
    // The dirty bit forces a layout even when an atlas exists. If the layout yields nothing, the
    // early return leaves DirtyText set and a later update tries again.
    if (!mAtlas || (mDirtyBits & DirtyText)) {
        mAtlas = mBuilder->layout(&mLayoutData);
        if (!mAtlas || mLayoutData.empty()) return false;
        // A fresh layout has not been placed yet, so the placement step further down must run as
        // well.
        mDirtyBits |= DirtyLayout;
    }
    bool valuesDirty = false;
    bool selectorsDirty = false;
    // A new layout or placement is built from the current values as well:
    // without them an animated text would be drawn unanimated until one of
    // its values changes again. A frame with nothing dirty needs no values.
    if (mDirtyBits & (DirtyAnimation | DirtyText | DirtyLayout)) {
        // Resets each character to neutral values. gatherAnimation() adds to and multiplies what
        // it finds, so leftovers from the previous frame would pile up.
        mAnimation.assign(mLayoutData.size(), AnimationData());
        gatherAnimation(mAnimation, valuesDirty, selectorsDirty);
        mWordsOpacity = meanOpacity(mAnimation);
    }
    // Must follow gatherAnimation(), which can itself raise DirtyLayout when tracking or line
    // spacing changed.
    if (mDirtyBits & DirtyLayout) mBuilder->layoutWithAnim(mLayoutData, mAnimation);
    // Vertices depend on placement, on property values and on selector weights, so a change in any
    // one of them rebuilds the vertices.
    if ((mDirtyBits & (DirtyText | DirtyLayout)) || valuesDirty || selectorsDirty) buildVertices(mAnimation);
    // Nothing to draw counts as failure, and the frame counter stays where it is.
    if (!mAtlas || mBounds.isEmpty()) return false;
    ++mFrameCounter;
    return true;
}

// Leaves mChanges untouched, so an edit is applied again on the next call for as long as its bit
// is set, overriding what was set on the builder directly in between.
void TextSourceProvider::applyPendingChanges() {
    const TextChangeSet& c = mChanges;
    if (c.hasFont()) mBuilder->setFont(c.font(), "", "");
    if (c.hasFontSize()) mBuilder->setFontSize(static_cast<float>(c.fontSize()));
    if (c.hasFillColor()) {
        const Color f = c.fillColor();
        mBuilder->setFillColor(TextBuilder::packArgb(f.a(), f.r(), f.g(), f.b()));
    }
    if (c.hasStrokeColor()) {
        const Color s = c.strokeColor();
        mBuilder->setStrokeColor(TextBuilder::packArgb(s.a(), s.r(), s.g(), s.b()));
    }
    if (c.hasAdapt() && c.adapt() >= 0) mBuilder->setAdapt(c.adapt() != 0, false);
    if (c.hasStrokeWidth()) {
        // The program has a stroke or not: only crossing 0 changes it.
        if (mBuilder->strokeWidth() * static_cast<double>(c.strokeWidth()) == 0.0) mDirtyBits |= DirtyShader;
        // Stored after the test above, which needs the old width: going from 0 to 2 gives a
        // product of 0 and marks the shader, going from 2 to 3 gives 6 and does not.
        mBuilder->setStrokeWidth(c.strokeWidth());
    }
    if (c.hasStrokeOverFill()) {
        // The builder keeps the opposite sense, so true here turns into 0 there.
        mBuilder->setFillOverStroke(c.strokeOverFill() ? 0 : 1);
        mDirtyBits |= DirtyShader;
    }
    if (c.hasText()) {
        mBuilder->setText(c.text());
        // The keyed document gets the text as well, because update() copies its value into the
        // builder whenever it is dirty.
        if (mDocumentAnimation) mDocumentAnimation->setText(c.text());
        mDirtyBits |= DirtyAnimation | DirtyText;
    }
}

void TextSourceProvider::updateGroups(int64_t frame, double seconds, bool stepped) {
    // The lowest double stands for no override. An override takes precedence over both the frame
    // number and the seconds.
    const bool overridden = mTimeOverride != std::numeric_limits<double>::lowest();
    for (TextAnimatorGroup* group : mGroups) {
        if (!group->isValid()) continue;
        if (overridden)
            group->update(mTimeOverride);
        else if (stepped)
            group->update(frame);
        else
            group->update(seconds);
        if (group->isDirty()) mDirtyBits |= DirtyAnimation;
    }
}

// Combines all active groups into one record per character. Each property value is weighted by the
// animator's selector amount for that character, and later animators build on the result of
// earlier ones. The records must hold neutral values on entry.
void TextSourceProvider::gatherAnimation(std::vector<AnimationData>& animation, bool& valuesDirty,
                                         bool& selectorsDirty) {
    const auto count = static_cast<unsigned>(animation.size());
    const Color builderFill(mBuilder->fillColor());
    const Color builderStroke(mBuilder->strokeColor());
    for (TextAnimatorGroup* group : mGroups) {
        if (!group->isActive()) continue;
        // Offsets were made for the preset's text size; without one they
        // apply as they are.
        const float s =
            group->textSize() > 0 ? mBuilder->fontSize() / static_cast<float>(group->textSize()) : 1.0f;
        // s applies to lengths only: anchor, position, tracking and line spacing. With a preset
        // size of 50 and a font size of 100 it is 2, so an offset of 10 becomes 20. Scale, skew,
        // rotation, opacity and colours are used unscaled.
        for (TextAnimator* animator : group->animators()) {
            if (animator->animations.empty()) continue;
            // Weights can move while the property values stand still, so selectors report their
            // changes separately.
            if (animator->selectors.isDirty()) selectorsDirty = true;
            const std::vector<float> w = animator->selectors.amounts(count);
            for (const auto& [type, property] : animator->animations) {
                const bool dirty = property->isDirty();
                BaseAnimation* a = property.get();
                switch (type) {
                    case BaseAnimation::Anchor: {
                        const Vec2 v = animationOf<AnimateAnchor>(a)->value() * s;
                        for (unsigned i = 0; i < count; ++i) animation[i].anchor += v * w[i];
                        break;
                    }
                    case BaseAnimation::Position: {
                        const Vec2 v = animationOf<AnimatePosition>(a)->value() * s;
                        for (unsigned i = 0; i < count; ++i) animation[i].position += v * w[i];
                        break;
                    }
                    case BaseAnimation::Scale: {
                        // Scale is weighted as its distance from 1, so weight 0 gives the factor
                        // 1. A value of 1.5 at weight 0.5 gives 0.5 x 0.5 + 1 = 1.25, and two such
                        // animators multiply to 1.5625.
                        const Vec2 v = animationOf<AnimateScale>(a)->value() - 1.0f;
                        for (unsigned i = 0; i < count; ++i) animation[i].scale *= (v * w[i]) + 1.0f;
                        break;
                    }
                    case BaseAnimation::Skew: {
                        const Vec2 v = animationOf<AnimateSkew>(a)->value();
                        for (unsigned i = 0; i < count; ++i) animation[i].skew += v * w[i];
                        break;
                    }
                    case BaseAnimation::Rotate: {
                        const float v = animationOf<AnimateRotation>(a)->value();
                        for (unsigned i = 0; i < count; ++i) animation[i].rotation += v * w[i];
                        break;
                    }
                    case BaseAnimation::Opacity: {
                        const float v = animationOf<AnimateOpacity>(a)->value();
                        // Blends towards the value instead of adding: from 1 to a value of 0 at
                        // weight 0.25 leaves 0.75. The order of animators therefore matters here,
                        // unlike for the plain sums.
                        for (unsigned i = 0; i < count; ++i)
                            animation[i].opacity = animation[i].opacity * (1.0f - w[i]) + v * w[i];
                        break;
                    }
                    case BaseAnimation::TextFill: {
                        auto* fill = animationOf<AnimateFillColor>(a);
                        for (unsigned i = 0; i < count; ++i) {
                            // An invalid colour means no animator has touched this character yet,
                            // so the blend starts from the builder's colour. Later animators
                            // continue from the colour already reached.
                            if (animation[i].fill.isInvalid()) animation[i].fill = builderFill;
                            animation[i].fill = fill->apply(animation[i].fill, w[i]);
                        }
                        break;
                    }
                    case BaseAnimation::TextStroke: {
                        auto* stroke = animationOf<AnimateStrokeColor>(a);
                        for (unsigned i = 0; i < count; ++i) {
                            if (animation[i].stroke.isInvalid()) animation[i].stroke = builderStroke;
                            animation[i].stroke = stroke->apply(animation[i].stroke, w[i]);
                        }
                        break;
                    }
                    case BaseAnimation::TextTrack: {
                        const Vec2 v = animationOf<AnimateTracking>(a)->value() * s;
                        for (unsigned i = 0; i < count; ++i) animation[i].tracking += v * w[i];
                        // Tracking changes where characters are placed, so a rebuild of the
                        // vertices alone would not do. DirtyLayout makes update() place them
                        // again, and the continue skips the valuesDirty step below.
                        if (dirty) mDirtyBits |= DirtyLayout;
                        continue;
                    }
                    case BaseAnimation::LineSpacing: {
                        const Vec2 v = animationOf<AnimateLineSpace>(a)->value() * s;
                        for (unsigned i = 0; i < count; ++i) animation[i].lineSpacing += v * w[i];
                        // Line spacing moves whole lines, so it needs the same new placement as
                        // tracking.
                        if (dirty) mDirtyBits |= DirtyLayout;
                        continue;
                    }
                    default:
                        // Other types have no per-character value here and must not trigger a
                        // rebuild.
                        continue;
                }
                // Reached only by the cases that end in break, whose values affect the vertices
                // but not the placement.
                if (dirty) valuesDirty = true;
            }
        }
    }
}

float TextSourceProvider::meanOpacity(const std::vector<AnimationData>& animation) {
    // Avoids dividing by zero; text without characters counts as opaque.
    if (animation.empty()) return 1.0f;
    double sum = 0.0;
    // Clamped per character before averaging, so an overshoot can't hide another's transparency:
    // 1.5 and 0.5 average to 0.75, not 1.
    for (const AnimationData& character : animation) sum += std::clamp(character.opacity, 0.0f, 1.0f);
    return static_cast<float>(sum / static_cast<double>(animation.size()));
}

// ---- text rectangles ----

Rect TextSourceProvider::textBounds() const {
    return Rect(std::floor(mBounds.x()), std::floor(mBounds.y()), std::ceil(mBounds.width()),
                std::ceil(mBounds.height()));
}

// Joins the layout rectangles line by line, shifting each line for its alignment, and leaves the
// animation values out. For vertical text the lines are measured as if horizontal and the result
// is turned at the end.
Rect TextSourceProvider::getPureTextRectWithoutAnim() const {
    if (!mBuilder || mLayoutData.empty()) return Rect();
    const bool vertical = mBuilder->direction() != 0;
    // The box size along the direction of the line, which is its height for vertical text.
    const double extent = vertical ? mBuilder->boxHeight() : mBuilder->boxWidth();
    double tx0 = kNoLow, ty0 = kNoLow, tx1 = kNoHigh, ty1 = kNoHigh;
    size_t first = 0;
    while (first < mLayoutData.size()) {
        size_t end = first;
        double x0 = kNoLow, y0 = kNoLow, x1 = kNoHigh, y1 = kNoHigh;
        // Relies on the characters of a line being next to each other in mLayoutData.
        while (end < mLayoutData.size() && mLayoutData[end].line == mLayoutData[first].line) {
            const Rect& r = mLayoutData[end].layoutRect;
            x0 = std::min(x0, static_cast<double>(r.x()));
            y0 = std::min(y0, static_cast<double>(r.y()));
            x1 = std::max(x1, static_cast<double>(r.right()));
            y1 = std::max(y1, static_cast<double>(r.bottom()));
            ++end;
        }
        const double width = x1 - x0;
        double shift = 0.0;
        if (mBuilder->align() == 1) shift = mBuilder->boxText() != 0 ? extent - width : -width;
        if (mBuilder->align() == 2) shift = mBuilder->boxText() != 0 ? (extent - width) / 2.0 : -width / 2.0;
        tx0 = std::min(tx0, x0 + shift);
        tx1 = std::max(tx1, x1 + shift);
        ty0 = std::min(ty0, y0);
        ty1 = std::max(ty1, y1);
        first = end;
    }
    if (!vertical) return Rect(tx0, ty0, tx1 - tx0, ty1 - ty0);
    // Turned a quarter: (x, y) becomes (-y, x).
    const double ax = -ty0, ay = tx0, bx = -ty1, by = tx1;
    // Negating y swaps the order of the edges, hence min and abs: x 0 to 100 with y 0 to 20 turns
    // into x -20 to 0 with y 0 to 100.
    return Rect(std::min(ax, bx), std::min(ay, by), std::abs(ax - bx), std::abs(ay - by));
}

// ---- GL objects ----

void TextSourceProvider::releaseGL() {
    mShader.reset();
    mDestination.reset();
    // The GL functions are fetched only if there is an object to delete, so a provider that never
    // created one needs no GL here.
    OpenGLSuite* gl =
        (mVertexArray || mQuadBuffer || mVertexBuffer || mGlyphTexture) ? readyOpenGLSuite() : nullptr;
    // Without GL the names are kept, so a later call can still delete them.
    if (!gl) return;
    if (mVertexArray) gl->glDeleteVertexArrays(1, &mVertexArray);
    if (mQuadBuffer) gl->glDeleteBuffers(1, &mQuadBuffer);
    if (mVertexBuffer) gl->glDeleteBuffers(1, &mVertexBuffer);
    if (mGlyphTexture) gl->glDeleteTextures(1, &mGlyphTexture);
    // Zeroed so that a repeated call, such as the one from the destructor, doesn't delete the same
    // names twice.
    mVertexArray = mQuadBuffer = mVertexBuffer = mGlyphTexture = 0;
}

}  // namespace KYVideoEngine::Core
