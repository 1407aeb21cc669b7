#pragma once

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "tests/EditGL/EditTestProject.h"

namespace kytest {

inline KYEdit::KYRenderTrackImpl* renderTrack(KYEdit::KYZUTrack* track) {
    return dynamic_cast<KYEdit::KYRenderTrackImpl*>(track);
}

// A media track over a full-frame texture of the colour whose stored
// window (material seconds) is the given trim-in and visible length at the
// speed; in no group unless one is given.
inline KYEdit::KYRenderTrackImpl* windowedTrack(EditTestProject& project, double speed, double offset,
                                                double duration, KYEdit::KYZUTrackGroup* group = nullptr,
                                                Rgba colour = kBlue) {
    KYEdit::KYZUMediaTrack* media = project.fullFrame(group, colour, 30.0);
    if (!media) return nullptr;
    media->setSpeed(speed);
    media->setOffset(offset / speed);
    media->setDuration(duration / speed);
    KYEdit::KYRenderTrackImpl* track = renderTrack(media);
    EXPECT_DOUBLE_EQ(track->storedOffset(), offset);
    EXPECT_DOUBLE_EQ(track->storedDuration(), duration);
    return track;
}

// What an object writes with toJson(writer), as text.
template <class Writes>
std::string jsonOf(Writes& writes) {
    rapidjson::StringBuffer buffer;
    KYEdit::KYJsonWriter writer(buffer);
    writes.toJson(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

inline rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document document;
    EXPECT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, text)) << text;
    return document;
}

// A GL test of the effects: skipped without a context.
class EffectGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

}  // namespace kytest
