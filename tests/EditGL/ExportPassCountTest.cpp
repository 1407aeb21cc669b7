// What a frame of an export costs in GL work: a lone full-frame track goes
// straight from its upload to the export's last pass and back, every other
// project takes the full path; both show the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/export/KYVideoExporter.h"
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

// With the conversion to Y'CbCr on the GPU or in the writer alike. The
// first frame was decoded into RGBA for the preview before the export: it
// may take a conversion pass (two draws, luma and chroma) of its own, and
// the frame after it too (its texture is made at the planes' size first).
// Every later frame of a lone full-frame track goes from the decoder to the
// encoder in memory: no upload, no draw, no copy, no read-back.
TEST_F(ExportPassCount, ALoneFullFrameTrackGoesToTheEncoderWithoutGLWork) {
    using Conversion = KYVideoExporter::Conversion;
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
        for (const Conversion conversion : {Conversion::Gpu, Conversion::Cpu}) {
            SCOPED_TRACE(std::string(c.what) +
                         (conversion == Conversion::Gpu ? " on the GPU" : " by the writer"));
            ExportTestProject project(kWidth, kHeight, false, false);
            project.manager().setDuration(0.4);
            KYZUMediaTrack* track = project.addMediaTrack(fixture("export_hd_clip.mp4"));
            ASSERT_NE(track, nullptr);
            addExtra(project, track, c.extra);
            project.drawAt(0.0);
            KYVideoExporter exporter(project.manager().internal(),
                                     mFolder.file(std::string(c.what) + ".mp4"));
            exporter.setConversion(conversion);
            GLCallCounter counter;

            ASSERT_TRUE(exporter.run());

            const size_t direct = static_cast<size_t>(exporter.times().directFrames);
            ASSERT_EQ(counter.readBacks().size(), kFrames - direct);
            size_t yuvReads = 0;
            for (const GLCallCounter::Picture& read : counter.readBacks()) {
                if (read.width == kWidth / 4 && read.height == kHeight * 3 / 2) ++yuvReads;
            }
            size_t pictures = 0;
            for (const GLCallCounter::Picture& upload : counter.textureUploads()) {
                if (upload.height >= kHeight) ++pictures;
            }
            if (c.fast) {
                EXPECT_GE(direct, kFrames - 2);
                // The frames before: their planes uploaded, copied whole
                // into the read-back target and read back in Y'CbCr.
                EXPECT_LE(counter.copies().size(), kFrames - direct);
                EXPECT_LE(counter.draws().size(), 2u);
                EXPECT_EQ(counter.colourClears(), 0u);
                EXPECT_LE(pictures, kFrames - direct);
            } else {
                // The composition drawn each frame, then read back in the
                // form the conversion asks for.
                EXPECT_EQ(direct, 0u);
                EXPECT_GE(counter.drawsAt(kWidth, kHeight), kFrames) << "the full path";
                EXPECT_EQ(yuvReads, conversion == Conversion::Gpu ? kFrames : 0u);
            }
        }
    }
}

namespace {

// Peak signal-to-noise ratio of the luma of two RGBA pictures of one size.
double lumaPsnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double squares = 0.0;
    size_t count = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        const double d =
            0.299 * (a[i] - b[i]) + 0.587 * (a[i + 1] - b[i + 1]) + 0.114 * (a[i + 2] - b[i + 2]);
        squares += d * d;
        ++count;
    }
    if (count == 0) return 0.0;
    return squares == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / (squares / double(count)));
}

}  // namespace

// The lone layer's road and the full-copy composite (the reference every
// cheaper road is held to) give the same movie for a picture with
// transparent parts over the project's background. An HD clip's decoded
// planes go out as they are: that movie is at least as close to the clip as
// the full path's, which turns every picture through RGBA.
TEST_F(ExportPassCount, TheFastPathShowsWhatTheFullPathShows) {
    for (const char* media : {"export_alpha_picture.png", "export_hd_clip.mp4"}) {
        SCOPED_TRACE(media);
        std::vector<kytest::FFTestDecoder::Picture> movies[2];
        for (int fullCopy = 0; fullCopy < 2; ++fullCopy) {
            ExportTestProject project(kWidth, kHeight, false, false);
            project.manager().setDuration(0.12);
            project.manager().setBackgroundColor(KYZUColor{0.2f, 0.4f, 0.6f, 1.0f});
            ASSERT_NE(project.addMediaTrack(fixture(media)), nullptr);
            project.manager().internal()->renderManager()->setFullCopyCompositing(fullCopy == 1);
            const std::string path = mFolder.file(std::to_string(fullCopy) + ".mp4");
            ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));
            movies[fullCopy] = kytest::FFTestDecoder::decodeVideo(path);
        }
        ASSERT_EQ(movies[0].size(), 3u);
        ASSERT_EQ(movies[1].size(), movies[0].size());
        if (std::string(media).find(".png") != std::string::npos) {
            for (size_t i = 0; i < movies[0].size(); ++i)
                EXPECT_EQ(movies[0][i].rgba, movies[1][i].rgba) << i;
            continue;
        }
        const auto clip = kytest::FFTestDecoder::decodeVideo(fixture(media));
        ASSERT_GE(clip.size(), movies[0].size());
        for (size_t i = 0; i < movies[0].size(); ++i) {
            const double fast = lumaPsnr(movies[0][i].rgba, clip[i].rgba);
            const double full = lumaPsnr(movies[1][i].rgba, clip[i].rgba);
            EXPECT_GE(full, 35.0) << i;
            EXPECT_GE(fast, full - 0.5) << i;
        }
    }
}

// Where the conversion runs decides who lays the picture over the
// background and turns it the movie's way up: the GPU's last pass, or the
// writer, which takes the picture as the composition left it. Both give
// the same movie, for the lone layer's road and the composited one.
TEST_F(ExportPassCount, TheWriterLaysThePictureOverTheBackgroundAsTheGpuDoes) {
    using Conversion = KYVideoExporter::Conversion;
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "composited" : "the lone layer's road");
        std::vector<kytest::FFTestDecoder::Picture> movies[2];
        for (const Conversion conversion : {Conversion::Gpu, Conversion::Cpu}) {
            ExportTestProject project(kWidth, kHeight, false, false);
            project.manager().setDuration(0.08);
            project.manager().setBackgroundColor(KYZUColor{0.2f, 0.4f, 0.6f, 1.0f});
            ASSERT_NE(project.addMediaTrack(fixture("export_alpha_picture.png")), nullptr);
            project.manager().internal()->renderManager()->setFullCopyCompositing(composited);
            const std::string path = mFolder.file(std::to_string(static_cast<int>(conversion)) + ".mp4");
            KYVideoExporter exporter(project.manager().internal(), path);
            exporter.setConversion(conversion);
            ASSERT_TRUE(exporter.run());
            movies[conversion == Conversion::Gpu ? 0 : 1] = kytest::FFTestDecoder::decodeVideo(path);
        }
        ASSERT_EQ(movies[0].size(), 2u);
        ASSERT_EQ(movies[1].size(), movies[0].size());
        for (size_t i = 0; i < movies[0].size(); ++i)
            EXPECT_GE(lumaPsnr(movies[0][i].rgba, movies[1][i].rgba), 40.0) << i;
    }
}

// A project whose frames change road mid-run (decoded planes into the
// Y'CbCr ring, then a composited picture read at once, then planes again)
// gives its frames to the encoder in their order: the same movie as when
// every frame goes through the ring.
TEST_F(ExportPassCount, FramesThatChangeRoadKeepTheirOrder) {
    using Conversion = KYVideoExporter::Conversion;
    std::vector<kytest::FFTestDecoder::Picture> movies[2];
    for (const Conversion conversion : {Conversion::Gpu, Conversion::Cpu}) {
        ExportTestProject project(kWidth, kHeight, false, false);
        project.manager().setDuration(0.4);
        const struct {
            const char* media;
            double start;
            double length;
        } parts[] = {{"export_hd_clip.mp4", 0.0, 0.16},
                     {"export_picture.png", 0.16, 0.12},
                     {"export_hd_clip.mp4", 0.28, 0.12}};
        for (const auto& part : parts) {
            KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
            KYZUMediaTrack* track = project.manager().createMediaTrack(
                KYZUResource(KYZUResourceTypeMediaFile, fixture(part.media)), part.length, &error);
            ASSERT_NE(track, nullptr);
            ASSERT_TRUE(project.group()->addTrackById(track->uuid(), part.start));
        }
        const std::string path = mFolder.file(std::to_string(static_cast<int>(conversion)) + ".mp4");
        KYVideoExporter exporter(project.manager().internal(), path);
        exporter.setConversion(conversion);
        ASSERT_TRUE(exporter.run());
        movies[conversion == Conversion::Gpu ? 0 : 1] = kytest::FFTestDecoder::decodeVideo(path);
    }
    ASSERT_EQ(movies[0].size(), kFrames);
    ASSERT_EQ(movies[1].size(), movies[0].size());
    for (size_t i = 0; i < movies[0].size(); ++i)
        EXPECT_GE(lumaPsnr(movies[0][i].rgba, movies[1][i].rgba), 40.0) << i;
}

// A picture in picture: the full-frame clip at the bottom, shown as it is,
// is copied into the frame (a blit) instead of composited, and only the
// inset is drawn; the movie is the one the full-copy composite gives.
TEST_F(ExportPassCount, TheFirstLayerShownAsItIsIsCopiedAndTheMovieStaysTheSame) {
    using Conversion = KYVideoExporter::Conversion;
    for (const Conversion conversion : {Conversion::Cpu, Conversion::Gpu}) {
        const bool cpu = conversion == Conversion::Cpu;
        SCOPED_TRACE(cpu ? "by the writer" : "on the GPU");
        std::vector<kytest::FFTestDecoder::Picture> movies[2];
        for (int fullCopy = 0; fullCopy < 2; ++fullCopy) {
            ExportTestProject project(kWidth, kHeight, false, false);
            project.manager().setDuration(0.4);
            ASSERT_NE(project.addMediaTrack(fixture("export_hd_clip.mp4")), nullptr);
            KYZUMediaTrack* inset = project.addMediaTrack(fixture("export_picture.png"));
            ASSERT_NE(inset, nullptr);
            inset->setScale(0.5f, 0.5f);
            inset->setPosition(1600.0f, 200.0f);
            project.manager().internal()->renderManager()->setFullCopyCompositing(fullCopy == 1);
            const std::string path =
                mFolder.file(std::string(cpu ? "cpu" : "gpu") + std::to_string(fullCopy) + ".mp4");
            KYVideoExporter exporter(project.manager().internal(), path);
            exporter.setConversion(conversion);
            GLCallCounter counter;

            ASSERT_TRUE(exporter.run());

            if (fullCopy == 0) {
                // Per frame at the frame's size: the inset's draw alone (the
                // conversion on the GPU draws into the smaller Y'CbCr target);
                // the clip's copy and the copy of what lies below the inset.
                EXPECT_EQ(counter.drawsAt(kWidth, kHeight), kFrames);
                EXPECT_EQ(counter.copies().size(), 2 * kFrames);
            }
            movies[fullCopy] = kytest::FFTestDecoder::decodeVideo(path);
        }
        ASSERT_EQ(movies[0].size(), kFrames);
        ASSERT_EQ(movies[1].size(), movies[0].size());
        for (size_t i = 0; i < movies[0].size(); ++i) EXPECT_EQ(movies[0][i].rgba, movies[1][i].rgba) << i;
    }
}

// In a picture in picture the clip's frames, decoded into the cache as
// RGBA for the composited frame, come the target's way up once the export
// copies them; each one decoded later goes from memory straight into the
// frame's target, without a copy, and the movie is the one the full-copy
// composite gives.
TEST_F(ExportPassCount, TheFirstLayersLaterFramesGoStraightIntoTheTarget) {
    constexpr size_t kLongerFrames = 40;
    std::vector<kytest::FFTestDecoder::Picture> movies[2];
    for (int fullCopy = 0; fullCopy < 2; ++fullCopy) {
        ExportTestProject project(kWidth, kHeight, false, false, false, true);
        project.manager().setDuration(kLongerFrames / 25.0);
        ASSERT_NE(project.addMediaTrack(fixture("export_hd_clip.mp4")), nullptr);
        KYZUMediaTrack* inset = project.addMediaTrack(fixture("export_picture.png"));
        ASSERT_NE(inset, nullptr);
        inset->setScale(0.5f, 0.5f);
        inset->setPosition(1600.0f, 200.0f);
        project.manager().internal()->renderManager()->setFullCopyCompositing(fullCopy == 1);
        const std::string path = mFolder.file("inset" + std::to_string(fullCopy) + ".mp4");
        KYVideoExporter exporter(project.manager().internal(), path);
        exporter.setConversion(KYVideoExporter::Conversion::Cpu);
        GLCallCounter counter;

        ASSERT_TRUE(exporter.run());

        movies[fullCopy] = kytest::FFTestDecoder::decodeVideo(path);
        if (fullCopy == 1) continue;
        const auto whole = [](const GLCallCounter::Picture& picture) {
            return picture.width == kWidth && std::abs(picture.height) == kHeight;
        };
        const auto& copies = counter.copies();
        const auto& turned = counter.turnedCopies();
        const auto& uploads = counter.textureUploads();
        // Every frame of the clip is uploaded once, into its texture or into
        // the target; only the frames decoded ahead top down before the
        // first copy are copied, turned over.
        EXPECT_EQ(std::count_if(uploads.begin(), uploads.end(), whole), static_cast<long>(kLongerFrames));
        const long copiedWhole = std::count_if(copies.begin(), copies.end(), whole);
        EXPECT_EQ(copiedWhole, std::count_if(turned.begin(), turned.end(), whole));
        EXPECT_GE(copiedWhole, 1);
        EXPECT_LE(copiedWhole, static_cast<long>(kLongerFrames) / 2);
    }
    ASSERT_EQ(movies[0].size(), kLongerFrames);
    ASSERT_EQ(movies[1].size(), movies[0].size());
    for (size_t i = 0; i < movies[0].size(); ++i) EXPECT_EQ(movies[0][i].rgba, movies[1][i].rgba) << i;
}
