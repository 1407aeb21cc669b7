#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <set>
#include <vector>

namespace kytest {

// Counts the GL object names made and deleted through the engine's GL table
// while it lives, and records its draws and buffer uploads, by putting
// counting wrappers into the table's entries (and the previous entries back
// when it goes). One counter at a time.
class GLCallCounter {
public:
    enum Kind { Texture, Framebuffer, Renderbuffer, Buffer, Program, Shader, VertexArray, Query, kKindCount };

    GLCallCounter();
    ~GLCallCounter();
    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    // Names of the kind made while counting.
    size_t created(Kind kind) const { return mCreated[kind]; }
    // Of those, the ones deleted again.
    size_t deleted(Kind kind) const { return mDeleted[kind]; }
    // Made while counting and not deleted yet.
    size_t live(Kind kind) const { return mLive[kind].size(); }
    size_t liveTotal() const;
    bool isLive(Kind kind, GLuint name) const { return mLive[kind].count(name) > 0; }
    size_t compiles() const { return mCompiles; }
    size_t links() const { return mLinks; }
    // Clears of the bound colour buffer (each a fill of the whole target).
    size_t colourClears() const { return mColourClears; }

    // Every glDrawArrays while counting, in order, with the viewport it
    // drew into.
    struct Draw {
        GLenum mode;
        GLsizei count;
        GLint viewportWidth;
        GLint viewportHeight;
    };
    const std::vector<Draw>& draws() const { return mDraws; }
    // Every glBufferData while counting: the bytes of each upload, in order.
    const std::vector<size_t>& bufferUploads() const { return mBufferUploads; }
    // Every picture handed to a texture (glTexImage2D or glTexSubImage2D
    // with pixels, or from a bound unpack buffer), and every glReadPixels,
    // in order.
    struct Picture {
        GLsizei width;
        GLsizei height;
        GLenum format;
    };
    const std::vector<Picture>& textureUploads() const { return mTextureUploads; }
    const std::vector<Picture>& readBacks() const { return mReadBacks; }
    // Every glCopyTexSubImage2D and glBlitFramebuffer (a copy of a
    // framebuffer, the size of its source), in order.
    const std::vector<Picture>& copies() const { return mCopies; }
    // Of the glBlitFramebuffer copies, those that turn the rows over (a
    // software rasteriser shades every pixel of such a copy), in order.
    const std::vector<Picture>& turnedCopies() const { return mTurnedCopies; }
    // The draws whose viewport is width by height.
    size_t drawsAt(GLint width, GLint height) const;

    // Called by the wrappers.
    void made(Kind kind, GLuint name);
    void gone(Kind kind, GLuint name);
    void compiled() { ++mCompiles; }
    void linked() { ++mLinks; }
    void drew(const Draw& draw) { mDraws.push_back(draw); }
    void uploaded(size_t bytes) { mBufferUploads.push_back(bytes); }
    void filledTexture(const Picture& picture) { mTextureUploads.push_back(picture); }
    void readBack(const Picture& picture) { mReadBacks.push_back(picture); }
    void copied(const Picture& picture) { mCopies.push_back(picture); }
    void copiedTurned(const Picture& picture) { mTurnedCopies.push_back(picture); }
    void cleared(GLbitfield mask) {
        if (mask & GL_COLOR_BUFFER_BIT) ++mColourClears;
    }

private:
    std::array<size_t, kKindCount> mCreated{};
    std::array<size_t, kKindCount> mDeleted{};
    std::array<std::set<GLuint>, kKindCount> mLive;
    size_t mCompiles = 0;
    size_t mLinks = 0;
    std::vector<Draw> mDraws;
    std::vector<size_t> mBufferUploads;
    std::vector<Picture> mTextureUploads;
    std::vector<Picture> mReadBacks;
    std::vector<Picture> mCopies;
    std::vector<Picture> mTurnedCopies;
    size_t mColourClears = 0;
};

}  // namespace kytest
