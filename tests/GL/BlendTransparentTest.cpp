// Every blend mode where one of the two pictures is fully transparent: the
// other one shows as it is. Extreme channel values (0 and 1) drive the
// modes' divisions to their edges, where a 0 / 0 or x / 0 would spoil the
// composite even though the transparent side weighs nothing in it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/AEBlendPass.h"
#include "Render/GL/AEBlendPass2.h"
#include "Render/GL/BlendModes.h"
#include "Render/GL/GLRenderDestination.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;
using kytest::Rgba;

namespace {

const Rgba kColours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {255, 0, 128, 0}, {0, 255, 255, 0}};
constexpr int kSize = 4;

// Pixel (x, y): base colour x under blend colour y, each with its alpha.
uint32_t grid(bool base, uint8_t alpha) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Rgba c = kColours[base ? x : y];
            c[3] = alpha;
            bytes.insert(bytes.end(), c.begin(), c.end());
        }
    }
    return kytest::createTexture(kSize, kSize, bytes);
}

void expectShown(const std::vector<uint8_t>& pixels, bool baseShows, const char* what) {
    int wrong = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgba& want = kColours[baseShows ? x : y];
            const uint8_t* got = &pixels[(y * kSize + x) * 4];
            bool same = got[3] == 255;
            for (int c = 0; c < 3; ++c) same = same && std::abs(int(got[c]) - int(want[c])) <= 2;
            if (!same && ++wrong <= 3)
                ADD_FAILURE() << what << " pixel (" << x << ", " << y << "): " << int(got[0]) << " "
                              << int(got[1]) << " " << int(got[2]) << " " << int(got[3]);
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

}  // namespace

TEST(BlendTransparent, EveryModeShowsTheOpaquePictureOverOrUnderATransparentOne) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    const uint32_t opaqueBase = grid(true, 255);
    const uint32_t clearBase = grid(true, 0);
    const uint32_t opaqueBlend = grid(false, 255);
    const uint32_t clearBlend = grid(false, 0);
    GLRenderDestination target(kSize, kSize);
    for (int mode = 0; mode < kBlendModeCount; ++mode) {
        SCOPED_TRACE(blendModeName(mode));
        {
            AEBlendPass pass(nullptr);
            pass.setViewport(kSize, kSize);
            pass.setSize(kSize, kSize);
            pass.setBlendMode(mode);
            // An opaque picture over a transparent one.
            pass.setPreviousTexture(GLTexture(clearBase, false));
            target.bind();
            pass.render(GLTexture(opaqueBlend, false), TimeUnit());
            expectShown(kytest::readPixels(kSize, kSize), false, "blend over nothing");
            // A transparent picture over an opaque one.
            pass.setPreviousTexture(GLTexture(opaqueBase, false));
            target.bind();
            pass.render(GLTexture(clearBlend, false), TimeUnit());
            expectShown(kytest::readPixels(kSize, kSize), true, "nothing over the base");
        }
        {
            AEBlendPass2 pass(nullptr);  // covers the whole target by default
            pass.setBlendMode(mode);
            pass.setPreviousTexture(GLTexture(clearBase, false));
            target.bind();
            pass.render(GLTexture(opaqueBlend, false), TimeUnit());
            expectShown(kytest::readPixels(kSize, kSize), false, "second pass, blend over nothing");
        }
    }
    for (uint32_t texture : {opaqueBase, clearBase, opaqueBlend, clearBlend}) kytest::deleteTexture(texture);
}
