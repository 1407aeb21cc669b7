// What a frame of an export costs in GL work: a lone full-frame track goes
// straight from its upload to the export's last pass and back, every other
// project takes the full path; both show the same picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::ExportTestProject;
using kytest::fixture;
using kytest::GLCallCounter;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// 0.4 s at 25 fps.
constexpr size_t kFrames = 10;

class ExportPassCount : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    kytest::TempDir mFolder;
};

enum class Extra { None, Effect, Mask, SecondTrack };

void addExtra(ExportTestProject& project, KYZUMediaTrack* track, Extra extra) {
    std::vector<KYZUGenericEffect*> effects;
    switch (extra) {
        case Extra::None:
            break;
        case Extra::Effect:
            ASSERT_NE(track->addGenericEffect(0, 1.0, -1, nullptr), nullptr);
            track->genericEffects(effects);
            effects.front()->setFloatAttribute("brightness", 0.2f);
            break;
        case Extra::Mask: {
            KYZUShape shape;
            shape.rect(100, 100, 800, 600);
            track->setMaskShape(shape);
            break;
        }
        case Extra::SecondTrack:
            ASSERT_NE(project.addMediaTrack(fixture("export_picture.png")), nullptr);
            break;
    }
}

}  // namespace

TEST_F(ExportPassCount, ALoneFullFrameTrackCostsOneUploadOneDrawAndOneReadBack) {
    struct Case {
        const char* what;
        Extra extra;
        bool fast;
    } cases[] = {
        {"one video track", Extra::None, true},
        {"with an effect", Extra::Effect, false},
        {"with a mask", Extra::Mask, false},
        {"two tracks", Extra::SecondTrack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportTestProject project(kWidth, kHeight, false, false);
        project.manager().setDuration(0.4);
        KYZUMediaTrack* track = project.addMediaTrack(fixture("export_hd_clip.mp4"));
        ASSERT_NE(track, nullptr);
        addExtra(project, track, c.extra);
        project.drawAt(0.0);
        const std::string path = mFolder.file(std::string(c.what) + ".mp4");
        GLCallCounter counter;

        ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));

        EXPECT_EQ(counter.readBacks().size(), kFrames);
        if (c.fast) {
            EXPECT_EQ(counter.draws().size(), kFrames) << "one pass a frame";
            EXPECT_EQ(counter.colourClears(), 0u);
            // The first frame was uploaded for the preview before.
            EXPECT_EQ(counter.textureUploads().size(), kFrames - 1);
        } else {
            EXPECT_GE(counter.draws().size(), 2 * kFrames) << "the full path";
        }
    }
}

// The lone layer's road and the full-copy composite (the reference every
// cheaper road is held to) give the same movie, for an opaque clip and for
// a picture with transparent parts over the project's background.
TEST_F(ExportPassCount, TheFastPathShowsWhatTheFullPathShows) {
    const struct {
        const char* what;
        const char* media;
    } cases[] = {
        {"opaque clip", "export_hd_clip.mp4"},
        {"picture with transparency", "export_alpha_picture.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<kytest::FFTestDecoder::Picture> movies[2];
        for (int fullCopy = 0; fullCopy < 2; ++fullCopy) {
            ExportTestProject project(kWidth, kHeight, false, false);
            project.manager().setDuration(0.12);
            project.manager().setBackgroundColor(KYZUColor{0.2f, 0.4f, 0.6f, 1.0f});
            ASSERT_NE(project.addMediaTrack(fixture(c.media)), nullptr);
            project.manager().internal()->renderManager()->setFullCopyCompositing(fullCopy == 1);
            const std::string path = mFolder.file(std::string(c.what) + std::to_string(fullCopy) + ".mp4");
            ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));
            movies[fullCopy] = kytest::FFTestDecoder::decodeVideo(path);
        }
        ASSERT_EQ(movies[0].size(), 3u);
        ASSERT_EQ(movies[1].size(), movies[0].size());
        for (size_t i = 0; i < movies[0].size(); ++i) EXPECT_EQ(movies[0][i].rgba, movies[1][i].rgba) << i;
    }
}
