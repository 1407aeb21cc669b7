// The two roads of an export's frames: a frame that is one clip's decoded
// picture as it is goes from the decoder to the encoder without being
// drawn; every other frame is drawn. The encoder is given the clip's own
// decoded planes on the direct road, the movie is the drawn road's, the
// sound is the same, and the frames keep their order whichever road each
// takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/export/KYVideoExporter.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Media/AVSource.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/BurntInNumber.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/FFTestAudioDecoder.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::ExportTestProject;
using kytest::fixture;

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 32;
constexpr int kFps = 25;
// Frames of each part of the project that changes road.
constexpr int kPartFrames = 8;
constexpr double kPart = kPartFrames / double(kFps);

class ExportDirectRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    kytest::TempDir mFolder;
    kytest::EffectPackages mPackages;
};

// One picture the encoder was given: its index, whether it was a decoded
// frame's planes in place, and its samples (tight Y, Cb, Cr rows).
struct Given {
    int64_t pts = 0;
    bool inPlace = false;
    std::vector<uint8_t> planes;
};

std::vector<uint8_t> tightPlanes(const AVFrame& frame) {
    std::vector<uint8_t> planes;
    const int widths[3] = {frame.width, (frame.width + 1) / 2, (frame.width + 1) / 2};
    const int heights[3] = {frame.height, (frame.height + 1) / 2, (frame.height + 1) / 2};
    for (int plane = 0; plane < 3; ++plane) {
        for (int y = 0; y < heights[plane]; ++y) {
            const uint8_t* row = frame.data[plane] + static_cast<ptrdiff_t>(y) * frame.linesize[plane];
            planes.insert(planes.end(), row, row + widths[plane]);
        }
    }
    return planes;
}

// What an export gave its encoder, and what it wrote.
struct Exported {
    bool written = false;
    std::vector<Given> given;
    KYVideoExporter::Times times;
};

Exported exportProject(ExportTestProject& project, const std::string& path, bool directRoad) {
    Exported out;
    std::mutex mutex;
    KYVideoExporter exporter(project.manager().internal(), path);
    exporter.setDirectRoad(directRoad);
    exporter.setPictureObserver([&](const AVFrame& frame, bool inPlace) {
        const std::lock_guard<std::mutex> lock(mutex);
        out.given.push_back(Given{frame.pts, inPlace, tightPlanes(frame)});
    });
    out.written = exporter.run();
    out.times = exporter.times();
    return out;
}

// A stretch of the numbered clip from the time on, one part long, showing
// the clip's frame of the project's time.
KYZUMediaTrack* addPart(ExportTestProject& project, double from,
                        const char* media = "export_frame_numbers.mp4") {
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    KYZUMediaTrack* part = project.manager().createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture(media)), kPart, &error);
    if (!part || !project.group()->addTrackById(part->uuid(), from)) return nullptr;
    part->setOffset(from);
    part->setSourceStart(0.0);
    return part;
}

int maxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

}  // namespace

// The clip whole, then moved, then faded, then under a filter, then whole
// again, with a tone beside it: exported by both roads, with the decoded
// frames cached and without the cache.
TEST_F(ExportDirectRoad, FramesTakeEachRoadInTurnAndTheMovieIsTheDrawnRoads) {
    enum Part { Whole, Moved, Faded, Filtered, WholeAgain, kParts };
    constexpr int kFrames = kParts * kPartFrames;
    const auto clip = kytest::FFTestDecoder::decodeVideo(fixture("export_frame_numbers.mp4"));
    ASSERT_GE(clip.size(), static_cast<size_t>(kFrames));
    ASSERT_FALSE(clip.front().planes.empty());
    const KYZUResource filter(KYZUResourceTypeFilter, mPackages.filter(kytest::FilterLook::warm()));
    for (const bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "with the cache" : "without the cache");
        Exported roads[2];
        std::vector<kytest::FFTestDecoder::Picture> movies[2];
        kytest::FFTestAudio sounds[2];
        for (const bool direct : {true, false}) {
            ExportTestProject project(kWidth, kHeight, false, true, true, cache);
            project.manager().setDuration(kFrames / double(kFps));
            for (int part = 0; part < kParts; ++part) {
                KYZUMediaTrack* track = addPart(project, part * kPart);
                ASSERT_NE(track, nullptr);
                if (part == Moved) track->setPosition(kWidth / 2 + 8.0f, kHeight / 2.0f);
                if (part == Faded) track->setOpacity(0.5f);
                if (part == Filtered) {
                    ASSERT_NE(track->addFilterEffect(filter, kPart, -1, nullptr), nullptr);
                }
            }
            ASSERT_NE(project.addAudioTrack(fixture("export_tone.wav")), nullptr);
            const std::string path =
                mFolder.file(std::string(direct ? "direct" : "drawn") + (cache ? "-cache" : "") + ".mp4");
            roads[direct ? 0 : 1] = exportProject(project, path, direct);
            ASSERT_TRUE(roads[direct ? 0 : 1].written);
            movies[direct ? 0 : 1] = kytest::FFTestDecoder::decodeVideo(path);
            sounds[direct ? 0 : 1] = kytest::FFTestAudio::decode(path);
        }
        const Exported& direct = roads[0];
        const Exported& drawn = roads[1];
        EXPECT_EQ(drawn.times.directFrames, 0);
        ASSERT_EQ(direct.given.size(), static_cast<size_t>(kFrames));
        ASSERT_EQ(drawn.given.size(), direct.given.size());
        int inPlace = 0;
        for (int n = 0; n < kFrames; ++n) {
            SCOPED_TRACE("frame " + std::to_string(n));
            const Given& d = direct.given[n];
            // In the order drawn, on either road.
            EXPECT_EQ(d.pts, n);
            EXPECT_EQ(drawn.given[n].pts, n);
            EXPECT_FALSE(drawn.given[n].inPlace);
            const int part = n / kPartFrames;
            if (d.inPlace) {
                ++inPlace;
                // Only a whole clip, and then exactly its decoded planes.
                EXPECT_TRUE(part == Whole || part == WholeAgain);
                EXPECT_EQ(d.planes, clip[n].planes);
            }
            EXPECT_LE(maxDifference(d.planes, drawn.given[n].planes), 1);
        }
        EXPECT_EQ(inPlace, direct.times.directFrames);
        // The first frame of each whole part is drawn (its picture is made
        // once); without the cache every later one goes as it was decoded.
        if (!cache) {
            EXPECT_EQ(direct.times.directFrames, 2 * (kPartFrames - 1));
        } else {
            EXPECT_GT(direct.times.directFrames, 0);
        }
        ASSERT_EQ(movies[0].size(), static_cast<size_t>(kFrames));
        ASSERT_EQ(movies[1].size(), movies[0].size());
        for (int n = 0; n < kFrames; ++n) {
            EXPECT_LE(maxDifference(movies[0][n].rgba, movies[1][n].rgba), 1) << "frame " << n;
            // The whole clip's frames in their order.
            const int part = n / kPartFrames;
            if (part == Whole || part == WholeAgain) {
                EXPECT_EQ(kytest::burntInNumber(movies[0][n]), n) << n;
            }
        }
        ASSERT_FALSE(sounds[0].samples.empty());
        EXPECT_EQ(sounds[0].samples, sounds[1].samples);
    }
}

// Which road a frame takes by what acts on it at its time: only a clip shown
// whole, unchanged and alone, whose planes are in the movie's colour rules,
// goes as it was decoded.
TEST_F(ExportDirectRoad, EachKindOfFrameTakesItsRoad) {
    enum class Kind {
        Whole,
        Moved,
        Scaled,
        Turned,
        Faded,
        Effect,
        Filter,
        Mask,
        Covered,
        FullRange,
        OtherMatrix,
        OtherSize
    };
    const struct {
        const char* what;
        Kind kind;
        bool direct;
    } cases[] = {
        {"the clip whole", Kind::Whole, true},
        {"moved", Kind::Moved, false},
        {"scaled", Kind::Scaled, false},
        {"turned", Kind::Turned, false},
        {"faded", Kind::Faded, false},
        {"a colour adjustment", Kind::Effect, false},
        {"a filter", Kind::Filter, false},
        {"a mask", Kind::Mask, false},
        {"a picture over it", Kind::Covered, false},
        {"full range", Kind::FullRange, false},
        {"BT.709 in a movie of BT.601", Kind::OtherMatrix, false},
        {"a movie of another size", Kind::OtherSize, false},
    };
    constexpr int kFrames = 6;
    const KYZUResource filter(KYZUResourceTypeFilter, mPackages.filter(kytest::FilterLook::warm()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool otherSize = c.kind == Kind::OtherSize;
        ExportTestProject project(otherSize ? kWidth * 2 : kWidth, kHeight, false);
        project.manager().setDuration(kFrames / double(kFps));
        const char* media = c.kind == Kind::FullRange     ? "export_frame_numbers_full.mp4"
                            : c.kind == Kind::OtherMatrix ? "export_frame_numbers_709.mp4"
                                                          : "export_frame_numbers.mp4";
        KYZUMediaTrack* track = project.addMediaTrack(fixture(media));
        ASSERT_NE(track, nullptr);
        switch (c.kind) {
            case Kind::Moved:
                track->setPosition(kWidth / 2 + 1.0f, kHeight / 2.0f);
                break;
            case Kind::Scaled:
                track->setScale(0.5f, 0.5f);
                break;
            case Kind::Turned:
                track->setRotation(90.0f);
                break;
            case Kind::Faded:
                track->setOpacity(0.99f);
                break;
            case Kind::Effect: {
                KYZUGenericEffect* effect = track->addGenericEffect(0.0, 1.0, -1, nullptr);
                ASSERT_NE(effect, nullptr);
                effect->setFloatAttribute("brightness", 0.1f);
                break;
            }
            case Kind::Filter:
                ASSERT_NE(track->addFilterEffect(filter, 1.0, -1, nullptr), nullptr);
                break;
            case Kind::Mask: {
                KYZUShape shape;
                shape.rect(8, 4, 64, 16);
                track->setMaskShape(shape);
                break;
            }
            case Kind::Covered: {
                KYZUMediaTrack* corner = project.addMediaTrack(fixture("export_picture.png"));
                ASSERT_NE(corner, nullptr);
                corner->setScale(0.05f, 0.05f);
                corner->setPosition(10.0f, 4.0f);
                break;
            }
            default:
                break;
        }
        const Exported exported = exportProject(project, mFolder.file("road.mp4"), true);
        ASSERT_TRUE(exported.written);
        ASSERT_EQ(exported.given.size(), static_cast<size_t>(kFrames));
        // The first frame is drawn: its picture is made once.
        EXPECT_EQ(exported.times.directFrames, c.direct ? kFrames - 1 : 0);
    }
}

// A project of clips one after another, as a long cut one is: a clip whose
// time is over lets its picture go, so that what a run holds does not grow
// with the clips it has shown.
TEST_F(ExportDirectRoad, AClipWhoseTimeIsOverLetsItsPictureGo) {
    for (const bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "with the cache" : "without the cache");
        ExportTestProject project(kWidth, kHeight, false, true, false, cache);
        project.manager().setDuration(2 * kPart);
        KYZUMediaTrack* first = addPart(project, 0.0);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(addPart(project, kPart), nullptr);
        auto* track = dynamic_cast<KYMediaTrackImpl*>(first);
        ASSERT_NE(track, nullptr);
        KYVideoEngine::Core::AVSource* source = track->passThroughSource();
        ASSERT_NE(source, nullptr);
        project.drawAt(kPart / 2);
        // Made with the first frame.
        const uint32_t blank = project.manager().internal()->renderManager()->blankTexture().id();
        EXPECT_NE(source->texture().id(), blank) << "the first clip shows its picture";
        project.drawAt(1.5 * kPart);
        EXPECT_EQ(source->texture().id(), blank) << "the first clip's picture is gone";
        // Shown again, it fetches its picture again.
        project.drawAt(kPart / 2);
        EXPECT_NE(source->texture().id(), blank);
    }
}
