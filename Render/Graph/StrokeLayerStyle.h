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

// A stroke around the opaque shape of the layer ("frameFX/enabled", order
// 9): outside, inside or centred on the alpha edge of the layer's own
// composite, in a colour blended with the picture below. Its parameters
// can change every frame ("data").
class StrokeLayerStyle : public RenderLayerStyle {
public:
    static constexpr int32_t kOrder = 9;
    static constexpr const char* kMatchName = "frameFX/enabled";
    static constexpr int32_t kOutside = 1;
    static constexpr int32_t kInside = 2;
    static constexpr int32_t kCentre = 3;

    // One frame's parameters: "data" elements 0 (blend mode), 1 to 4
    // (colour), 5 (width in pixels) and 6 (position).
    struct Data {
        int32_t mBlendMode = 0;
        Color mColor{0.0f, 0.0f, 0.0f, 1.0f};
        float mWidth = 5.0f;
        int32_t mPosition = kOutside;
    };

    explicit StrokeLayerStyle(RenderAVLayer* layer);
    // The track and the current record; GL objects are made again on use.
    StrokeLayerStyle(const StrokeLayerStyle& other);
    StrokeLayerStyle& operator=(const StrokeLayerStyle&) = delete;
    ~StrokeLayerStyle() override;

    std::string matchName() const override { return kMatchName; }
    // Appends the records of "data"; records of another form are skipped.
    void load(const rapidjson::Value& value, Config* config) override;
    // Picks the frame's record (its width at the preview scale) and makes
    // the vertex buffer and, for a new blend mode, the program.
    void update(const TimeUnit& time) override;
    // Draws the chain so far (input) with the stroke into the bound target.
    void draw(GLTexture input, const TimeUnit& time) override;
    void release() override;
    bool isAnimated() const override { return mTrack.isAnimated(); }

    const std::vector<Data>& track() const { return mTrack.records(); }
    const Data& current() const { return mTrack.current(); }

private:
    void deleteGLObjects();

    std::unique_ptr<GLShader> mShader;
    int32_t mShaderBlendMode = -1;
    uint32_t mVertexBuffer = 0;
    LayerStyleTrack<Data> mTrack;
};

}  // namespace KYVideoEngine::Core
