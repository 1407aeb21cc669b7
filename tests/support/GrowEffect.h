#pragma once

#include <string>

#include "Render/Graph/RenderEffect.h"

namespace kytest {

// A fake effect registered under "TEST_Grow" and "TEST Grow Alias": it
// enlarges the content box by "margin" pixels on every side (10 unless its
// JSON says otherwise), takes "applicable" from its JSON and records the
// frame requests of its layer under "grow".
class GrowEffect : public KYVideoEngine::Core::RenderEffect {
public:
    static constexpr const char* kMatchName = "TEST_Grow";
    static constexpr const char* kAliasName = "TEST Grow Alias";

    explicit GrowEffect(KYVideoEngine::Core::RenderLayer* layer);
    GrowEffect(const GrowEffect& other) = default;

    std::string matchName() const override { return kMatchName; }
    bool expandBounds(KYVideoEngine::Core::LayerBounds& bounds, int64_t frame) override;
    bool isApplicable() const override { return mApplicable; }
    void collectSourceFrames(const KYVideoEngine::Core::TimeUnit& time,
                             KYVideoEngine::Core::FrameRequestMap& requests) override;
    void load(const rapidjson::Value& value, KYVideoEngine::Core::Config* config) override;

    int margin() const { return mMargin; }
    void setApplicable(bool applicable) { mApplicable = applicable; }

private:
    int mMargin = 10;
    bool mApplicable = true;
};

}  // namespace kytest
