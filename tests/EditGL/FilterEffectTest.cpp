// Filters on a media track drawn through the edit manager: loading their
// packages (and what an unusable one leaves), the one pass that draws every
// active filter over the track's picture, their timing on a trimmed track,
// and the manager's list and size changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Render/Edit/effects/KYFilterEffectImpl.h"
#include "Render/Edit/effects/KYFilterEffectManager.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/RenderComp.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/EffectTestTracks.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"

using namespace KYEdit;
using kytest::BrokenPackage;
using kytest::EditTestProject;
using kytest::near;
using kytest::PackageTemplate;
using kytest::Rgba;

namespace {

// Both sides are even, so the halves used for quadrants and for the top and bottom of a picture
// are exact: 32 columns and 18 rows.
constexpr int kWidth = 64;
constexpr int kHeight = 36;

// Changes the colour alone; the rest of the package keeps the defaults of PackageTemplate.
PackageTemplate solid(const char* colour) {
    PackageTemplate layout;
    layout.colour = colour;
    return layout;
}

// Gives each test a project with one blue full-frame track of ten seconds. Blue at the centre
// therefore means that no filter shows, and another colour tells which filters were drawn and how
// strongly.
class FilterEffects : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test's body, so the null pointers below are not used
        // without a context.
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        project = std::make_unique<EditTestProject>(kWidth, kHeight);
        track = project->fullFrame(project->manager().addGroupAtIndex(0), kytest::kBlue, 10.0);
        ASSERT_NE(track, nullptr);
        // The public track type is cast to its implementation to reach the filter manager, whose
        // list, input layer and output the tests inspect directly.
        impl = dynamic_cast<KYRenderTrackImpl*>(track);
        filters = impl->filterEffectManager();
    }

    KYZUResource package(const char* colour) {
        return KYZUResource(KYZUResourceTypeFilter, packages.filter(solid(colour)));
    }
    // A filter of the colour over the track's first start..start+length
    // seconds.
    KYFilterEffectImpl* add(const char* colour, double start = 0.0, double length = 10.0,
                            float alpha = 1.0f) {
        // The index -1 appends, so filters added later lie over those added before them; the test
        // of the list order depends on this.
        KYFilterEffectImpl* filter = filters->addEffect(package(colour), -1);
        // An ASSERT macro returns without a value and cannot stand in a function that returns a
        // pointer. The failure is recorded here and null is handed back for the caller's own
        // ASSERT to stop on.
        EXPECT_NE(filter, nullptr);
        if (!filter) return nullptr;
        filter->setStartTime(start);
        filter->setDuration(length);
        filter->setAlpha(alpha);
        return filter;
    }
    // Draws a whole frame and reads its centre pixel. A call is also the "next draw" at which
    // replaced templates and removed filters leave the root, so where it stands among the checks
    // matters.
    Rgba drawnAt(double seconds) {
        project->drawAt(seconds);
        return project->centre();
    }
    // The manager in which template compositions and sources are registered by name; the tests
    // look names up here to see what is still alive.
    KYVideoEngine::Core::RenderManager& root() { return *impl->editManagerInternal()->renderManager(); }
    // Declared before the project so that it is destroyed after it: members go in reverse order of
    // declaration.
    kytest::EffectPackages packages;
    std::unique_ptr<EditTestProject> project;
    // This pointer and the two below are borrowed from the project and must not be used once it is
    // reset.
    KYZUMediaTrack* track = nullptr;
    KYRenderTrackImpl* impl = nullptr;
    KYFilterEffectManager* filters = nullptr;
};

}  // namespace

TEST_F(FilterEffects, AResourceThatIsNoFilterPackageChangesNothing) {
    KYFilterEffectImpl* filter = add("#FF0000");
    ASSERT_NE(filter, nullptr);
    // Kept as a string to compare after each refusal, which must leave the filter holding the
    // package it had.
    const std::string path = filter->resource()->resourcePath();
    EXPECT_TRUE(near(drawnAt(1.0), kytest::kRed));
    const struct {
        KYZUResource resource;
        KYZU_ERROR_CODE code;
    } refused[] = {
        {KYZUResource(), KYZU_ERROR_INVALID_RESOURCE},
        {project->solid(4, 4, kytest::kGreen), KYZU_ERROR_RESOURCE_TYPE},
        {KYZUResource(KYZUResourceTypeFilter, packages.brokenFilter(BrokenPackage::kUnparsable)),
         KYZU_ERROR_INVALID_RESOURCE},
        {KYZUResource(KYZUResourceTypeFilter, packages.brokenFilter(BrokenPackage::kNoConfig)),
         KYZU_ERROR_INVALID_RESOURCE},
    };
    for (const auto& r : refused) {
        // Reset for each case, so a code left by the previous refusal cannot satisfy the check.
        KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
        EXPECT_FALSE(filter->setResource(r.resource, &error));
        EXPECT_EQ(error, r.code);
        EXPECT_EQ(filter->resource()->resourcePath(), path);
    }
    // A frame later the filter still draws red: a refusal leaves its loaded template alone, not
    // just its path.
    EXPECT_TRUE(near(drawnAt(1.04), kytest::kRed));
}

// A package whose template cannot be used is still held; what the filter
// drew before stays, unless the template loaded without anything to show.
TEST_F(FilterEffects, AnUnusableTemplateIsHeldAndLeavesThePreviousPicture) {
    // The resource is made while config.json is still there, and the file is removed afterwards.
    // Such a resource is accepted and fails at the template, unlike the package of the kNoConfig
    // case above, which setResource refuses.
    const auto emptied = [this] {
        const std::string folder = packages.filter(solid("#00FF00"));
        const KYZUResource resource(KYZUResourceTypeFilter, folder);
        std::filesystem::remove(folder + "/config.json");
        return resource;
    };
    // Red expected means that the old template goes on drawing. Blue means that the new template
    // replaced it but shows nothing, so the track's own picture comes through.
    const struct {
        const char* what;
        KYZUResource resource;
        bool templateError;
        Rgba drawn;
    } cases[] = {
        {"an emptied folder", emptied(), true, kytest::kRed},
        {"a template of no size",
         KYZUResource(KYZUResourceTypeFilter, packages.brokenFilter(BrokenPackage::kZeroSize)), true,
         kytest::kRed},
        {"no main composition",
         KYZUResource(KYZUResourceTypeFilter, packages.brokenFilter(BrokenPackage::kNoMainComp)), true,
         kytest::kRed},
        {"a missing picture",
         KYZUResource(KYZUResourceTypeFilter, packages.brokenFilter(BrokenPackage::kMissingAsset)), false,
         kytest::kBlue},
    };
    for (const auto& c : cases) {
        KYFilterEffectImpl* filter = add("#FF0000");
        ASSERT_NE(filter, nullptr);
        EXPECT_TRUE(near(drawnAt(1.0), kytest::kRed)) << c.what;
        ASSERT_TRUE(c.resource.isValid()) << c.what;
        // Capture starts after the red filter was added and drawn, so the lines counted below come
        // from the change of resource.
        kytest::LogCapture log;
        // Starts as an error, so that finding KYZU_ERROR_NONE afterwards proves that setResource
        // wrote it.
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        EXPECT_TRUE(filter->setResource(c.resource, &error)) << c.what;
        EXPECT_EQ(error, KYZU_ERROR_NONE) << c.what;
        EXPECT_TRUE(filter->isValid()) << c.what;
        EXPECT_EQ(filter->resource()->resourcePath(), c.resource.resourcePath()) << c.what;
        size_t errors = 0;
        // A line counts when it carries both the error level and the template message. Exactly one
        // is expected for a failed template, so a failure reported twice would be caught as well
        // as a silent one.
        for (const std::string& line : log.lines()) {
            if (line.find("[ERROR]") != std::string::npos &&
                line.find("filter template error") != std::string::npos)
                ++errors;
        }
        EXPECT_EQ(errors, c.templateError ? 1u : 0u) << c.what;
        EXPECT_TRUE(near(drawnAt(1.04), c.drawn)) << c.what;
        // The next case needs an empty list: a red filter left behind would still cover the track
        // where the last case expects blue.
        EXPECT_TRUE(filters->removeEffect(filter->uuid()));
    }
}

// No frame is drawn between the two packages, so the first template is replaced before it was ever
// shown. The draw that follows must both show the second one and clear away the first one's
// composition, layer source and asset.
TEST_F(FilterEffects, TwoPackagesBeforeAFrameLeaveOnlyTheSecondTemplate) {
    KYFilterEffectImpl* filter = add("#FF0000");
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->mainComp(), nullptr);
    // Names are copied as strings because the first composition is gone by the time they are
    // looked up again.
    const std::string firstComp = filter->mainComp()->name();
    const std::string firstSource = filter->layer()->sourceKey();
    // Names carry the template's prefix; the main composition is "main".
    const std::string firstAsset = firstComp.substr(0, firstComp.size() - 4) + "fill0";
    // Proves that the name put together above is a real one; otherwise the later check that it is
    // gone would pass for a misspelt name too.
    ASSERT_NE(root().findSource(firstAsset), nullptr);

    ASSERT_TRUE(filter->setResource(package("#00FF00"), nullptr));
    const std::string secondComp = filter->mainComp()->name();
    // Different names let the lookups below tell the two templates apart, although both packages
    // come from the same layout.
    EXPECT_NE(secondComp, firstComp);
    EXPECT_TRUE(near(drawnAt(1.0), kytest::kGreen));
    EXPECT_EQ(root().findComp(firstComp), nullptr);
    EXPECT_EQ(root().findSource(firstSource), nullptr);
    EXPECT_EQ(root().findSource(firstAsset), nullptr);
    EXPECT_NE(root().findComp(secondComp), nullptr);
    EXPECT_NE(root().findSource(filter->layer()->sourceKey()), nullptr);
}

// Begins at strength zero and raises it on the living filter. At 0.5, red over blue gives 0.5 x
// 255 = 127.5 in both channels, hence 127 and 128 with a tolerance in near().
TEST_F(FilterEffects, TheStrengthIsTheFilterLayersOpacityFromTheNextFrame) {
    KYFilterEffectImpl* filter = add("#FF0000", 0.0, 10.0, 0.0f);
    ASSERT_NE(filter, nullptr);
    const struct {
        float alpha;
        Rgba drawn;
    } cases[] = {{0.0f, kytest::kBlue}, {0.5f, Rgba{127, 0, 128, 255}}, {1.0f, kytest::kRed}};
    double t = 0.0;
    for (const auto& c : cases) {
        filter->setAlpha(c.alpha);
        // The time moves on by 0.04 seconds before each draw, so a strength set just above has to
        // show in the very next frame, without one in between.
        EXPECT_TRUE(near(drawnAt(t += 0.04), c.drawn)) << c.alpha;
    }
}

TEST_F(FilterEffects, WithoutAnActiveFilterThePictureIsHandedOnUntouched) {
    // Two ways of being inactive at second 1: the red filter runs from 5 to 6, and the green one
    // covers that time but has strength zero.
    ASSERT_NE(add("#FF0000", 5.0, 1.0), nullptr);
    ASSERT_NE(add("#00FF00", 0.0, 10.0, 0.0f), nullptr);
    project->drawAt(1.0);
    // The id serves as a mark to compare, not as a picture: with no filter active, render() has to
    // hand this same handle on without drawing from it.
    const KYVideoEngine::Core::GLTexture picture(7, true);
    filters->setInputTexture(picture);
    kytest::GLCallCounter calls;
    filters->render(KYVideoEngine::Core::TimeUnit(1.0, 25.0));
    EXPECT_TRUE(calls.draws().empty());
    EXPECT_EQ(filters->outputTexture(), picture);
    EXPECT_TRUE(filters->inputSourceKey().empty()) << "no input layer";
    // No frame was drawn since the one at second 1, so this reads that frame's picture.
    EXPECT_TRUE(near(project->centre(), kytest::kBlue));
}

// At second 1 the white filter is out of its time, which leaves red at full strength with green at
// half over it: 127.5 in red and in green. Were the order reversed, the opaque red would hide the
// green.
TEST_F(FilterEffects, ActiveFiltersAreDrawnOverThePictureInListOrderInOnePass) {
    ASSERT_NE(add("#FF0000"), nullptr);
    ASSERT_NE(add("#FFFFFF", 5.0, 1.0), nullptr);
    ASSERT_NE(add("#00FF00", 0.0, 10.0, 0.5f), nullptr);
    EXPECT_TRUE(near(drawnAt(1.0), Rgba{127, 128, 0, 255}));
    EXPECT_EQ(impl->trackEffectComp()->layerCount(), 0u) << "the composition is emptied after the frame";
    const std::string input = filters->inputSourceKey();
    // A search from the back that may begin no later than position 0 is a test for a prefix.
    EXPECT_EQ(input.rfind("filter_manager_input_", 0), 0u);

    // Eight filters: one pass of the composition all the same.
    const auto clearsOfOneFrame = [this](double t) {
        // Clears stand for passes here: filters drawn in passes of their own would raise the count
        // as the list grows.
        kytest::GLCallCounter calls;
        project->drawAt(t);
        return calls.colourClears();
    };
    // The number of clears with three filters in the list, not necessarily three; it is the
    // yardstick for eight.
    const size_t three = clearsOfOneFrame(1.04);
    for (int i = 0; i < 5; ++i) ASSERT_NE(add("#00FF00", 0.0, 10.0, 0.5f), nullptr);
    // An uncounted frame first, so that work done once for the five new filters stays out of the
    // comparison.
    project->drawAt(1.08);
    EXPECT_EQ(clearsOfOneFrame(1.12), three);
    EXPECT_EQ(filters->inputSourceKey(), input) << "the input layer is made once";
}

TEST_F(FilterEffects, OnATrimmedTrackAFilterFollowsTheVisibleStart) {
    // The filter's times count from the trimmed start: with an offset of 3, a start of 1 and a
    // length of 2 cover material seconds 4 to 6. The start belongs to the span and the end does
    // not, so 4.0 is red and 6.0 is blue; 3.96 and 5.96 lie just before those limits.
    track->setOffset(3.0);
    ASSERT_NE(add("#FF0000", 1.0, 2.0), nullptr);
    // Material time m shows at the composite time source start + m.
    const struct {
        double material;
        Rgba drawn;
    } cases[] = {{3.96, kytest::kBlue}, {4.0, kytest::kRed}, {5.96, kytest::kRed}, {6.0, kytest::kBlue}};
    for (const auto& c : cases) {
        EXPECT_TRUE(near(drawnAt(track->sourceStart() + c.material), c.drawn)) << c.material;
    }
}

TEST_F(FilterEffects, EachSizeChangePostsTheDeletionOfTheInputLayerOfItsTime) {
    // Before a filter has drawn there is no input layer, and a size change must cope with that and
    // not make one.
    filters->onTrackSizeChanged();
    EXPECT_TRUE(filters->inputSourceKey().empty()) << "no input layer before a filter drew";
    ASSERT_NE(add("#FF0000"), nullptr);
    project->drawAt(1.0);
    KYEditManagerInternal* internal = impl->editManagerInternal();
    // Taken after the draw, so the difference below counts the tasks of the two size changes.
    const size_t before = internal->pendingTaskCount();
    std::vector<std::string> keys{filters->inputSourceKey()};
    // Both changes come without a draw between them. Each gives the input layer a new key at once
    // and posts the deletion of the old one. A task has to remember the key of its own time: if it
    // looked up the current key when it ran, it would delete the layer in use.
    for (int change = 0; change < 2; ++change) {
        filters->onTrackSizeChanged();
        keys.push_back(filters->inputSourceKey());
    }
    EXPECT_EQ(internal->pendingTaskCount(), before + 2);
    // The two replaced layers and the current one exist side by side until a draw runs the posted
    // tasks.
    for (const std::string& key : keys) EXPECT_NE(root().findSource(key), nullptr) << key;
    // This draw runs the deletions: the first two keys go, and the third stays and feeds the
    // filter.
    EXPECT_TRUE(near(drawnAt(1.04), kytest::kRed));
    EXPECT_EQ(root().findSource(keys[0]), nullptr);
    EXPECT_EQ(root().findSource(keys[1]), nullptr);
    EXPECT_NE(root().findSource(keys[2]), nullptr);
    EXPECT_EQ(filters->inputSourceKey(), keys[2]);
}

TEST_F(FilterEffects, ARemovedFiltersTemplateLeavesTheRootAtTheNextDraw) {
    KYFilterEffectImpl* filter = add("#FF0000");
    ASSERT_NE(filter, nullptr);
    // Copied before the removal, since the filter is not touched after it.
    const std::string comp = filter->mainComp()->name();
    EXPECT_TRUE(filters->removeEffect(filter->uuid()));
    // Removal takes the filter off the list but leaves its composition in the root; the draw below
    // no longer shows it and then drops the composition.
    EXPECT_NE(root().findComp(comp), nullptr) << "alive until the next draw";
    EXPECT_TRUE(near(drawnAt(1.0), kytest::kBlue));
    EXPECT_EQ(root().findComp(comp), nullptr);
}

TEST_F(FilterEffects, ACopyHasTheStrengthAndATemplateOfItsOwn) {
    KYFilterEffectImpl* source = add("#FF0000");
    ASSERT_NE(source, nullptr);
    source->setAlpha(0.25f);
    // The copy shares the package's path with its source but gets its own identity and its own
    // loaded composition, so that changing or removing one does not take the other's template
    // away.
    KYFilterEffectImpl* copy = filters->addEffectCopy(source, -1);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->alpha(), 0.25f);
    EXPECT_NE(copy->uuid(), source->uuid());
    EXPECT_NE(copy->mainComp(), source->mainComp());
    EXPECT_EQ(copy->resource()->resourcePath(), source->resource()->resourcePath());
    // Read back from JSON, the strength and the package too.
    KYFilterEffectImpl read(impl, kytest::parseJson(kytest::jsonOf(*copy)));
    EXPECT_FLOAT_EQ(read.alpha(), 0.25f);
    // Unlike a copy, a filter read back from JSON keeps the identity it was written with.
    EXPECT_EQ(read.uuid(), copy->uuid());
    ASSERT_NE(read.resource(), nullptr);
    EXPECT_EQ(read.resource()->resourcePath(), source->resource()->resourcePath());
}

namespace {

// The mean colour of each quadrant of a picture, in the order bottom left,
// bottom right, top left, top right, leaving a band of two pixels along the
// quadrants' edges.
std::array<std::array<double, 3>, 4> quadrantMeans(const std::vector<uint8_t>& rgba, int width, int height) {
    std::array<std::array<double, 3>, 4> means{};
    std::array<int, 4> counts{};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixel centres are compared in half pixels to stay in whole numbers. For a width of
            // 64 this skips columns 30 to 33, two on either side of the middle, so blending along
            // the border does not pull the means.
            if (std::abs(2 * x + 1 - width) < 4 || std::abs(2 * y + 1 - height) < 4) continue;
            // Bit 0 is the right half and bit 1 the upper half, with rows counted from the bottom:
            // x = 40, y = 10 gives quadrant 1, bottom right.
            const int q = (y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0);
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c) means[q][c] += rgba[at + c];
            ++counts[q];
        }
    }
    // The picture must be more than four pixels wide and high. Otherwise the skipped band covers
    // it whole, a count stays zero and the mean is not a number.
    for (int q = 0; q < 4; ++q)
        for (int c = 0; c < 3; ++c) means[q][c] /= counts[q];
    return means;
}

// Taking the largest channel instead of a sum keeps a clear change in one channel from being
// confused with small ones in three: red against yellow gives 255, from green alone.
double largestChannelDifference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    double most = 0.0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a[c] - b[c]));
    return most;
}

// The weights add up to 1, so the result stays between 0 and 255. Blue gives about 18, red 54,
// green 182 and yellow 237, which is the order the filters have to keep.
double brightness(const std::array<double, 3>& rgb) {
    return 0.2125 * rgb[0] + 0.7154 * rgb[1] + 0.0721 * rgb[2];
}

}  // namespace

// A colour filter changes the look of the picture below it and keeps it
// recognisable: four quadrants of red, green, blue and yellow stay four
// distinct colours, in their places and in their order of brightness, at
// any strength.
TEST(ColourFilters, ChangeThePictureBelowAndKeepItRecognisable) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    const kytest::FilterLook bigger = [] {
        kytest::FilterLook look = kytest::FilterLook::blackAndWhite();
        look.width = 1280;
        look.height = 720;
        return look;
    }();
    const struct {
        const char* what;
        kytest::FilterLook look;
        float strength;
    } cases[] = {{"warm", kytest::FilterLook::warm(), 1.0f},
                 {"black and white", kytest::FilterLook::blackAndWhite(), 1.0f},
                 {"black and white, a template larger than the track", bigger, 1.0f},
                 {"black and white at half strength", kytest::FilterLook::blackAndWhite(), 0.5f}};
    std::vector<uint8_t> quadrants(static_cast<size_t>(kWidth) * kHeight * 4);
    // Listed in the order of quadrantMeans, and picked below by the same formula, so colours[q]
    // and before[q] speak of the same quadrant.
    const Rgba colours[] = {kytest::kRed, kytest::kGreen, kytest::kBlue, Rgba{255, 255, 0, 255}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba& colour = colours[(y >= kHeight / 2 ? 2 : 0) + (x >= kWidth / 2 ? 1 : 0)];
            std::copy(colour.begin(), colour.end(), quadrants.begin() + (y * kWidth + x) * 4);
        }
    }
    kytest::EffectPackages packages;
    for (const auto& c : cases) {
        // A project of its own for each look, so that no filter of the previous case lies under
        // this one.
        EditTestProject project(kWidth, kHeight);
        const uint32_t texture = kytest::createTexture(kWidth, kHeight, quadrants);
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUMediaTrack* track =
            project.manager().createMediaTrack(KYZUResource(texture, kWidth, kHeight, false), 10.0, &error);
        ASSERT_NE(track, nullptr) << c.what;
        ASSERT_TRUE(project.manager().addGroupAtIndex(0)->addTrackById(track->uuid(), 0.0)) << c.what;
        project.drawAt(1.0);
        // The unfiltered frame is the reference. Checking it against the source colours first
        // shows that the quadrants are where they are expected, so a later difference comes from
        // the filter.
        const auto before = quadrantMeans(project.pixels(), kWidth, kHeight);
        for (int q = 0; q < 4; ++q) {
            for (int ch = 0; ch < 3; ++ch) ASSERT_NEAR(before[q][ch], colours[q][ch], 2.0) << c.what;
        }

        KYFilterEffectImpl* filter =
            dynamic_cast<KYRenderTrackImpl*>(track)->filterEffectManager()->addEffect(
                KYZUResource(KYZUResourceTypeFilter, packages.filter(c.look)), -1);
        ASSERT_NE(filter, nullptr) << c.what;
        // Long enough for the filter still to be active at the 7.3 seconds drawn below.
        filter->setDuration(10.0);
        filter->setAlpha(c.strength);
        // Past the template's own two seconds too.
        project.drawAt(7.3);
        const auto after = quadrantMeans(project.pixels(), kWidth, kHeight);
        // The largest change among the quadrants: one clearly changed quadrant is enough, as a
        // look may leave some colours nearly alone.
        double changed = 0.0;
        for (int q = 0; q < 4; ++q)
            changed = std::max(changed, largestChannelDifference(before[q], after[q]));
        EXPECT_GT(changed, 32.0) << c.what;
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                // Even plain greys pass this: by the weights of brightness(), the closest pair,
                // blue and red, would be about 18 and 54, which is 36 apart.
                EXPECT_GT(largestChannelDifference(after[a], after[b]), 24.0)
                    << c.what << ": " << a << ", " << b;
                // Compares the order and not the values: whichever of the two was darker before
                // must be darker after.
                EXPECT_EQ(brightness(after[a]) < brightness(after[b]),
                          brightness(before[a]) < brightness(before[b]))
                    << c.what << ": " << a << ", " << b;
            }
        }
        kytest::deleteTexture(texture);
    }
}

// What a colour filter costs a frame: its effect's one draw, straight into
// the track's texture (the track's picture is read where it is, not drawn
// into the composition first; the adjusted picture is not laid into the
// texture by a composite of its own; no target is cleared that is written
// whole), whichever way the picture's rows run. The texture holds what the
// composite would have made: the tinted colour where the picture is opaque,
// transparent black where it is transparent.
TEST(FilterPasses, AColourFilterAddsOneDrawAndNoClear) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::EffectPackages packages;
    const std::string look = packages.filter(kytest::FilterLook::warm());
    // Red half tinted warm: luminance 0.2125 between the dark brown and the
    // cream white, half way from red to that.
    const Rgba tinted{171, 29, 17, 255};
    const Rgba clear{0, 0, 0, 0};
    // One finished picture for each row order; the two must be equal at the end.
    std::vector<uint8_t> drawn[2];
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "rows from the top" : "rows from the bottom");
        // Red above transparent black, as the viewer sees it.
        std::vector<uint8_t> rows(static_cast<size_t>(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y) {
            // The viewer's upper half is rows 0 to 17 when rows run from the top, and rows 18 to
            // 35 when they run from the bottom.
            const bool top = flipped ? y < kHeight / 2 : y >= kHeight / 2;
            const Rgba colour = top ? kytest::kRed : clear;
            for (int x = 0; x < kWidth; ++x)
                std::copy(colour.begin(), colour.end(), rows.begin() + (y * kWidth + x) * 4);
        }
        EditTestProject project(kWidth, kHeight);
        const uint32_t texture = kytest::createTexture(kWidth, kHeight, rows);
        KYZUMediaTrack* track = project.manager().createMediaTrack(
            KYZUResource(texture, kWidth, kHeight, flipped), 10.0, nullptr);
        ASSERT_NE(track, nullptr);
        ASSERT_TRUE(project.manager().addGroupAtIndex(0)->addTrackById(track->uuid(), 0.0));
        KYFilterEffectManager* filters = dynamic_cast<KYRenderTrackImpl*>(track)->filterEffectManager();
        KYFilterEffectImpl* filter = filters->addEffect(KYZUResource(KYZUResourceTypeFilter, look), -1);
        ASSERT_NE(filter, nullptr);
        filter->setDuration(10.0);
        // Gives the draws and the colour clears of one frame at the given strength, counting the
        // second of two frames.
        const auto countFrame = [&](double t, float strength) {
            filter->setAlpha(strength);
            // The frame before makes what the filter draws with.
            project.drawAt(t);
            kytest::GLCallCounter calls;
            project.drawAt(t + 0.04);
            return std::make_pair(calls.draws().size(), calls.colourClears());
        };
        // The baseline has the same filter in the list at strength zero, which makes it inactive.
        // The difference between the two counts is therefore the cost of drawing it and nothing
        // else.
        const auto plain = countFrame(1.0, 0.0f);
        const auto filtered = countFrame(2.0, 1.0f);
        EXPECT_EQ(filtered.first, plain.first + 1);
        EXPECT_EQ(filtered.second, plain.second);
        const KYVideoEngine::Core::GLTexture adjusted = filters->outputTexture();
        const std::vector<uint8_t> pixels = kytest::readTexturePixels(adjusted.id(), kWidth, kHeight);
        // Reads the pixel in the middle column of row y, counted as the texture stores its rows.
        const auto at = [&](int y) {
            const size_t i = (static_cast<size_t>(y) * kWidth + kWidth / 2) * 4;
            return Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
        };
        // The track's texture has its rows from the bottom.
        EXPECT_FALSE(adjusted.isFlipped());
        // Rows 27 and 9 lie in the middle of the upper and lower halves, away from the border
        // between them. The transparent half is compared exactly, since even a faint tint there
        // would be wrong.
        EXPECT_TRUE(near(at(kHeight * 3 / 4), tinted));
        EXPECT_EQ(at(kHeight / 4), clear);
        drawn[flipped ? 1 : 0] = project.pixels();
        kytest::deleteTexture(texture);
    }
    // The same picture given with either row order must come out alike, byte for byte.
    EXPECT_EQ(drawn[0], drawn[1]);
}
