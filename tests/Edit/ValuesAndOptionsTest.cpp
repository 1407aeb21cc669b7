/*
 * Checks the small value types of the editor: the affine matrix with its conversion to the
 * engine's form and back, and the project options with their defaults, preview scaling and
 * copying.
 */
#include <gtest/gtest.h>

#include "Render/Core/Affine.h"
#include "Render/Edit/KYZUAffine.h"
#include "Render/Edit/KYZUOptions.h"
#include "Render/Edit/values/KYValueConversions.h"

using namespace KYEdit;

TEST(EditValues, AnAffineMapsPointsAndKeepsItsMeaningInTheEngine) {
    const KYZUAffine m{2, 0, 0, 3, 10, 20};
    // Each axis is scaled, then shifted: x is 2 * 1 + 10 = 12 and y is 3 * 1 + 20 = 23.
    const KYZUVec2 p = m.map(KYZUVec2{1, 1});
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    EXPECT_FLOAT_EQ(p.y, 23.0f);

    // The engine stores it row by row; the mapping is the same.
    const KYZUAffine sheared{1, 2, 3, 4, 5, 6};
    const KYVideoEngine::Core::Vec2 mapped = toEngine(sheared).map(KYVideoEngine::Core::Vec2(1, 1));
    const KYZUVec2 expected = sheared.map(KYZUVec2{1, 1});
    EXPECT_FLOAT_EQ(mapped.x(), expected.x);
    EXPECT_FLOAT_EQ(mapped.y(), expected.y);
    const KYZUAffine back = fromEngine(toEngine(sheared));
    EXPECT_EQ(back.c, 3.0f);
    EXPECT_EQ(back.tx, 5.0f);

    KYZUAffine self = sheared;
    KYZUAffine& alias = self;
    // Self-assignment through a reference; the values must survive it.
    self = alias;
    EXPECT_EQ(self.a, 1.0f);
    EXPECT_EQ(self.ty, 6.0f);
}

TEST(EditOptions, DefaultsAreThoseOfANewProject) {
    const KYZUOptions options(1920, 1080);
    EXPECT_EQ(options.fps(), 30);
    EXPECT_TRUE(options.audioManagerEnabled());
    EXPECT_TRUE(options.defaultFont().empty());
    EXPECT_EQ(options.previewScale(), KYZUPreviewScale100);
    EXPECT_FALSE(options.sourceManagerEnabled());
    EXPECT_EQ(options.sourceManagerCacheSize(), 300);
    // A third constructor argument replaces the default rate of 30.
    EXPECT_EQ(KYZUOptions(640, 360, 25).fps(), 25);
}

TEST(EditOptions, ScaledSizesFollowThePreviewScale) {
    struct Case {
        int width;
        int scale;
        int scaled;
    };
    // The scale is a percentage and the fraction is dropped: 1921 at 50 is 960.5 and gives 960,
    // and 1920 at 33 is 633.6 and gives 633. Zero and negative inputs go through the same
    // arithmetic without being clamped.
    const Case cases[] = {
        {1920, 100, 1920}, {1921, 50, 960}, {1920, 33, 633}, {1920, 0, 0}, {-10, 100, -10}, {1080, 25, 270},
    };
    for (const Case& c : cases) {
        // Width and height get the same value, so one expected number serves both.
        KYZUOptions options(c.width, c.width);
        options.setPreviewScale(static_cast<KYZUPreviewScale>(c.scale));
        EXPECT_EQ(options.width(true), c.scaled) << c.width << " at " << c.scale;
        EXPECT_EQ(options.height(true), c.scaled) << c.width << " at " << c.scale;
        // Passing false answers the stored size, whatever the preview scale.
        EXPECT_EQ(options.width(false), c.width);
    }
}

TEST(EditOptions, CopiesOwnTheirValues) {
    KYZUOptions options(100, 50);
    // Taken before the setters run, so it has to keep 100, 30 and enabled audio while the original
    // changes.
    const KYZUOptions before = options;
    options.setSize(200, 80);
    options.setFps(60);
    options.setDefaultFontFile("/fonts/a.ttf");
    options.setEnableAudio(false);
    options.setEnableSourceManager(true);
    options.setSourceManagerCacheSize(512);
    EXPECT_EQ(before.width(false), 100);
    EXPECT_EQ(before.fps(), 30);
    EXPECT_TRUE(before.audioManagerEnabled());

    KYZUOptions assigned(1, 1);
    assigned = options;
    KYZUOptions& alias = assigned;
    // Self-assignment again, this time with a string member that must not be lost.
    assigned = alias;
    EXPECT_EQ(assigned.width(false), 200);
    EXPECT_EQ(assigned.height(false), 80);
    EXPECT_EQ(assigned.fps(), 60);
    EXPECT_EQ(assigned.defaultFont(), "/fonts/a.ttf");
    EXPECT_FALSE(assigned.audioManagerEnabled());
    EXPECT_TRUE(assigned.sourceManagerEnabled());
    EXPECT_EQ(assigned.sourceManagerCacheSize(), 512);
}
