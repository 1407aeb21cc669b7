#pragma once

#include <rapidjson/fwd.h>

#include <map>
#include <mutex>
#include <string>

#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/effects/KYBaseEffectImpl.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class RenderEffect;
class TimeUnit;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// The generic effects: each kind drives one render effect and exposes its
// parameters as named attributes, pushing every change into the render
// effect at once. Its JSON kind member is "gen" with "g_type" and "attr"
// (each attribute as its variant's JSON text).
class KYGenericEffectImpl : public KYZUGenericEffect, public KYBaseEffectImpl {
public:
    KYGenericEffectImpl(KYRenderTrackImpl* track, int genericType);
    KYGenericEffectImpl(KYRenderTrackImpl* track, const KYGenericEffectImpl& source);
    ~KYGenericEffectImpl() override;

    int genericType() override;
    void resetAttributes() override;
    bool setAttribute(const std::string& name, KYZUVariant value) override;
    bool setFloatAttribute(const std::string& name, float value) override;
    bool setColorAttribute(const std::string& name, std::string colour) override;
    bool attribute(const std::string& name, KYZUVariant& out) override;
    const std::map<std::string, KYZUVariant>& attributes() override;

    // Per kind: pushes one value into the render effect (nothing while there
    // is none).
    virtual void applyAttribute(const std::string& name, KYZUVariant value) = 0;
    // Per kind: a new render effect of the kind on the track's layer.
    virtual KYVideoEngine::Core::RenderEffect* createRenderEffect(KYRenderTrackImpl* track) = 0;
    // Per kind: the default entries, pushing nothing.
    virtual void loadDefaultAttributes() = 0;

    bool isValid() override;
    void fromJson(const rapidjson::Value& effectObject) override;
    void toJson(KYJsonWriter& writer) override;
    // Always null: a generic effect has no package.
    KYPackage* package() override;

    // Made on first use, drawing into the bound target; the values set
    // since the last call are pushed into it first.
    KYVideoEngine::Core::RenderEffect* renderEffect();
    void prefetchSources(const KYVideoEngine::Core::TimeUnit& time,
                         KYVideoEngine::Core::FrameRequestMap& requests);

    // Per kind, the generic types 0 to 5.
    static constexpr int kColorAdjustment = 0;
    static constexpr int kChromaKey = 1;
    static constexpr int kGaussianBlur = 2;
    static constexpr int kFaceBeauty = 3;
    static constexpr int kMultipleColorKey = 4;
    static constexpr int kTrackMatte = 5;

protected:
    // The kinds' copy and JSON constructors: the defaults, then every value
    // of source (stored and pushed), or what the object holds.
    void copyAttributesFrom(const KYGenericEffectImpl& source);
    void readAttributes(const rapidjson::Value& effectObject);

    // The attribute map belongs to the editing thread. A set value waits in
    // mPending (the last one per name) until the drawing thread asks for
    // the render effect at its next frame; that thread makes the render
    // effect (which reads the track's place in the render tree, which the
    // drawing thread changes) and pushes what waits, so an edit reaches one
    // frame whole. Both under mRenderEffectMutex.
    int mGenericType;
    std::mutex mRenderEffectMutex;
    std::map<std::string, KYZUVariant> mPending;
    KYVideoEngine::Core::RenderEffect* mRenderEffect = nullptr;
    std::map<std::string, KYZUVariant> mAttributes;
};

}  // namespace KYEdit
