#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Render/Core/Vec2.h"
#include "Render/Effects/EffectBuffer.h"
#include "Render/Effects/GeneralEffectBase.h"

namespace KYVideoEngine::Core {

class GLShader;

// Moves every pixel of the layer by a grey map: a generated pattern of
// columns by rows smooth, randomised cells (map source 0), or one channel of
// another layer's source frame (map source 1, the layer named by uuid). The
// map value drives a per-pixel scale, rotation and offset of the sampling
// position around a centre, with chromatic aberration (red and blue moved by
// different amounts), extra alpha and four edge rules for positions outside
// the picture (0 transparent, 1 tiled, 2 mirror-tiled, 3 edge pixels
// repeated). The parameters come from the effect definition; enumerations
// are one-based there. One program is kept per map source; any other map
// source draws the input unchanged. Registered as "ZU_Displacement_Map".
class DisplacementMap : public GeneralEffectBase {
public:
    static constexpr const char* kMatchName = "ZU_Displacement_Map";

    struct PatternSettings {
        int32_t columns = 30;
        int32_t rows = 30;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float rotation = 0.0f;
        float blur = 0.0f;
        float randomX = 0.0f;
        float randomY = 0.0f;
        int32_t randomSeed = 0;
        int32_t colorRandomSeed = 0;
    };

    struct DisplaceSettings {
        bool reflect = true;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float centerX = 0.0f;
        float centerY = 0.0f;
        float scaleX = 0.0f;
        float scaleY = 0.0f;
        float rotation = 0.0f;
        float alpha = 0.0f;
        int32_t edgeType = 0;
        float chromaticAberration = 0.0f;
    };

    explicit DisplacementMap(RenderLayer* owner);
    // The definition is copied; current values start at their defaults and
    // no GL object is shared.
    DisplacementMap(const DisplacementMap& other);
    ~DisplacementMap() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;
    void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) override;

    static std::string vertexSource();
    // The fragment program of map source 0 (pattern) or 1 (map layer).
    static std::string fragmentSource(int32_t mapSource);
    // Sets every uniform of the program of the map source but the samplers
    // and their flips, for a picture of the size.
    void setUniforms(GLShader& shader, const Vec2& pictureSize) const;

    int32_t mapSource() const { return mMapSource; }
    const PatternSettings& pattern() const { return mPattern; }
    const DisplaceSettings& displace() const { return mDisplace; }
    const std::string& mapLayerUuid() const { return mMapLayerUuid; }
    int32_t mapChannel() const { return mMapChannel; }
    // The program of a map source, null until a draw needed it.
    GLShader* shader(int32_t mapSource) const;

private:
    static constexpr int kParameterSlots = 35;

    void bindParameters();
    const EffectParameter* param(int index) const { return mParams[static_cast<size_t>(index)]; }
    Vec2 pictureSize() const;
    GLTexture mapTexture(GLTexture input, const TimeUnit& time) const;
    GLShader& program(int32_t mapSource);

    std::array<const EffectParameter*, kParameterSlots> mParams{};
    int32_t mMapSource = 0;
    PatternSettings mPattern;
    std::string mMapLayerUuid;
    int32_t mMapChannel = 0;
    float mMapGamma = 1.0f;
    bool mInvertMap = false;
    bool mShowMap = false;
    DisplaceSettings mDisplace;
    EffectBuffer mQuad;
    // One per map source (0 pattern, 1 map layer), and the plain copy that
    // any other map source draws with.
    std::array<std::unique_ptr<GLShader>, 3> mPrograms;
};

}  // namespace KYVideoEngine::Core
