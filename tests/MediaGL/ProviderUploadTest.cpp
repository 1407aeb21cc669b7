// Frame providers putting their pictures into GL textures.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "Render/Media/GifSourceProvider.h"
#include "Render/Media/VideoSequenceProvider.h"
#include "Render/Media/VideoSourceProvider.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GifWriter.h"
#include "tests/support/RgbaImage.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;
using kytest::GLCallCounter;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// The texture's rows as stored, first row first.
kytest::RgbaImage readTexture(const GLTexture& texture, int width, int height) {
    auto* gl = openGLSuite();
    GLuint fbo = 0;
    gl->glGenFramebuffers(1, &fbo);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The texture is read through a temporary framebuffer. Its size is not asked for, so width and
    // height must be those of the stored picture. Reading starts at row 0, which is the first row
    // uploaded, whatever isFlipped() says.
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id(), 0);
    std::vector<uint8_t> pixels = kytest::readPixels(width, height);
    // This goes back to framebuffer 0, not to the one bound before the call; a caller that draws
    // into its own target has to bind it again.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->glDeleteFramebuffers(1, &fbo);
    return kytest::RgbaImage(width, height, std::move(pixels));
}

// The start value of -1 keeps a query that writes nothing from passing for the expected 0.
GLint unpackRowLength() {
    GLint value = -1;
    openGLSuite()->glGetIntegerv(GL_UNPACK_ROW_LENGTH, &value);
    return value;
}

// The caller's GLTexture keeps its id after this, so the call belongs at the end of a test, once
// nothing reads the texture any more.
void deleteTexture(const GLTexture& texture) {
    GLuint id = texture.id();
    openGLSuite()->glDeleteTextures(1, &id);
}

}  // namespace

TEST(VideoSourceProviderUpload, MakesThenRefillsATextureWithTopDownRows) {
    VideoSourceProvider provider(fixture("clip320.mp4"));
    GLTexture texture;
    EXPECT_FALSE(provider.uploadTexture(nullptr, texture));  // no frame yet
    EXPECT_TRUE(texture.isEmpty());

    ASSERT_TRUE(provider.seekTo(nullptr, TimeUnit(1.0, 25.0)));
    ASSERT_TRUE(provider.uploadTexture(nullptr, texture));
    ASSERT_FALSE(texture.isEmpty());
    EXPECT_TRUE(texture.isFlipped());
    // The row length is state of the GL context, not of the texture: left set, it would make the
    // next upload from tightly packed rows step through memory by the wrong stride.
    EXPECT_EQ(unpackRowLength(), 0);
    const auto first = kytest::RgbaImage::fromFrame(provider.reader()->convertedFrame());
    // A mean difference of exactly 0.0 means the bytes match, with the frame's top row stored as
    // row 0.
    EXPECT_EQ(readTexture(texture, 320, 240).meanAbsDiff(first), 0.0);

    // The second upload has to fill the same GL texture again, so a name taken now must still be
    // the texture's name afterwards.
    const GLuint name = texture.id();
    ASSERT_TRUE(provider.seekTo(nullptr, TimeUnit(3.0, 25.0)));
    ASSERT_TRUE(provider.uploadTexture(nullptr, texture));
    EXPECT_EQ(texture.id(), name);
    const auto later = kytest::RgbaImage::fromFrame(provider.reader()->convertedFrame());
    // The frames at 1 s and 3 s must differ visibly, or the comparison below would also pass with
    // the first picture still in the texture.
    EXPECT_GT(later.meanAbsDiff(first), 1.0);
    EXPECT_EQ(readTexture(texture, 320, 240).meanAbsDiff(later), 0.0);
    deleteTexture(texture);
}

TEST(VideoSourceProviderUpload, PaddedRowsUploadWithTheirRowLength) {
    VideoSourceProvider provider(fixture("rgba100x50.mov"));
    ASSERT_TRUE(provider.nextFrame(nullptr));
    GLTexture texture;
    ASSERT_TRUE(provider.uploadTexture(nullptr, texture));
    const kytest::RgbaImage stored = readTexture(texture, 100, 50);
    // The alpha of 0x7f is compared too, so an upload that forced the picture opaque would fail.
    const std::vector<uint8_t> expected = {0x33, 0x66, 0x99, 0x7f};
    // Padding taken for pixels would shift the rows further the lower they lie, so the points
    // reach down to the last row and out to the last column.
    for (int y : {0, 25, 49})
        for (int x : {0, 50, 99})
            EXPECT_EQ(std::vector<uint8_t>(stored.at(x, y), stored.at(x, y) + 4), expected) << x << "," << y;
    EXPECT_EQ(unpackRowLength(), 0);
    deleteTexture(texture);
}

TEST(GifSourceProviderUpload, UploadsTheCanvas) {
    kytest::TempDir dir;
    kytest::GifWriter gif(3, 2, {0xFF0000, 0x00FF00});
    kytest::GifWriter::Frame frame;
    frame.width = 3;
    frame.height = 2;
    // Indices run row by row into the palette of red (0) and green (1): the top row is red, green,
    // red and the bottom row is all green.
    frame.indices = {0, 1, 0, 1, 1, 1};
    gif.addFrame(frame);
    ASSERT_TRUE(gif.write(dir.file("upload.gif")));
    GifSourceProvider provider(dir.file("upload.gif"), true);

    // Before the first frame: a texture without contents.
    GLTexture texture;
    // Unlike the video provider above, which returns false and leaves the texture empty before its
    // first frame, this one succeeds and creates the texture.
    ASSERT_TRUE(provider.uploadTexture(nullptr, texture));
    ASSERT_FALSE(texture.isEmpty());
    EXPECT_TRUE(texture.isFlipped());

    ASSERT_TRUE(provider.seekTo(nullptr, TimeUnit(0.0, 10.0)));
    const GLuint name = texture.id();
    ASSERT_TRUE(provider.uploadTexture(nullptr, texture));
    EXPECT_EQ(texture.id(), name);
    const kytest::RgbaImage stored = readTexture(texture, 3, 2);
    const std::vector<uint8_t> red = {255, 0, 0, 255}, green = {0, 255, 0, 255};
    // The three points fix the row order as well as the colours: with the rows upside down, (0, 0)
    // would be green.
    EXPECT_EQ(std::vector<uint8_t>(stored.at(0, 0), stored.at(0, 0) + 4), red);
    EXPECT_EQ(std::vector<uint8_t>(stored.at(1, 0), stored.at(1, 0) + 4), green);
    EXPECT_EQ(std::vector<uint8_t>(stored.at(0, 1), stored.at(0, 1) + 4), green);
    deleteTexture(texture);
}

TEST(VideoSequenceProviderUpload, ItemsDrawIntoTheOwnTextureAtTheirSize) {
    VideoSequenceData data;
    // With 1.0 for both items, time 0.5 falls in the green one and 1.5 in the blue one.
    data.mItems = {{fixture("seq_green_3s.mp4"), 1.0}, {fixture("seq_blue_2s.mp4"), 1.0}};
    // The counter stands outside the inner block, so it outlives the providers and can still count
    // after their destructors have run.
    GLCallCounter counter;
    {
        VideoSequenceProvider sequence(data, nullptr, nullptr);
        ASSERT_TRUE(sequence.isValid());
        EXPECT_EQ(sequence.metadata()->mWidth, 160);

        GLTexture texture;
        ASSERT_TRUE(sequence.seekTo(nullptr, TimeUnit(0.5, 25.0)));
        ASSERT_TRUE(sequence.uploadTexture(nullptr, texture));
        // A copy, because the next upload writes to texture again and its id is then compared with
        // this one.
        const GLTexture own = texture;
        ASSERT_FALSE(own.isEmpty());
        EXPECT_TRUE(own.isFlipped());
        const kytest::RgbaImage green = readTexture(own, 160, 120);
        // The colour comes out of a compressed video, so it is checked with some slack instead of
        // exactly.
        EXPECT_NEAR(green.at(80, 60)[1], 128, 4);
        EXPECT_LT(green.at(80, 60)[2], 30);

        // The larger second item gets the texture at its own size.
        ASSERT_TRUE(sequence.seekTo(nullptr, TimeUnit(1.5, 25.0)));
        ASSERT_TRUE(sequence.uploadTexture(nullptr, texture));
        EXPECT_EQ(texture.id(), own.id());
        const kytest::RgbaImage blue = readTexture(texture, 320, 240);
        // The point (300, 220) lies outside the first item's 160x120, so it can be blue only if
        // the texture's storage has grown to 320x240.
        EXPECT_GT(blue.at(300, 220)[2], 200);
        EXPECT_LT(blue.at(300, 220)[1], 30);
        // Two items have been drawn, yet one texture is left: others made on the way must be gone
        // by now. The count is taken before the render root below exists, as that may bring
        // textures of its own.
        EXPECT_EQ(counter.live(GLCallCounter::Texture), 1u);

        // Without a playable item the render root's blank texture is shown.
        Config config(16, 16, 25.0, 1, "root", 8);
        RenderManager root(&config, false, 0, -1);
        VideoSequenceData gone;
        gone.mWidth = 16;
        gone.mHeight = 16;
        gone.mFps = 25;
        gone.mItems = {{"/nonexistent/item.mp4", 1.0}};
        VideoSequenceProvider empty(gone, nullptr, nullptr);
        // Seeking succeeds although the item's file does not exist; the lack of a picture shows
        // only in the upload's result.
        ASSERT_TRUE(empty.seekTo(&root, TimeUnit(0.2, 25.0)));
        // The made-up id 77 differs from what the root hands out, so the match below proves that
        // the upload replaced the texture even though it returned false.
        GLTexture shown(77, false);
        EXPECT_FALSE(empty.uploadTexture(&root, shown));
        EXPECT_EQ(shown, root.blankTexture());
    }
    // The own texture goes with the provider.
    EXPECT_EQ(counter.live(GLCallCounter::Texture), 0u);
}
