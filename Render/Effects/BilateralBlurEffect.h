#pragma once

#include <memory>
#include <string>

#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/ValueTrack.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// Smooths the picture while keeping its edges: each pixel becomes a mean
// of the square neighbourhood of the blur size (in output pixels, at any
// preview scale), each sample weighted by a spatial Gaussian of its
// distance (sigma 10) and a range Gaussian of its colour's difference from
// the centre's (sigma 0.1); alpha is kept. The fragment program is
// generated for the size, with K = (N - 1) / 2 of the whole size N giving
// (2K + 1)^2 reads, and generated again whenever the size changes; size 0
// passes the picture through.
//
// "data" is a number (one size for every frame) or the name of a data file
// holding an array of sizes, one per frame (elements that are not numbers
// are skipped). A negative size is refused (the size in force stays); a
// size above 63 is held to 63 with one warning per effect, so that no data
// can make a program too large to build. Registered as "ZU_Bilateral_Blur".
class BilateralBlurEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Bilateral_Blur";
    static constexpr float kMaxBlurSize = 63.0f;

    explicit BilateralBlurEffect(RenderLayer* owner);
    // The size track; size 0 and a program of its own, as a new effect.
    BilateralBlurEffect(const BilateralBlurEffect& other);
    ~BilateralBlurEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    void setBlurSize(float size);
    float blurSize() const { return mBlurSize; }
    size_t sizeCount() const { return mSizeTrack.size(); }

    // The fragment stage for a whole neighbourhood width (the vertex stage
    // is effectVertexShader).
    static std::string fragmentSource(int width);

    // For tests and benchmarks: the program (null until the first draw) and
    // how many times programs were generated.
    GLShader* shader() const { return mShader.get(); }
    size_t programBuilds() const { return mProgramBuilds; }

private:
    std::unique_ptr<GLShader> mShader;
    EffectQuad mQuadBuffer;
    ValueTrack<float> mSizeTrack;
    float mBlurSize = 0.0f;
    bool mProgramDirty = true;
    bool mLimitReported = false;
    size_t mProgramBuilds = 0;
};

}  // namespace KYVideoEngine::Core
