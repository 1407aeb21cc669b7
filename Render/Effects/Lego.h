#pragma once

#include <cstdint>
#include <string>

#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/Effects/GeneralOnePassEffect.h"

namespace KYVideoEngine::Core {

class RenderSettings;

// The picture as a mosaic of square bricks, each of one colour (the
// picture's at the brick's corner) with a shaded round stud and darkened
// right and bottom borders; the brick keeps the sampled alpha. Registered
// as "ZU_Lego"; parameter 1 of its definition is the brick size in pixels
// (0 or less refused). Until a positive size arrives the bricks are one
// pixel wide, which leaves the picture as it is.
class Lego : public GeneralOnePassEffect {
public:
    static constexpr const char* kMatchName = "ZU_Lego";

    explicit Lego(RenderLayer* owner);
    // The definition only: the copy starts from the start values.
    Lego(const Lego& other);
    ~Lego() override;

    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;

    int32_t cellSize() const { return mCellSize; }

    // Bricks across and down (the "gridRes" uniform): the view size divided
    // by the brick size at the preview scale (settings null: full scale),
    // in whole numbers. The scaled brick is at least one pixel and there is
    // at least one brick each way.
    static Vec2 gridResolution(const Vec2i& viewPort, int32_t cellSize, const RenderSettings* settings);

protected:
    void setUniforms(GLShader& shader, const Vec2& viewPort) override;

private:
    int32_t mCellSize = 0;
    const EffectParameter* mSizeParameter = nullptr;
};

}  // namespace KYVideoEngine::Core
