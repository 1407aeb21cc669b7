// The frames of an export in flight while the next ones draw: decoded
// planes in the ring of Y'CbCr targets, the root's own composited picture
// kept and read during the next frame, a picture the root does not own read
// at once. Whatever road each frame takes, the movie holds the frames in the
// order they were drawn, and no other; wherever a cancel lands, the frames
// in flight unwind and no file stays.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <string>
#include <vector>

#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/export/KYExportFrameOutput.h"
#include "Render/Edit/export/KYVideoExporter.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/BurntInNumber.h"
#include "tests/support/FFProbe.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLPixels.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::ExportCalls;
using kytest::ExportTestProject;
using kytest::FFProbe;
using kytest::fixture;
using kytest::GLCallCounter;

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 32;
// 1.6 s at 25 fps, in four parts of ten frames: the clip alone (its planes
// go out as they are), with a small picture over it (composited by the
// root), with a colour effect (the track's picture, not the root's), alone.
constexpr int kFrames = 40;
constexpr double kPart = 0.4;

class ExportRing : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    kytest::TempDir mFolder;
};

// A stretch of the clip from the time on, as long as one part, in the
// project's group.
KYZUMediaTrack* addClipPart(ExportTestProject& project, double from) {
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    KYZUMediaTrack* part = project.manager().createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("export_frame_numbers.mp4")), kPart, &error);
    if (!part || !project.group()->addTrackById(part->uuid(), from)) return nullptr;
    part->setOffset(from);
    part->setSourceStart(0.0);
    EXPECT_NEAR(part->startTime(), from, 1e-9);
    return part;
}

void buildProject(ExportTestProject& project) {
    project.manager().setDuration(kFrames / 25.0);
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    KYZUMediaTrack* clip = project.manager().createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("export_frame_numbers.mp4")), 2 * kPart, &error);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(project.group()->addTrackById(clip->uuid(), 0.0));
    KYZUMediaTrack* corner = project.manager().createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("export_picture.png")), kPart, &error);
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(project.group()->addTrackById(corner->uuid(), kPart));
    // Clear of the middle row, where the frame's number is read.
    corner->setScale(0.05f, 0.05f);
    corner->setPosition(10.0f, 4.0f);
    KYZUMediaTrack* effected = addClipPart(project, 2 * kPart);
    ASSERT_NE(effected, nullptr);
    KYZUGenericEffect* effect = effected->addGenericEffect(0.0, kPart, -1, &error);
    ASSERT_NE(effect, nullptr);
    effect->setFloatAttribute("brightness", 0.1f);
    ASSERT_NE(addClipPart(project, 3 * kPart), nullptr);
}

// Reads of a whole picture in RGBA, as the encoder converts it itself.
size_t rgbaReads(const GLCallCounter& counter) {
    size_t reads = 0;
    for (const GLCallCounter::Picture& read : counter.readBacks()) {
        if (read.width == kWidth && read.height == kHeight) ++reads;
    }
    return reads;
}

}  // namespace

TEST_F(ExportRing, FramesKeepTheirOrderAcrossEveryRoadAndACancelWithFramesInFlightLeavesNoFile) {
    using Conversion = KYVideoExporter::Conversion;
    const struct {
        const char* what;
        int cancelAt;  // the progress call that answers true; -1 none
        int frames;    // drawn (all of them in the movie of a whole run)
    } cases[] = {
        {"the whole project", -1, kFrames},
        // Two frames after the road changed to the kept picture, one of them
        // still in flight.
        {"cancel in the composited part", 12, 12},
        {"cancel on the first frame read at once", 21, 21},
    };
    for (const auto& c : cases) {
        for (const Conversion conversion : {Conversion::Cpu, Conversion::Gpu}) {
            const bool cpu = conversion == Conversion::Cpu;
            SCOPED_TRACE(std::string(c.what) +
                         (cpu ? ", converted by the writer" : ", converted on the GPU"));
            ExportTestProject project(kWidth, kHeight, false, true, false, true);
            buildProject(project);
            project.drawAt(1.5 * kPart);
            const std::vector<uint8_t> preview = project.preview();
            const std::string path =
                mFolder.file(std::string(cpu ? "cpu-" : "gpu-") + std::to_string(c.cancelAt) + ".mp4");
            KYVideoExporter exporter(project.manager().internal(), path);
            exporter.setConversion(conversion);
            ExportCalls calls(c.cancelAt < 0 ? -1 : c.cancelAt);
            exporter.setCallback(calls.callback());
            GLCallCounter counter;

            EXPECT_EQ(exporter.run(), c.cancelAt < 0);

            // The roads were taken: with the writer converting, the
            // composited frames and the effect's come back as RGBA (and the
            // clip's own frames too, those decoded ahead before the export
            // asked for planes).
            const int rgbaFrames = std::max(0, std::min(c.frames, 3 * kFrames / 4) - kFrames / 4);
            if (cpu) {
                EXPECT_GE(rgbaReads(counter), static_cast<size_t>(rgbaFrames));
            } else {
                EXPECT_EQ(rgbaReads(counter), 0u);
            }
            EXPECT_EQ(calls.seen.size(), static_cast<size_t>(c.frames) + (c.cancelAt < 0 ? 2 : 1));
            if (c.cancelAt < 0) {
                const FFProbe probe(path);
                const FFProbe::Stream* video = probe.first("video");
                ASSERT_NE(video, nullptr) << "a whole movie of the frames drawn";
                EXPECT_EQ(video->frames, c.frames);
                const auto pictures = kytest::FFTestDecoder::decodeVideo(path);
                ASSERT_EQ(pictures.size(), static_cast<size_t>(c.frames));
                for (int n = 0; n < c.frames; ++n)
                    EXPECT_EQ(kytest::burntInNumber(pictures[n]), n) << "frame " << n;
            } else {
                // The frames in flight unwind; the movie that was not
                // finished is not there, nor its temporary file.
                EXPECT_FALSE(std::filesystem::exists(path));
                for (const auto& entry : std::filesystem::directory_iterator(mFolder.path()))
                    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
            }
            // The root draws on into the texture it got for its kept one.
            project.drawAt(1.5 * kPart);
            EXPECT_EQ(project.preview(), preview);
        }
    }
}

// The decoded planes of a frame come back byte for byte through the ring of
// Y'CbCr targets, and a frame the root hands nothing shows black; planes of
// another size or other colour rules are refused, so that the root converts
// them.
TEST_F(ExportRing, DecodedPlanesComeBackAsTheyAreAndAFrameWithoutPictureIsBlack) {
    using namespace KYVideoEngine::Core;
    const Yuv420Layout layout{64, 32};
    const YuvColorSpace colour = YuvColorSpace::forOutput(layout.width, layout.height);
    std::vector<uint8_t> samples(layout.bytes());
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 7 + 3);
    const uint32_t planes = kytest::createTexture(layout.texelWidth(), layout.rows(), samples);
    std::vector<std::vector<uint8_t>> buffers(
        3, std::vector<uint8_t>(KYExportFrameOutput::pictureBytes(layout)));
    size_t taken = 0;
    std::vector<uint8_t*> givenBack;
    KYExportFrameOutput output(layout, colour, false,
                               {[&] { return taken < buffers.size() ? buffers[taken++].data() : nullptr; },
                                [&](uint8_t* bytes) { givenBack.push_back(bytes); }});
    ASSERT_TRUE(output.isValid());

    output.beginFrame();
    EXPECT_FALSE(output.drawPlanes(GLTexture(planes, false), Yuv420Layout{64, 48}, colour));
    EXPECT_FALSE(output.drawPlanes(GLTexture(planes, false), layout, YuvColorSpace::forOutput(1920, 1080)));
    EXPECT_TRUE(output.drawPlanes(GLTexture(planes, false), layout, colour));
    output.endFrame();
    output.beginFrame();
    output.endFrame();
    output.beginFrame();
    EXPECT_TRUE(output.drawPlanes(GLTexture(planes, false), layout, colour));
    output.endFrame();
    EXPECT_EQ(output.inFlight(), 3u);

    std::vector<uint8_t> black(layout.bytes(), 128);
    std::fill_n(black.begin(), layout.cbOffset(), uint8_t{16});
    for (const std::vector<uint8_t>* expected : {&samples, &black, &samples}) {
        KYExportFrameOutput::Picture picture;
        ASSERT_TRUE(output.takeOldest(picture));
        EXPECT_TRUE(picture.form.yuv);
        ASSERT_NE(picture.bytes, nullptr);
        EXPECT_TRUE(std::equal(expected->begin(), expected->end(), picture.bytes));
    }
    KYExportFrameOutput::Picture none;
    EXPECT_FALSE(output.takeOldest(none));
    EXPECT_TRUE(givenBack.empty());
    kytest::deleteTexture(planes);
}
