#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/FrameTrack.h"
#include "Render/Effects/StepTrack.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// A digital-glitch look that changes with time. Type 1 (slices) shifts two
// random horizontal bands sideways and offsets one random colour channel;
// every other type (wave) bends the rows with a sine wave, splits red and
// blue sideways and brightens the picture by half. The pattern is a pure
// function of the effect time times the speed ("iTime"), so no state runs
// from frame to frame. Registered as "ZU_Super_Glitch".
//
// "data": inline [type, speed]; or a data file of named tracks: "type"
// switches at frames ({"value": [{"index": frame, "value": type}, ...]}),
// "speed" is a per-frame run ({"index": start, "value": [...]}). The program
// is built at the first draw and again after each change of type.
class SuperGlitch : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Super_Glitch";

    explicit SuperGlitch(RenderLayer* owner);
    // Type, speed and tracks; the copy builds its own program.
    SuperGlitch(const SuperGlitch& other);
    ~SuperGlitch() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    int32_t glitchType() const { return mGlitchType; }
    float speed() const { return mSpeed; }
    // How many programs the effect has built.
    int programBuilds() const { return mProgramBuilds; }

    static std::string vertexSource();
    // The slices stage for type 1, the wave stage for any other type.
    static const char* fragmentSource(int32_t glitchType);

private:
    bool mTracksLoaded = false;
    bool mShaderDirty = true;
    StepTrack mTypeTrack;
    FrameTrack mSpeedTrack;
    int32_t mGlitchType = 1;
    float mSpeed = 1.0f;
    int mProgramBuilds = 0;
    EffectQuad mQuadBuffer;
    std::unique_ptr<GLShader> mShader;
};

}  // namespace KYVideoEngine::Core
