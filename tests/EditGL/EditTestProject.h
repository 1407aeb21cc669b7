#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"

namespace kytest {

inline std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// A project of the size at fps (25 by default) without sound, 20 s long,
// drawn into a texture of its own; the host textures it makes go with it.
class EditTestProject {
public:
    EditTestProject(int width, int height, int fps = 25) : mWidth(width), mHeight(height) {
        mTarget = createSolidTexture(width, height, Rgba{9, 9, 9, 255});
        KYEdit::KYZUOptions options(width, height, fps);
        options.setEnableAudio(false);
        mManager = new KYEdit::KYZUEditManager(options, false, mTarget, -1);
        mManager->setDurationInFrame(fps * 20);
    }
    ~EditTestProject() {
        delete mManager;
        for (uint32_t texture : mTextures) deleteTexture(texture);
        deleteTexture(mTarget);
    }
    EditTestProject(const EditTestProject&) = delete;
    EditTestProject& operator=(const EditTestProject&) = delete;

    KYEdit::KYZUEditManager& manager() { return *mManager; }
    // A texture resource of one colour (the project keeps the texture).
    KYEdit::KYZUResource solid(int width, int height, Rgba colour) {
        const uint32_t texture = createSolidTexture(width, height, colour);
        mTextures.push_back(texture);
        return KYEdit::KYZUResource(texture, width, height, false);
    }
    // A media track over a full-frame texture of the colour, in the group.
    KYEdit::KYZUMediaTrack* fullFrame(KYEdit::KYZUTrackGroup* group, Rgba colour, double seconds = 3.0) {
        KYEdit::KYZU_ERROR_CODE error = KYEdit::KYZU_ERROR_INVALID_ARGUMENT;
        KYEdit::KYZUMediaTrack* track =
            mManager->createMediaTrack(solid(mWidth, mHeight, colour), seconds, &error);
        EXPECT_EQ(error, KYEdit::KYZU_ERROR_NONE);
        if (track && group) group->addTrackById(track->uuid(), track->startTime());
        return track;
    }
    void drawAt(double seconds) {
        mManager->setCurrentTime(seconds);
        mManager->draw();
    }
    std::vector<uint8_t> pixels() { return readTexturePixels(mTarget, mWidth, mHeight); }
    // The pixel at (x, y), rows from the bottom.
    Rgba pixel(int x, int y) {
        const std::vector<uint8_t> all = pixels();
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4;
        return Rgba{all[at], all[at + 1], all[at + 2], all[at + 3]};
    }
    Rgba centre() { return pixel(mWidth / 2, mHeight / 2); }

private:
    int mWidth;
    int mHeight;
    uint32_t mTarget = 0;
    KYEdit::KYZUEditManager* mManager = nullptr;
    std::vector<uint32_t> mTextures;
};

// Within 2 of the colour in every channel.
inline ::testing::AssertionResult near(Rgba seen, Rgba wanted) {
    for (int c = 0; c < 4; ++c) {
        if (std::abs(int(seen[c]) - int(wanted[c])) > 2) {
            return ::testing::AssertionFailure()
                   << "(" << int(seen[0]) << ", " << int(seen[1]) << ", " << int(seen[2]) << ", "
                   << int(seen[3]) << ") is not (" << int(wanted[0]) << ", " << int(wanted[1]) << ", "
                   << int(wanted[2]) << ", " << int(wanted[3]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

}  // namespace kytest
