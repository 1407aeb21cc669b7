#pragma once

#include <string>

#include "Render/Graph/RenderLayerStyle.h"

namespace kytest {

// Fake layer styles registered under "TEST_Early/enabled" (order 2),
// "TEST_Late/enabled" (order 9) and "TEST_LateToo/enabled" (order 9 too).
// They remember the "tag" of their JSON.
class TestLayerStyle : public KYVideoEngine::Core::RenderLayerStyle {
public:
    TestLayerStyle(KYVideoEngine::Core::RenderAVLayer* layer, int order, std::string name);
    TestLayerStyle(const TestLayerStyle& other) = default;

    std::string matchName() const override { return mName; }
    void load(const rapidjson::Value& value, KYVideoEngine::Core::Config* config) override;
    const std::string& tag() const { return mTag; }

private:
    std::string mName;
    std::string mTag;
};

}  // namespace kytest
