#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Vec2i.h"
#include "Render/Effects/EffectParameter.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class Color;
class Vec2;
class Vec3;

// The base of the image effects whose parameters a definition describes
// rather than fixed fields. The definition is the layer's effect entry
// itself: {"name": match name, "define_version": n, "original_size": [w, h],
// "data": [parameter objects] or the name of a "datas/" file holding that
// array}; each parameter object is {"name", "param_index", "type",
// "start_frame", "frames", "value"} (EffectParameter gives the types). The
// base owns the parameters and answers the match name from the definition;
// it draws nothing: drawing, update and GL objects are the subclass's.
//
// How a subclass uses it:
// - load: call GeneralEffectBase::load first, then keep the pointers
//   parameter(1), parameter(2), ... (null where the definition lacks a
//   number). Never look parameters up per frame.
// - copy constructor: look the pointers up again in the copy's own list
//   (parameter(n)); never copy the source's pointers.
// - update(time): call the update* getters with time.frame() for each kept
//   pointer, each writing into the field the subclass draws with, and
//   rebuild kernels or programs only where a getter reports a change.
//
// Reading is strict about types (a definition comes from outside): a
// parameter object whose members are of the wrong kind is skipped whole,
// as is one without an integer "type" and "param_index" or whose value does
// not have its type's shape. "start_frame" is a whole number 0..2^32-1
// (0 when absent). A second load appends to the first's parameters.
class GeneralEffectBase : public RenderEffect {
public:
    explicit GeneralEffectBase(RenderLayer* owner);
    // The standalone form, sized by the manager (RenderEffect's).
    GeneralEffectBase(RenderManager* manager, bool offscreen);
    // Every parameter copied into a new one, values byte for byte.
    GeneralEffectBase(const GeneralEffectBase& other);
    ~GeneralEffectBase() override;

    void load(const rapidjson::Value& definition, Config* config) override;
    // More than one parameter, whatever their values: effects whose picture
    // moves with time alone count as animated once they list two.
    bool isAnimated() const override;
    // The definition's "name" (empty until loaded).
    std::string matchName() const override;

    float defineVersion() const { return mDefineVersion; }
    // The composition size the definition was made for; (0, 0) when not given.
    Vec2i originalSize() const { return mOriginalSize; }
    size_t parameterCount() const { return mParameters.size(); }
    // The first parameter with the number, or by exact name; null when none.
    const EffectParameter* parameter(int paramIndex) const;
    const EffectParameter* parameterByName(const std::string& name) const;

    // The value getters: the parameter's value at the frame written into
    // out; true when out changed. A null parameter leaves out and answers
    // false. One value holds at every frame; several hold from the start
    // frame on (the first before it, the last after the run). A parameter
    // without values writes the getter's empty value: 0, -1 for a one-based
    // int, false, zero vectors, opaque white, "".
    // Float: the float view, divided by 100 when percent; changed beyond 1e-6.
    static bool updateFloat(const EffectParameter* parameter, int64_t frame, float& out, bool percent);
    // Int: a type-5 value truncated toward zero, else the int32 view; one
    // less when oneBased (a one-based number becomes a zero-based index).
    static bool updateInt(const EffectParameter* parameter, int64_t frame, int32_t& out, bool oneBased);
    // Bool: the float view is not 0 (NaN counts as true).
    static bool updateBool(const EffectParameter* parameter, int64_t frame, bool& out);
    // Vectors and colours compare with a tolerance of 1e-6 per component.
    static bool updateVec2(const EffectParameter* parameter, int64_t frame, Vec2& out);
    static bool updateVec3(const EffectParameter* parameter, int64_t frame, Vec3& out);
    static bool updateColor(const EffectParameter* parameter, int64_t frame, Color& out);
    static bool updateString(const EffectParameter* parameter, int64_t frame, std::string& out);

    // A layer of the owner's composition that is active at the time, or
    // null: the first with the uuid (null for ""), or counted from the end
    // of the composition's layer list (0 is the last layer; a negative index
    // or one not below the layer count gives null). Referenced layers are
    // drawn by the rule of ReferencedLayer.
    RenderLayer* layerByName(const std::string& uuid, const TimeUnit& time) const;
    RenderLayer* layerByIndex(int index, const TimeUnit& time) const;

private:
    void loadParameters(const rapidjson::Value& list);

    float mDefineVersion = 0.0f;
    std::string mName;
    Vec2i mOriginalSize;
    std::vector<std::unique_ptr<EffectParameter>> mParameters;
};

}  // namespace KYVideoEngine::Core
