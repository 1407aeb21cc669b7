#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Affine.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Rect.h"
#include "Render/Media/BaseVideoSourceProvider.h"
#include "Render/text/AnimationData.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextChangeSet.h"
#include "Render/text/TextImage.h"

namespace KYVideoEngine::Core {

class AnimateDocument;
class GLRenderDestination;
class GLShader;
class RenderManager;
class TextAnimatorGroup;

// The frame provider of text: a text document and its style (a TextBuilder),
// animated per character by text-animation presets and keyed document
// texts, drawn every frame into a texture exactly as large as the animated
// text. The glyphs are rasterised once into an atlas; each frame only the
// per-character values and the records of the glyph quads are rebuilt, and
// only when something changed. This class draws all characters with one
// instanced call (desktop OpenGL 3.0 and later); TextSourceProvider2 draws
// CPU-transformed quads for older contexts. Render thread only, with the GL
// context of the render manager current.
class TextSourceProvider : public BaseVideoSourceProvider {
public:
    enum DirtyBit : uint32_t {
        DirtyAnimation = 0x01,
        DirtyText = 0x02,
        DirtyLayout = 0x04,
        DirtyShader = 0x08,
    };

    // Reads a text-source document (text properties, keyed texts, an
    // embedded preset); a file that cannot be read or parsed leaves the
    // empty default builder.
    TextSourceProvider(const std::string& jsonPath, RenderManager* renderManager, bool animate);
    TextSourceProvider(const rapidjson::Value& json, RenderManager* renderManager, bool animate);
    // Over a builder that stays the caller's; nothing is loaded.
    TextSourceProvider(TextBuilder* builder, RenderManager* renderManager, bool animate);
    ~TextSourceProvider() override;

    // The provider that the current context can draw with: this class on
    // desktop OpenGL 3.0 or later, TextSourceProvider2 otherwise. The caller
    // owns it. A non-zero mode animates.
    static TextSourceProvider* createFromFile(const std::string& jsonPath, RenderManager* renderManager,
                                              int mode);
    static TextSourceProvider* createFromJson(const rapidjson::Value& json, RenderManager* renderManager,
                                              bool animate);
    static TextSourceProvider* createFromBuilder(TextBuilder* builder, RenderManager* renderManager,
                                                 bool animate);

    bool isValid() const override { return true; }
    std::string path() const override { return mPath; }
    // Updates the next frame by frame number.
    bool nextFrame(RenderManager* context) override;
    // Updates at the time; animations follow frame numbers when the render
    // settings of the context (else of the provider's root) say so.
    bool seekTo(RenderManager* context, const TimeUnit& time) override;
    // Draws what the last update prepared, when anything changed, and hands
    // out the texture. True when characters were drawn or nothing changed.
    bool uploadTexture(RenderManager* context, GLTexture& texture) override;
    // The texture handed out is the provider's render destination's.
    bool ownsTexture() const override { return true; }
    // A malloc'ed copy of the glyph atlas pixels, or null without an atlas.
    uint8_t* copyPixels() override;
    int32_t pixelFormat() const override { return 2; }

    // True when a non-empty frame is ready to draw.
    bool update(int64_t frame, double seconds, bool stepped);
    // Takes a copy of the set; a set that differs from the current one makes
    // the text and its animation dirty. Null does nothing.
    void applyChanges(const TextChangeSet* changes);
    // The animated text's rectangle: origin floored, size ceiled.
    Rect textBounds() const;
    // The laid-out, aligned text without animation.
    Rect getPureTextRectWithoutAnim() const;
    TextBuilder* textBuilder() const { return mBuilder; }
    // Takes a builder that stays the caller's; null is refused.
    void setTextBuilder(TextBuilder* builder);
    // The groups stay the caller's and must outlive their use here.
    void setAnimatorGroups(const std::vector<TextAnimatorGroup*>& groups);
    // Animation time in seconds for every later update.
    void setTimeOverride(double seconds) { mTimeOverride = seconds; }
    void markTextDirty() { mDirtyBits |= DirtyText; }
    void markLayoutDirty() { mDirtyBits |= DirtyLayout; }
    void markAnimationDirty() { mDirtyBits |= DirtyAnimation; }
    void markShaderDirty() { mDirtyBits |= DirtyShader; }
    bool isDirty() const { return mDirtyBits != 0; }

    // What the last update and draw left, for inspection.
    uint32_t dirtyBits() const { return mDirtyBits; }
    uint32_t animatedMask() const { return mAnimatedMask; }
    int64_t frameCounter() const { return mFrameCounter; }
    int32_t characterCount() const { return mCharacterCount; }
    // Floats per record of vertexData: per instance here, per vertex in the
    // older-GL provider.
    int32_t floatsPerRecord() const { return mFloatsPerRecord; }
    const std::vector<float>& vertexData() const { return mVertexData; }
    const std::vector<TextBuilder::LayoutData>& layoutData() const { return mLayoutData; }
    const TextChangeSet& changes() const { return mChanges; }
    const Rect& bounds() const { return mBounds; }
    const std::vector<TextAnimatorGroup*>& animatorGroups() const { return mGroups; }
    // The opacity of the words as the last update animated them: the mean
    // of the characters' opacities (each held to 0..1); 1 before any.
    float wordsOpacity() const { return mWordsOpacity; }
    // The size of the destination drawn into; 0 x 0 before the first draw.
    int destinationWidth() const;
    int destinationHeight() const;

protected:
    // The records of the glyph quads from the per-character values; also the
    // animated bounds and the projection.
    virtual void buildVertices(const std::vector<AnimationData>& animation);
    virtual void uploadVertices();
    virtual void createShaders();

    // The glyph quad of a character: its cell grown by the atlas margin, and
    // the transform that animates it in text space. A vertical character of
    // more than one byte turns about a pivot no further right than half its
    // line height when widePivot is set.
    struct GlyphQuad {
        Rect rect;
        Affine transform;
    };
    GlyphQuad glyphQuad(const TextBuilder::LayoutData& entry, const AnimationData& animation, float margin,
                        bool widePivot) const;
    // The margin the atlas keeps around every glyph.
    float atlasMargin() const;
    bool strokeAnimated() const;
    bool stroked() const;
    // The per-character floats after the geometry: opacity, fill, stroke as
    // animated.
    int32_t optionalFloats() const;
    void appendOptionalFloats(const AnimationData& animation);
    // Bounds and projection from the accumulated corners.
    void finishBounds(double x0, double y0, double x1, double y1);

    // Shader sources shared by both providers.
    std::string attributeDeclarations() const;
    std::string varyingAssignments() const;
    std::string fragmentSource() const;
    // Binds "opacity", "fill" and "stroke" from location first on, as present.
    void bindOptionalAttributes(int first);
    // What the generated program depends on (animated values, stroke, paint
    // order): a program is rebuilt only when this differs from the one it was
    // made for, or when marked dirty.
    uint64_t shaderKey() const;
    bool shaderOutdated() const;

    // Draws the characters into the pushed destination of w x h pixels whose
    // top-left corner is (x, y) in text space: records uploaded, program
    // made when needed, uniforms set, one draw call.
    virtual void drawGlyphs(int width, int height, int x, int y);
    // Uniforms of the program, which is in use.
    void setUniforms(int width, int height, int x, int y);
    void uploadAtlasTexture();

    RenderManager* mRenderManager;
    std::string mPath;
    int64_t mFrameCounter = -1;
    uint32_t mAnimatedMask = 0;
    bool mOwnsGroups = true;
    bool mAnimate;
    uint32_t mDirtyBits = DirtyAnimation | DirtyText | DirtyLayout | DirtyShader;
    uint64_t mShaderKey = 0;
    TextChangeSet mChanges;
    std::unique_ptr<AnimateDocument> mDocumentAnimation;
    // Owned when mOwnedBuilder holds it.
    TextBuilder* mBuilder;
    std::unique_ptr<TextBuilder> mOwnedBuilder;
    std::vector<TextAnimatorGroup*> mGroups;
    std::unique_ptr<TextImage> mAtlas;
    std::vector<TextBuilder::LayoutData> mLayoutData;
    // The per-character values of the last gathering, kept to reuse its storage.
    std::vector<AnimationData> mAnimation;
    Rect mBounds;
    std::unique_ptr<GLShader> mShader;
    uint32_t mVertexArray = 0;
    uint32_t mQuadBuffer = 0;
    uint32_t mVertexBuffer = 0;
    uint32_t mGlyphTexture = 0;
    std::unique_ptr<GLRenderDestination> mDestination;
    int32_t mCharacterCount = 0;
    float mWordsOpacity = 1.0f;
    int32_t mFloatsPerRecord = 10;
    double mTimeOverride = std::numeric_limits<double>::lowest();
    Mat4 mProjection;
    std::vector<float> mVertexData;

private:
    void load(const rapidjson::Value& json);
    void loadFile(const std::string& jsonPath);
    void updateAnimatedMask();
    static float meanOpacity(const std::vector<AnimationData>& animation);
    void deleteGroups();
    void applyPendingChanges();
    void updateGroups(int64_t frame, double seconds, bool stepped);
    // The per-character values of the active groups; sets valuesDirty and
    // selectorsDirty as the animations and selectors were.
    void gatherAnimation(std::vector<AnimationData>& animation, bool& valuesDirty, bool& selectorsDirty);
    void releaseGL();
};

}  // namespace KYVideoEngine::Core
