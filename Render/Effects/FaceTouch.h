#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/GeneralEffectBase.h"

namespace KYVideoEngine::Core {

class GLShader;

// Skin beautifying: pixels whose hue lies near the skin hue are smoothed by
// an edge-preserving (bilateral) blur, then the whole picture can be
// whitened, reddened and given a pink tint. The blur's kernel is unrolled
// into the fragment program with its weights as constants (spatial sigma
// 10, colour sigma 0.1): the whole part n of the blur gives (2h + 1)^2
// samples with h = (n - 1) / 2, 81 at the default 9 and 841 at 30. The
// program is built again only when the blur's whole part changes or a
// colour pass turns on or off (at 1 percent); other changes are uniforms.
//
// Registered as "ZU_Face_Touch" for templates, whose definition
// (GeneralEffectBase) gives parameter 1 the blur, 2 the skin range (used
// as read), 3 to 5 whiten, redden and pinking; the edit interface and the
// camera templates drive it by the setters. The skin hue has no parameter.
// The match name is the definition's "name": an effect made directly
// answers "" until a definition loads.
//
// The setters may be called from another thread while frames draw: the
// values are kept under the effect's own mutex and each update takes one
// copy of them for its draw.
class FaceTouch : public GeneralEffectBase {
public:
    static constexpr const char* kMatchName = "ZU_Face_Touch";

    // What the program is built from.
    struct ProgramKey {
        int kernelWidth = 9;
        bool whiten = true;
        bool redden = false;
        bool pinking = false;
        bool operator==(const ProgramKey& o) const {
            return kernelWidth == o.kernelWidth && whiten == o.whiten && redden == o.redden &&
                   pinking == o.pinking;
        }
    };

    explicit FaceTouch(RenderLayer* owner);
    // The definition, values and passes; the copy builds its own program.
    FaceTouch(const FaceTouch& other);
    ~FaceTouch() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;

    // Clamped to 0..30 pixels; a new whole part rebuilds the program.
    void setBlur(float value);
    // Each clamped to 0..100 percent; crossing 1 switches its pass.
    void setWhiten(float value);
    void setRedden(float value);
    void setPinking(float value);
    // Percent of the hue circle, clamped to 0..100.
    void setSkinRange(float value);
    // A fraction of the hue circle, clamped to 0..1.
    void setSkinHue(float value);

    float blur() const;
    float skinRange() const;
    float whiten() const;
    float redden() const;
    float pinking() const;
    float skinHue() const;
    ProgramKey programKey() const;

    // The program text for a key, and the samples of its kernel.
    static std::string vertexSource();
    static std::string fragmentSource(const ProgramKey& key);
    static int sampleCount(int kernelWidth);

    // Render-thread state, for tests and benchmarks: the program (null
    // until the first draw) and how many times it was built.
    GLShader* program() const { return mProgram.get(); }
    size_t programBuilds() const { return mProgramBuilds; }

private:
    struct Values {
        float blur = 9.0f;
        float skinRange = 10.0f;
        float whiten = 30.0f;
        float redden = 0.0f;
        float pinking = 0.0f;
        float skinHue = 0.05f;
        ProgramKey key;
    };

    void bindParameters();
    // Under mMutex.
    void setBlurLocked(float value);
    void setPassLocked(float& stored, bool& pass, float value);

    mutable std::mutex mMutex;
    // Under mMutex.
    Values mValues;
    // Render thread: the copy the last update took.
    Values mDrawn;
    // The key of the program built last.
    ProgramKey mBuiltKey;
    std::unique_ptr<GLShader> mProgram;
    EffectQuad mVertexBuffer;
    size_t mProgramBuilds = 0;
    std::array<const EffectParameter*, 5> mParameters{};
};

}  // namespace KYVideoEngine::Core
