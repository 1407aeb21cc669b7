#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// Up to twelve colour adjustments in one pass, driven by setSetting (the
// edit interface's colour adjustment): its program is assembled from the
// snippets of the adjustments that are active, so an adjustment at zero
// costs nothing, and it is rebuilt only when the set of active adjustments
// changes; a new value of an active one is a uniform. In the program, in
// this order: the channel pushes, sharpening, hue rotation, saturation,
// highlights and shadows, exposure, brightness, colour temperature and
// contrast. Registered as "ZU_Multi_Color_Adjust"; a template entry loads
// nothing, so such an effect has no adjustment and is skipped.
//
// The setters may be called from another thread while frames draw: the
// values and the rebuild mark are kept under the effect's own mutex, and
// each draw takes one copy of them.
class MultiColorAdjustEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Multi_Color_Adjust";

    // The adjustments, one bit each, with their ranges.
    enum Settings : int {
        Brightness = 1,     // 0..1, added to red, green and blue
        Contrast = 2,       // -1..1, around mid grey
        Saturation = 4,     // -1..1
        Sharpen = 8,        // -1..1, four-neighbour sharpening
        Highlight = 16,     // 0..1
        Shadow = 32,        // 0..1
        Exposure = 64,      // -1..1, two stops per unit
        Hue = 128,          // 0..1, one full turn
        Temperature = 256,  // -1..1: 13100 K .. 0 K, 6550 K at 0
        ChannelRed = 512,   // 0..1, towards 1
        ChannelGreen = 1024,
        ChannelBlue = 2048,
    };

    explicit MultiColorAdjustEffect(RenderLayer* owner);
    MultiColorAdjustEffect(RenderManager* manager, bool offscreen);
    // The values; the copy builds its own program and buffer at its first draw.
    MultiColorAdjustEffect(const MultiColorAdjustEffect& other);
    ~MultiColorAdjustEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    std::string matchName() const override;
    // Only with an active adjustment.
    bool isApplicable() const override;

    // Clamped to the bit's range (a bit outside the table clamps to 0, a NaN
    // counts as 0). A value within 1e-6 of 0 deactivates the adjustment.
    void setSetting(Settings bit, float value);
    // The stored value; 0 for an inactive adjustment.
    float settingValue(Settings bit) const;
    // (minimum, maximum); (0, 0) for a bit outside the table.
    static Vec2 settingRange(Settings bit);
    // The bits of the active adjustments.
    int activeSettings() const;

    // The program for a set of active adjustments, and the bits whose
    // uniforms it declares and uses.
    struct ProgramText {
        std::string vertex;
        std::string fragment;
        int uniformMask = 0;
    };
    static ProgramText assemble(const std::map<Settings, float>& settings);

    // Render-thread state, for tests: the program (null until the first
    // draw) and its uniform bits.
    GLShader* program() const { return mProgram.get(); }
    int uniformMask() const { return mUniformMask; }

private:
    void setUniforms(const std::map<Settings, float>& settings);
    // The input's size in pixels, as the owner lays it out (the sharpening
    // steps one of its texels).
    Vec2i inputSize() const;
    // Whether the bound target (the viewport) has the input's size, texel
    // for pixel.
    bool targetHasInputSize() const;

    mutable std::mutex mMutex;
    bool mProgramDirty = true;
    std::map<Settings, float> mSettings;
    // Render thread only.
    int mUniformMask = 0;
    std::unique_ptr<GLShader> mProgram;
    EffectQuad mVertexBuffer;
};

}  // namespace KYVideoEngine::Core
