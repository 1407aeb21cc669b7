/*
 * Loads a text-animation preset from a config.json that may be plain or scrambled, reading it
 * through KYConfigBasedPackage. The constructor parses the text and passes the root to load, whose
 * result becomes the group's validity.
 */
#include "Render/Edit/packages/KYEditTextAnimatorGroup.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <memory>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/packages/KYConfigBasedPackage.h"
#include "Render/text/animation/TextAnimator.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYEditTextAnimatorGroup::KYEditTextAnimatorGroup(const std::string& configPath)
    : TextAnimatorGroup(std::string()) {
    std::string text;
    rapidjson::Document document;
    if (KYConfigBasedPackage::readPackageFile(configPath, text) && parseJsonDocument(document, text)) {
        mValid = load(document);
    }
}

bool KYEditTextAnimatorGroup::load(const rapidjson::Value& preset) {
    if (!preset.IsObject()) return false;
    if (const auto* v = rapidjson::Pointer("/description").Get(preset); v && v->IsString()) {
        mDescription.assign(v->GetString(), v->GetStringLength());
    }
    if (const auto* v = rapidjson::Pointer("/fps").Get(preset); v && v->IsNumber()) mFps = v->GetDouble();
    // Only an integer is accepted, unlike the frame rate above: 1500 is taken, while 1500.0 is
    // ignored and the earlier duration stays.
    if (const auto* v = rapidjson::Pointer("/duration").Get(preset); v && v->IsInt64())
        mDuration = v->GetInt64();
    if (const auto* v = rapidjson::Pointer("/text_anim/text_property/size").Get(preset); v && v->IsInt()) {
        mTextSize = v->GetInt();
    }
    const auto* animators = rapidjson::Pointer("/text_anim/animator").Get(preset);
    if (!animators || !animators->IsArray() || animators->Empty()) return false;
    // Animators are appended, so loading a second preset adds to those already held.
    mAnimators.reserve(mAnimators.size() + animators->Size());
    for (const auto& animator : animators->GetArray()) {
        // An animator is an object; any other element describes none.
        if (animator.IsObject()) mAnimators.push_back(std::make_shared<TextAnimator>(animator));
    }
    // Success depends on the array not being empty, not on its elements: an array holding only
    // numbers adds no animator and still returns true.
    return true;
}

}  // namespace KYEdit
