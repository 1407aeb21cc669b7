#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Mat4.h"
#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/Core/Vec4.h"
#include "Render/Effects/EffectBuffer.h"
#include "Render/Effects/ValueTrack.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;
class RenderLayer;

// Puts a picture into a picture frame: the frame layer's image drawn as a
// nine-slice around the content layer's image, both named by layer uuid in
// the effect's data. The frame picture's corners keep their pixel size, its
// borders and middle are stretched or tiled to the frame rectangle; the
// content sits inside the borders, less insets, stretched, filled (cropped
// to cover, centred) or fitted (the frame then hugs the fitted content).
// Either layer may be the owner itself, which is then pictured by the
// effect's input. Registered under "ZU_Super_Frame"; the replaceable
// compositions find it by that name and take its content layer.
class SuperFrame : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Super_Frame";

    // The values in force for a frame.
    struct Layout {
        // Border widths of the frame picture in its pixels (drawn at the same
        // widths in layer pixels): top, bottom, left, right.
        int32_t mMargin[4] = {0, 0, 0, 0};
        // Distances of the content from the inner edge of the borders.
        int32_t mInset[4] = {0, 0, 0, 0};
        // 3 or less stretched; 4 tiled across, stretched down; 5 tiled down,
        // stretched across; above 5 tiled both ways.
        int32_t mFrameScaleType = 3;
        // 1 content over the frame, 2 frame over the content, else nothing.
        int32_t mContentOrder = 1;
        // 1 fill, 2 fit, 3 stretch, else no content.
        int32_t mContentScaleType = 1;
    };

    // Indices into Layout::mMargin and mInset.
    enum Side { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    // Values of one named track from a start frame on.
    template <class T>
    struct Track {
        uint32_t mStartFrame = 0;
        ValueTrack<T> mValues;
    };

    // How the frame mesh lays out the middle of the picture.
    struct Grid {
        // Grid lines across and down (c and d: one more than the middle tiles,
        // the last tile possibly partial).
        float c = 2.0f;
        float d = 2.0f;
        // The middle of the picture in its pixels (a tile's size).
        Vec2 middle;
        // Tiled at all (frame scale type above 3 and a middle to tile), and
        // on each axis whether the middle is stretched rather than tiled.
        bool tiled = false;
        bool stretchAcross = true;
        bool stretchDown = true;
    };

    // The most middle tiles per axis; beyond it that axis is stretched.
    static constexpr float kMaxTiles = 512.0f;

    explicit SuperFrame(RenderLayer* owner);
    // Ids, tracks and layout; a new program, no buffer, projection anew.
    SuperFrame(const SuperFrame& other);
    ~SuperFrame() override;

    // The uuid of the layer shown as the content.
    std::string contentLayerId() const { return mContentLayerId; }
    std::string frameLayerId() const { return mFrameLayerId; }
    const Layout& layout() const { return mLayout; }

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    // "data": the layout inline (13 entries), or the name of a data file of
    // named tracks.
    void load(const rapidjson::Value& value, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;
    // Only while the frame or the content layer exists.
    bool isApplicable() const override;
    void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) override;

    // ---- geometry, in layer pixels (x, y, 1, u, v, 1 per vertex) ----
    static Grid frameGrid(const Rect& frame, const Vec2& pictureSize, const Layout& layout);
    // The frame picture as one triangle strip over the frame rectangle.
    static std::vector<float> buildFrameMesh(const Rect& frame, const Vec2& pictureSize,
                                             const Layout& layout);
    // The area inside the borders, less the insets, of a layer of size S.
    static Rect contentArea(const Vec2& layerSize, const Layout& layout);
    // The four strip vertices of the content of that size; none for a
    // content scale type outside 1 to 3 or an empty content size.
    static std::vector<float> buildContentQuad(const Vec2& layerSize, const Vec2& contentSize,
                                               const Layout& layout);
    // The frame rectangle: the whole layer, or in the fit mode the fitted
    // content plus insets and margins (the whole layer for an empty content).
    static Rect frameRect(const Vec2& layerSize, const Vec2& contentSize, const Layout& layout);
    static void writeStripVertex(std::vector<float>& list, size_t index, const Vec2& position, float u,
                                 float v);

    static const char* vertexSource();
    static const char* fragmentSource();

private:
    struct Picture {
        GLTexture texture;
        Vec2 size;
    };

    Picture pictureOf(const std::string& id, GLTexture input, const TimeUnit& time) const;
    RenderLayer* findLayer(const std::string& id) const;
    void loadInline(const rapidjson::Value& entries);
    void loadTracks(const rapidjson::Value& object);
    void drawPass(std::vector<float>& vertices, GLTexture texture);

    Mat4 mProjection;
    Vec2i mViewSize;
    bool mTracksLoaded = false;
    std::string mFrameLayerId;
    std::string mContentLayerId;
    Track<int32_t> mFrameScaleTypeTrack;
    Track<int32_t> mContentScaleTypeTrack;
    Track<int32_t> mContentOrderTrack;
    Track<Vec4> mMarginTrack;
    Track<Vec4> mInsetTrack;
    std::unique_ptr<GLShader> mShader;
    EffectBuffer mVertexBuffer;
    Layout mLayout;
};

}  // namespace KYVideoEngine::Core
