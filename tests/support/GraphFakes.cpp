// The fake effects and layer styles of the render-graph tests and their
// registrations, made while the test program loads as the real ones are.
#include <rapidjson/document.h>

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "tests/support/GrowEffect.h"
#include "tests/support/TestLayerStyle.h"

namespace kytest {

using namespace KYVideoEngine::Core;

GrowEffect::GrowEffect(RenderLayer* layer) : RenderEffect(layer) {}

bool GrowEffect::expandBounds(LayerBounds& bounds, int64_t /*frame*/) {
    // Both sides grow, hence twice the margin: 3 turns 20 x 20 into 26 x 26, with the content
    // starting at (3, 3). Calling it again on the same bounds enlarges them again.
    bounds.mSize = bounds.mSize + Vec2i(2 * mMargin, 2 * mMargin);
    const Vec2 margin(static_cast<float>(mMargin), static_cast<float>(mMargin));
    bounds.mOrigin = bounds.mOrigin + margin;
    bounds.mOffset = margin;
    return true;
}

void GrowEffect::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    // The first request creates the list; later ones are appended in call order, and repeated
    // times are kept.
    requests["grow"].push_back(time.seconds());
}

void GrowEffect::load(const rapidjson::Value& value, Config* /*config*/) {
    // The two members are read independently, and one that is missing or of the wrong type keeps
    // its present value.
    if (!value.IsObject()) return;
    if (auto it = value.FindMember("margin"); it != value.MemberEnd() && it->value.IsInt())
        mMargin = it->value.GetInt();
    if (auto it = value.FindMember("applicable"); it != value.MemberEnd() && it->value.IsBool())
        mApplicable = it->value.GetBool();
}

TestLayerStyle::TestLayerStyle(RenderAVLayer* layer, int order, std::string name)
    : RenderLayerStyle(layer, order), mName(std::move(name)) {}

void TestLayerStyle::load(const rapidjson::Value& value, Config* /*config*/) {
    // The value must be a JSON object, as FindMember() requires. A missing or non-string tag
    // changes nothing.
    if (auto it = value.FindMember("tag"); it != value.MemberEnd() && it->value.IsString())
        mTag = it->value.GetString();
}

namespace {

const RenderEffectRegistrar<GrowEffect> growRegistrar(GrowEffect::kMatchName);
// An effect made under the alias still reports kMatchName from matchName().
const RenderEffectRegistrar<GrowEffect> growAliasRegistrar(GrowEffect::kAliasName);

// The order is a template argument, so one class serves several styles that differ only in order
// and name.
template <int Order>
RenderLayerStyle* createStyle(RenderAVLayer* layer, const char* name) {
    return new TestLayerStyle(layer, Order, name);
}

RenderLayerStyle* cloneStyle(RenderLayerStyle* source, RenderAVLayer* newLayer) {
    // The cast relies on cloneStyle being registered only beside createStyle, which makes nothing
    // but TestLayerStyle. The copy constructor carries over name and tag; the owner must then be
    // set to the new layer.
    auto* copy = new TestLayerStyle(static_cast<const TestLayerStyle&>(*source));
    copy->setOwner(newLayer);
    return copy;
}

// The lambda runs to initialise the constant, which makes the registrations happen at load time.
// Two of the styles share order 9, so their order alone does not tell them apart.
const bool stylesRegistered = [] {
    RenderLayerStyle::registerStyle(
        "TEST_Early/enabled", [](RenderAVLayer* l) { return createStyle<2>(l, "TEST_Early/enabled"); },
        &cloneStyle);
    RenderLayerStyle::registerStyle(
        "TEST_Late/enabled", [](RenderAVLayer* l) { return createStyle<9>(l, "TEST_Late/enabled"); },
        &cloneStyle);
    RenderLayerStyle::registerStyle(
        "TEST_LateToo/enabled", [](RenderAVLayer* l) { return createStyle<9>(l, "TEST_LateToo/enabled"); },
        &cloneStyle);
    return true;
}();

}  // namespace
}  // namespace kytest
