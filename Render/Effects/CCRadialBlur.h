#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Render/Core/Vec2.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/GeneralEffectBase.h"

namespace KYVideoEngine::Core {

class GLShader;

// Blurs the picture about a centre point: along the ray from each pixel
// towards the centre (zoom) or along the circle about it (spin). Registered
// as "CC Radial Blur", with the parameters of its definition:
//   1  blur type: 1 zoom in, 2 zoom in fading, 3 zoom both ways, 5 spin one
//      way, 6 spin both ways, 7 spin one way fading; 4 and any other value
//      leave the picture as it is (6 until the definition says)
//   2  amount: zoom strength (200 reaches the centre) or spin angle, degrees
//   3  quality: sampling density, 10 until given; quality 100 samples every
//      pixel of the reach, so a zoom takes at most 250 samples and a spin
//      2000 (both ways: twice that)
//   4  centre in pixels of the layer's content, origin top left
// The program is generated from the type and built again only when it
// changes.
class CCRadialBlur : public GeneralEffectBase {
public:
    static constexpr const char* kMatchName = "CC Radial Blur";

    explicit CCRadialBlur(RenderLayer* owner);
    // Type, amount and quality; the centre is read again by the next update.
    CCRadialBlur(const CCRadialBlur& other);
    ~CCRadialBlur() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;

    int32_t blurType() const { return mBlurType; }
    float amount() const { return mAmount; }
    float quality() const { return mQuality; }
    const Vec2& center() const { return mCenter; }
    int programBuilds() const { return mProgramBuilds; }

    // The quality a draw uses: 0 or less (or not a number) as 1, above 100
    // as 100.
    static float drawnQuality(float quality);
    static const char* vertexSource();
    static std::string fragmentSource(int32_t blurType);

private:
    void bindParameters();

    int32_t mBlurType = 6;
    float mAmount = 0.0f;
    float mQuality = 10.0f;
    Vec2 mCenter;
    const EffectParameter* mTypeParameter = nullptr;
    const EffectParameter* mAmountParameter = nullptr;
    const EffectParameter* mQualityParameter = nullptr;
    const EffectParameter* mCenterParameter = nullptr;
    std::unique_ptr<GLShader> mProgram;
    int mProgramBuilds = 0;
    EffectQuad mQuadBuffer;
};

}  // namespace KYVideoEngine::Core
