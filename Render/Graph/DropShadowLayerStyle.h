#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Affine.h"
#include "Render/Core/Color.h"
#include "Render/Graph/LayerStyleTrack.h"
#include "Render/Graph/RenderLayerStyle.h"

namespace KYVideoEngine::Core {

class AEBlendPass;
class AEBlendPass2;
class SilhouetteBlur;

// A shadow cast by the layer's own composite ("dropShadow/enabled", order
// 8): the composite's alpha blurred (SilhouetteBlur) in the shadow colour,
// moved by the distance away from the light that the angle names (angle 0
// and distance 10 move it by (-10, 0)), blended over the picture below with
// the blend mode and the colour's alpha, and the chain so far laid over it.
// Its parameters can change every frame ("data").
class DropShadowLayerStyle : public RenderLayerStyle {
public:
    static constexpr int32_t kOrder = 8;
    static constexpr const char* kMatchName = "dropShadow/enabled";

    // One frame's parameters: "data" elements 0 (blend mode), 1 to 4
    // (colour), 5 (angle in degrees), 6 (distance in pixels) and 7 (blur
    // radius in pixels). A style without data draws a white, unmoved,
    // unblurred Normal shadow.
    struct Data {
        int32_t mBlendMode = 0;
        Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
        float mAngle = 0.0f;
        float mDistance = 0.0f;
        float mBlurRadius = 0.0f;
    };

    explicit DropShadowLayerStyle(RenderAVLayer* layer);
    // The track, the current record and its offset; a blur and blend passes
    // of its own.
    DropShadowLayerStyle(const DropShadowLayerStyle& other);
    DropShadowLayerStyle& operator=(const DropShadowLayerStyle&) = delete;
    ~DropShadowLayerStyle() override;

    std::string matchName() const override { return kMatchName; }
    // Appends the records of "data" (each record's blur radius to the
    // blur's per-frame radii); records of another form are skipped.
    void load(const rapidjson::Value& value, Config* config) override;
    // Picks the frame's record; the offset is worked out again only when
    // its angle or distance differ from the current record's.
    void update(const TimeUnit& time) override;
    // Draws the chain so far (input) over the shadowed picture below into
    // the bound target.
    void draw(GLTexture input, const TimeUnit& time) override;
    // Frees the blur's and the blend passes' GL objects.
    void release() override;
    bool isAnimated() const override { return mTrack.isAnimated(); }

    const std::vector<Data>& track() const { return mTrack.records(); }
    const Data& current() const { return mTrack.current(); }
    // The shadow's shift in scaled composition pixels (y up), and how many
    // times it was worked out.
    const Affine& offset() const { return mOffset; }
    size_t offsetComputations() const { return mOffsetComputations; }
    SilhouetteBlur* blur() const { return mBlur.get(); }

private:
    // The blur (of the owner's root, with every record's radius, at its
    // parent composition's size) and the blend passes, where missing.
    void makePasses();
    void computeOffset();

    LayerStyleTrack<Data> mTrack;
    Affine mOffset;
    bool mOffsetValid = false;
    size_t mOffsetComputations = 0;
    std::unique_ptr<SilhouetteBlur> mBlur;
    std::unique_ptr<AEBlendPass> mBlendPass;
    std::unique_ptr<AEBlendPass2> mBlend2Pass;
};

}  // namespace KYVideoEngine::Core
