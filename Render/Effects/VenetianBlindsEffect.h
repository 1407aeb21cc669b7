#pragma once

#include <string>

#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/Core/Vec4.h"
#include "Render/Effects/FrameTrack.h"
#include "Render/Effects/OnePassEffect.h"

namespace KYVideoEngine::Core {

// Hides the layer through parallel stripes, as a transition: as completion
// goes from 0 to 1 every stripe closes, symmetrically about a centre line
// halfway across the picture, until the layer is hidden. The stripes run at
// an angle and have a width in layer pixels; their edges are hard ("feather"
// reaches the program but softens nothing). The bounds are not changed.
//
// "data": [completion (percent), direction (degrees), width, feather]
// inline (a shorter set is skipped), or the name of a data file of named
// tracks "completion", "direction", "width", "feather", each {"index",
// "value": [numbers]}. A track of one value holds from the load on.
// Registered as "ADBE Venetian Blinds".
class VenetianBlindsEffect : public OnePassEffect {
public:
    static constexpr const char* kMatchName = "ADBE Venetian Blinds";

    explicit VenetianBlindsEffect(RenderLayer* owner);
    VenetianBlindsEffect(const VenetianBlindsEffect& other);
    ~VenetianBlindsEffect() override;

    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    // "startPoint" and "corner" for a direction and a scaled output size, in
    // output pixels with y up.
    static void startAndCorner(float direction, const Vec2i& size, Vec2& startPoint, Vec4& corner);

    float completion() const { return mCompletion; }
    float direction() const { return mDirection; }
    float stripeWidth() const { return mWidth; }
    float feather() const { return mFeather; }

protected:
    void setUniforms(GLShader& shader, GLTexture input) override;

private:
    float mCompletion = 0.0f;
    float mDirection = 0.0f;
    float mWidth = 0.0f;
    float mFeather = 0.0f;
    FrameTrack mCompletionTrack;
    FrameTrack mDirectionTrack;
    FrameTrack mWidthTrack;
    FrameTrack mFeatherTrack;
    bool mTracksLoaded = false;
};

}  // namespace KYVideoEngine::Core
