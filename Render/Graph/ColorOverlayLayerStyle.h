#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Graph/LayerStyleTrack.h"
#include "Render/Graph/RenderLayerStyle.h"

namespace KYVideoEngine::Core {

class GLShader;

// Lays one colour over the layer where it is not transparent
// ("solidFill/enabled", order 2), with a blend mode, keeping the layer's
// alpha. Its colour can change every frame ("data"); the blend mode is that
// of its first frame.
class ColorOverlayLayerStyle : public RenderLayerStyle {
public:
    static constexpr int32_t kOrder = 2;
    static constexpr const char* kMatchName = "solidFill/enabled";

    // One frame's parameters: "data" elements 0 (blend mode) and 1 to 4
    // (colour).
    struct Data {
        int32_t mBlendMode = 0;
        Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
    };

    explicit ColorOverlayLayerStyle(RenderAVLayer* layer);
    ColorOverlayLayerStyle(const ColorOverlayLayerStyle& other);
    ColorOverlayLayerStyle& operator=(const ColorOverlayLayerStyle&) = delete;
    ~ColorOverlayLayerStyle() override;

    std::string matchName() const override { return kMatchName; }
    void load(const rapidjson::Value& value, Config* config) override;
    // Picks the frame's record; the program is built once, with the blend
    // mode of the first update.
    void update(const TimeUnit& time) override;
    void draw(GLTexture input, const TimeUnit& time) override;
    void release() override;
    bool isAnimated() const override { return mTrack.isAnimated(); }

    const std::vector<Data>& track() const { return mTrack.records(); }
    const Data& current() const { return mTrack.current(); }

private:
    void deleteGLObjects();

    std::unique_ptr<GLShader> mShader;
    uint32_t mVertexBuffer = 0;
    LayerStyleTrack<Data> mTrack;
};

}  // namespace KYVideoEngine::Core
