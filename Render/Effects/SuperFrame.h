#pragma once

#include <string>

#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class RenderLayer;

// Puts a picture into a picture frame: the frame layer's image drawn as a
// nine-slice around the content layer's image, both named by layer uuid in
// the effect's data. Registered under "ZU_Super_Frame".
class SuperFrame : public RenderEffect {
public:
    explicit SuperFrame(RenderLayer* owner);
    SuperFrame(const SuperFrame& other);
    ~SuperFrame() override;

    // The uuid of the layer shown as the content.
    std::string contentLayerId() const { return mContentLayerId; }

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    // "data": the layout inline, or the name of a data file of tracks.
    void load(const rapidjson::Value& value, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;
    // Only while the frame or the content layer exists.
    bool isApplicable() const override;
    void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) override;

private:
    std::string mFrameLayerId;
    std::string mContentLayerId;
};

}  // namespace KYVideoEngine::Core
