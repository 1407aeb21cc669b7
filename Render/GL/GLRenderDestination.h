#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "Render/GL/GLBase.h"
#include "Render/GL/GLTexture.h"

namespace KYVideoEngine::Core {

// A framebuffer object with one RGBA colour texture and optional extra
// attachments: the unit every pass draws into. Its size never changes.
// attach, detach, copyAttachments and setTexture with attachNow act on the
// framebuffer bound at the time; callers bind the destination first.
class GLRenderDestination : public GLBase {
public:
    // GL attachment points of extra attachments.
    enum class Attachment : uint32_t {
        Depth = 0x8D00,    // GL_DEPTH_ATTACHMENT
        Stencil = 0x8D20,  // GL_STENCIL_ATTACHMENT
    };

    static constexpr uint32_t kNoTexture = 0xFFFFFFFFu;

    // textureId -1: none given; with its own framebuffer the destination then
    // makes and owns a new texture whatever ownsTexture says. fboId -1: a new
    // framebuffer; otherwise an external one, never attached to or deleted (an
    // external framebuffer without a texture reports kNoTexture). A side past
    // the driver's largest texture is held to it, with a warning.
    GLRenderDestination(int width, int height, int textureId = -1, bool ownsTexture = true, int fboId = -1);
    ~GLRenderDestination() override;
    GLRenderDestination(const GLRenderDestination&) = delete;
    GLRenderDestination& operator=(const GLRenderDestination&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    uint32_t fbo() const { return mFbo; }
    bool isExternal() const { return mExternalFbo; }

    // Binds the framebuffer, attaches the colour texture when needed, reports
    // an incomplete framebuffer and sets the viewport to the whole size.
    void bind();
    // {colour texture, false}; with detach, first detaches it from the
    // framebuffer (the next bind attaches it again).
    GLTexture texture(bool detach = false);
    // Replaces the colour texture (deleting the old one when owned).
    void setTexture(uint32_t textureId, bool owns, bool attachNow);
    void attach(Attachment point, int32_t id, bool isTexture);
    void detach(Attachment point);
    // Detaches this one's depth and stencil attachments, then attaches every
    // extra attachment of other.
    void copyAttachments(const GLRenderDestination& other);

private:
    void deleteOwnedTexture();

    uint32_t mFbo = 0;
    uint32_t mTexture = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mAttached = false;
    bool mOwnsTexture = false;
    bool mExternalFbo = false;
    std::map<Attachment, std::pair<int32_t, bool>> mAttachments;
};

}  // namespace KYVideoEngine::Core
