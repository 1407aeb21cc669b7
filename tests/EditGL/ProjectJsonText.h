#pragma once

#include <rapidjson/document.h>

#include <string>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"

namespace kytest {

// The JSON object of one visual track as the project stores it.
inline std::string trackJsonOf(KYEdit::KYZUTrack* track) {
    rapidjson::StringBuffer buffer;
    KYEdit::KYJsonWriter writer(buffer);
    if (auto* visual = dynamic_cast<KYEdit::KYRenderTrackImpl*>(track)) visual->toJson(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// A track read from its JSON text into the composite (the project's root
// when none is given).
inline KYEdit::KYZUTrack* readTrack(KYEdit::KYZUEditManager& project, const std::string& json,
                                    KYEdit::KYZU_ERROR_CODE* error = nullptr,
                                    KYEdit::KYZUComposite* into = nullptr) {
    rapidjson::Document document;
    KYVideoEngine::Core::parseJsonDocument(document, json);
    auto* composite = into ? dynamic_cast<KYEdit::KYCompositeImpl*>(into) : project.internal();
    return composite->trackFromJson(document, error);
}

}  // namespace kytest
