#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/Vec2i.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/GaussianKernel.h"
#include "Render/Effects/ValueTrack.h"
#include "Render/Graph/SilhouetteBlur.h"

namespace KYVideoEngine::Core {

class GLRenderDestination;
class GLShader;

// Blurs a layer's picture with a separable Gaussian in two passes, first
// vertically into a pass destination of its own, then horizontally into the
// output, through programs generated for the current radius (GaussianKernel:
// weights and offsets written as literals, taps merged in pairs). A valid
// colour turns it into a silhouette blur: the blurred alpha in that colour
// (the drop shadow draws its shadow so).
//
// The radius is the standard deviation in pixels of the full-size picture,
// scaled to the preview and brought to a whole number (halves away from
// zero); programs are made again only when that whole radius or the colour
// changes. A new effect draws radius 2 with 4 taps a side (the count rule
// gives 6 for radius 2, but it only runs on a change). Radius 0 (below 0.5)
// draws one pass: the input, or the colour with the input's alpha.
//
// "data" is a whole number of pixels, or the name of a data file holding an
// array of them, one per frame (a number with a fraction is cut to its whole
// part); an inline array loads nothing. Values are appended to what the
// track holds; each update picks the frame's value (the last past the end).
// Registered as "ZU_Gaussian_Blur", "ADBE Gaussian Blur", "ADBE Gaussian
// Blur 2", "ADBE Fast Blur" and "ADBE Box Blur2", all drawn as this blur and
// all answering "ZU_Gaussian_Blur".
//
// The setters may be called from another thread while frames draw: the
// values are kept under the effect's own mutex and each update takes one
// copy of them for its draw.
class GaussianBlurEffect : public SilhouetteBlur {
public:
    static constexpr const char* kMatchName = "ZU_Gaussian_Blur";

    explicit GaussianBlurEffect(RenderLayer* owner);
    // A blur of the manager with a size of its own (the drop shadow's).
    GaussianBlurEffect(RenderManager* manager, bool offscreen);
    // The radius track, colour and radius; GL objects are its own.
    GaussianBlurEffect(const GaussianBlurEffect& other);
    ~GaussianBlurEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    // Deletes the program and the pass destination (the vertex buffer stays).
    void release() override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    // More than one radius in the track.
    bool isAnimated() const override;
    std::string matchName() const override;

    void setRadius(float value);
    void appendRadius(float value) override;
    void setColor(const Color& color) override;

    // The whole radius in working pixels, and the taps on each side.
    float radius() const;
    int32_t sampleRadius() const;
    Color color() const;
    size_t radiusCount() const;

    // The programs for a number of taps, a standard deviation and a colour
    // (a valid one selects the silhouette).
    static GaussianProgramText programText(int sampleRadius, float sigma, const Color& color);

    // Render-thread state, for tests and benchmarks: the program (null until
    // the first draw), the vertical pass's destination (null unless the last
    // draw blurred) and how many times programs were generated.
    GLShader* shader() const { return mShader.get(); }
    GLRenderDestination* passDestination() const { return mPassDestination.get(); }
    size_t programBuilds() const { return mProgramBuilds; }

private:
    // The values a draw uses.
    struct Values {
        Color color{-1.0f, -1.0f, -1.0f, -1.0f};
        int32_t sampleRadius = 4;
        float radius = 2.0f;
    };

    // Under mMutex.
    void setRadiusLocked(float value);
    void applyRadius(float value);
    void buildProgram();
    void drawPass(GLTexture input, float texelX, float texelY, const Vec2i& size);

    mutable std::mutex mMutex;
    // What the setters write, under mMutex.
    ValueTrack<float> mRadiusTrack;
    Values mValues;
    bool mShaderDirty = true;
    // Render thread: the copy the last update took, and whether the
    // programs must be generated before the next draw.
    Values mDrawn;
    bool mRebuild = true;
    std::unique_ptr<GLShader> mShader;
    EffectQuad mQuadBuffer;
    std::unique_ptr<GLRenderDestination> mPassDestination;
    size_t mProgramBuilds = 0;
};

}  // namespace KYVideoEngine::Core
