// The picture-frame effect as the template compositions see it before the
// image effects are built: registered under "ZU_Super_Frame", it reads the
// frame and content layer uuids of an inline "data" array (entries 1 and 2)
// and draws nothing.
#include <rapidjson/document.h>

#include "Render/Effects/SuperFrame.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<SuperFrame> superFrameRegistrar("ZU_Super_Frame");

}  // namespace

SuperFrame::SuperFrame(RenderLayer* owner) : RenderEffect(owner) {}

SuperFrame::SuperFrame(const SuperFrame& other)
    : RenderEffect(other), mFrameLayerId(other.mFrameLayerId), mContentLayerId(other.mContentLayerId) {}

SuperFrame::~SuperFrame() = default;

void SuperFrame::draw(GLTexture /*input*/, const TimeUnit& /*time*/) {}

void SuperFrame::update(const TimeUnit& time) {
    RenderEffect::update(time);
}

void SuperFrame::load(const rapidjson::Value& value, Config* /*config*/) {
    if (!value.IsObject()) return;
    const auto data = value.FindMember("data");
    if (data == value.MemberEnd() || !data->value.IsArray() || data->value.Size() < 3) return;
    const rapidjson::Value& entries = data->value;
    if (entries[1].IsString()) mFrameLayerId = entries[1].GetString();
    if (entries[2].IsString()) mContentLayerId = entries[2].GetString();
}

bool SuperFrame::isAnimated() const {
    return false;
}

std::string SuperFrame::matchName() const {
    return "ZU_Super_Frame";
}

bool SuperFrame::isApplicable() const {
    return false;
}

void SuperFrame::collectSourceFrames(const TimeUnit& /*time*/, FrameRequestMap& /*requests*/) {}

}  // namespace KYVideoEngine::Core
