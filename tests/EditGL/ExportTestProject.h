#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUExportVideoState.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "tests/support/GLPixels.h"

namespace kytest {

// What an export told its callback, answering true at one call: 0 the start,
// n the n-th progress call, -1 never.
struct ExportCalls {
    struct Call {
        float percent;
        KYEdit::KYZUExportVideoState state;
        bool operator==(const Call&) const = default;
    };

    explicit ExportCalls(int cancelAt = -1) : cancelAt(cancelAt) {}

    std::function<bool(float, KYEdit::KYZUExportVideoState)> callback() {
        return [this](float percent, KYEdit::KYZUExportVideoState state) {
            seen.push_back(Call{percent, state});
            return static_cast<int>(seen.size()) - 1 == cancelAt;
        };
    }
    bool sawFinish() const {
        for (const Call& call : seen) {
            if (call.state == KYEdit::KYZUExportVideoStateFinish) return true;
        }
        return false;
    }

    int cancelAt;
    std::vector<Call> seen;
};

// A project of the size at 25 fps for export tests, turned as the host asks,
// drawing into a texture of its own or into its own framebuffer; audio on or
// off, the decoded-frame cache on or off. The host textures it makes go with
// it.
class ExportTestProject {
public:
    ExportTestProject(int width, int height, bool flip, bool ownTarget = true, bool audio = false,
                      bool cache = false)
        : mWidth(width), mHeight(height) {
        if (ownTarget) mTarget = createSolidTexture(width, height, Rgba{9, 9, 9, 255});
        KYEdit::KYZUOptions options(width, height, 25);
        options.setEnableAudio(audio);
        options.setEnableSourceManager(cache);
        mManager = new KYEdit::KYZUEditManager(options, flip, mTarget, -1);
        mGroup = mManager->addGroupAtIndex(0);
    }
    // The project a host stored, read back at the size into a texture of
    // its own; it has the groups the text holds (group() is null).
    ExportTestProject(int width, int height, const std::string& stored, bool audio, bool cache = false)
        : mWidth(width), mHeight(height) {
        mTarget = createSolidTexture(width, height, Rgba{9, 9, 9, 255});
        KYEdit::KYZUOptions options(width, height, 25);
        options.setEnableAudio(audio);
        options.setEnableSourceManager(cache);
        mManager = new KYEdit::KYZUEditManager(options, stored, false, mTarget, -1);
    }
    ~ExportTestProject() {
        delete mManager;
        for (uint32_t texture : mTextures) deleteTexture(texture);
        if (mTarget) deleteTexture(mTarget);
    }
    ExportTestProject(const ExportTestProject&) = delete;
    ExportTestProject& operator=(const ExportTestProject&) = delete;

    KYEdit::KYZUEditManager& manager() { return *mManager; }
    KYEdit::KYZUTrackGroup* group() { return mGroup; }

    // A media track of the file over the whole project, in the group.
    KYEdit::KYZUMediaTrack* addMediaTrack(const std::string& path) {
        return addTrack(KYEdit::KYZUResource(KYEdit::KYZUResourceTypeMediaFile, path));
    }
    KYEdit::KYZUMediaTrack* addImageTrack(const std::string& path) { return addMediaTrack(path); }
    // An audio track of the file from the start, in a group of its own
    // (the error code of the creation goes to error when given).
    KYEdit::KYZUAudioTrack* addAudioTrack(const std::string& path, KYEdit::KYZU_ERROR_CODE* error = nullptr) {
        KYEdit::KYZU_ERROR_CODE made = KYEdit::KYZU_ERROR_INVALID_ARGUMENT;
        KYEdit::KYZUAudioTrack* track = mManager->createAudioTrack(
            KYEdit::KYZUResource(KYEdit::KYZUResourceTypeAudioFile, path), 0.0, &made);
        if (error) *error = made;
        if (track) mManager->addGroupAtIndex(-1)->addTrack(track, 0.0);
        return track;
    }
    // A full-frame texture whose top half (as the viewer sees it) is red
    // and whose bottom half is blue.
    KYEdit::KYZUMediaTrack* addRedAboveBlue() {
        std::vector<uint8_t> rows(static_cast<size_t>(mWidth) * mHeight * 4);
        for (int y = 0; y < mHeight; ++y) {
            // GL's rows start at the bottom.
            const Rgba colour = y < mHeight / 2 ? Rgba{0, 0, 255, 255} : Rgba{255, 0, 0, 255};
            for (int x = 0; x < mWidth; ++x) {
                for (int c = 0; c < 4; ++c) rows[(static_cast<size_t>(y) * mWidth + x) * 4 + c] = colour[c];
            }
        }
        const uint32_t texture = createTexture(mWidth, mHeight, rows);
        mTextures.push_back(texture);
        return addTrack(KYEdit::KYZUResource(texture, mWidth, mHeight, false));
    }

    void drawAt(double seconds) {
        mManager->setCurrentTime(seconds);
        mManager->draw();
    }
    // What the host sees of the last frame, rows from the bottom.
    std::vector<uint8_t> preview() {
        if (mTarget) return readTexturePixels(mTarget, mWidth, mHeight);
        mManager->beginReadContent();
        std::vector<uint8_t> pixels = readPixels(mWidth, mHeight);
        mManager->endReadContent();
        return pixels;
    }

private:
    KYEdit::KYZUMediaTrack* addTrack(const KYEdit::KYZUResource& resource) {
        KYEdit::KYZU_ERROR_CODE error = KYEdit::KYZU_ERROR_INVALID_ARGUMENT;
        KYEdit::KYZUMediaTrack* track = mManager->createMediaTrack(resource, mManager->duration(), &error);
        EXPECT_EQ(error, KYEdit::KYZU_ERROR_NONE);
        if (track) mGroup->addTrackById(track->uuid(), 0.0);
        return track;
    }

    int mWidth;
    int mHeight;
    uint32_t mTarget = 0;
    KYEdit::KYZUEditManager* mManager = nullptr;
    KYEdit::KYZUTrackGroup* mGroup = nullptr;
    std::vector<uint32_t> mTextures;
};

}  // namespace kytest
