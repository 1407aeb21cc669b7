/*
 * Puts decoded pictures into 2D textures and makes blank ones. Image files and image bytes are
 * decoded by ImageLoader and share uploadDecoded, which frees the pixels, while uploadPixelData
 * only reads pixels that stay with their KYPixelData. All three routes end in uploadPicture, which
 * refills a texture or builds it anew. That choice rests on the caller's width and height, which
 * must hold the texture's present size on entry and hold the picture's size afterwards. A GL
 * context must be current.
 */
#include "Render/Media/TextureUpload.h"

#include <cstdlib>

#include "Render/GL/GLLimits.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Media/ImageLoader.h"
#include "Render/Media/KYPixelData.h"
#include "Render/Media/PixelFormatCodes.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// The pixels of a decoded picture and how GL is to read them.
struct Picture {
    const void* pixels;
    int width;
    int height;
    // externalFormat describes the bytes in memory and internalFormat the texture's storage. They
    // may differ: BGRA bytes go into an RGBA texture.
    GLenum externalFormat;
    GLint internalFormat;
};

// Refills the texture when it has a name and the picture's size, else makes
// it (anew, under the same name) at the picture's size; leaves GL_TEXTURE_2D
// unbound.
void uploadPicture(OpenGLSuite* gl, const Picture& picture, GLTexture& texture, bool rowsBottomUp,
                   bool sizeChanged) {
    GLuint id = texture.id();
    gl->glActiveTexture(GL_TEXTURE0);
    // A refill keeps the storage already there, which is right only if the picture has exactly its
    // size.
    if (id != 0 && !sizeChanged) {
        gl->glBindTexture(GL_TEXTURE_2D, id);
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.width, picture.height, picture.externalFormat,
                            GL_UNSIGNED_BYTE, picture.pixels);
    } else {
        // An existing name is kept when the size changes, so whoever holds the id sees the new
        // picture.
        if (id == 0) gl->glGenTextures(1, &id);
        gl->glBindTexture(GL_TEXTURE_2D, id);
        // Only level 0 is supplied, and GL's default minifying filter expects mipmaps; without
        // this the texture would be incomplete and not sample properly.
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, picture.internalFormat, picture.width, picture.height, 0,
                         picture.externalFormat, GL_UNSIGNED_BYTE, picture.pixels);
    }
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    // The flag marks rows stored from the top of the picture down.
    texture = GLTexture(id, !rowsBottomUp);
}

// Stores the picture's size in the outputs given; answers whether both were
// given and held another size (that of the texture being refilled).
bool storeSize(int width, int height, int32_t* outWidth, int32_t* outHeight) {
    // Compared before the outputs are overwritten: 640 x 480 held and 1280 x 720 coming gives
    // true. If either output is null the answer is false, so a texture that has a name must then
    // already have the picture's size.
    const bool changed = outWidth && outHeight && (*outWidth != width || *outHeight != height);
    if (outWidth) *outWidth = width;
    if (outHeight) *outHeight = height;
    return changed;
}

// Uploads what the image loader decoded and frees it.
void uploadDecoded(uint8_t* pixels, int width, int height, int pixelFormat, bool rowsBottomUp,
                   bool resetUnpack, GLTexture& texture, int32_t* outWidth, int32_t* outHeight) {
    // A picture that failed to decode leaves the texture and the stored size as they were.
    if (!pixels) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (gl) {
        const bool rgb = pixelFormat == kPixelFormatRGB;
        const bool sizeChanged = storeSize(width, height, outWidth, outHeight);
        if (resetUnpack) {
            // Rows are packed without padding. At GL's default alignment of 4, an RGB row 5 pixels
            // wide, 15 bytes, would be read as 16 and each row would shift further.
            gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
        const Picture picture{pixels, width, height, static_cast<GLenum>(rgb ? GL_RGB : GL_BGRA),
                              rgb ? GL_RGB : GL_RGBA};
        uploadPicture(gl, picture, texture, rowsBottomUp, sizeChanged);
    }
    // Outside the GL test, so the pixels are freed without GL too. GL has copied them by the time
    // the upload call returns.
    std::free(pixels);
}

}  // namespace

void uploadImageFile(const std::string& path, GLTexture& texture, int32_t* outWidth, int32_t* outHeight) {
    int width = 0;
    int height = 0;
    int pixelFormat = 0;
    bool rowsBottomUp = true;
    uint8_t* pixels = ImageLoader::instance()->load(path, width, height, pixelFormat, rowsBottomUp);
    uploadDecoded(pixels, width, height, pixelFormat, rowsBottomUp, true, texture, outWidth, outHeight);
}

void uploadImageData(const unsigned char* bytes, size_t size, GLTexture& texture, int32_t* outWidth,
                     int32_t* outHeight) {
    int width = 0;
    int height = 0;
    int pixelFormat = 0;
    bool rowsBottomUp = true;
    uint8_t* pixels =
        ImageLoader::instance()->loadFromMemory(bytes, size, width, height, pixelFormat, rowsBottomUp);
    uploadDecoded(pixels, width, height, pixelFormat, rowsBottomUp, false, texture, outWidth, outHeight);
}

void uploadPixelData(const KYPixelData* pixelData, GLTexture& texture, int32_t* outWidth, int32_t* outHeight,
                     uint32_t externalFormat, uint32_t internalFormat) {
    if (!pixelData) {
        logError("invalid pixelData");
        return;
    }
    OpenGLSuite* gl = readyOpenGLSuite();
    // Returning before storeSize keeps the caller's size matched to the texture, which has not
    // changed.
    if (!gl || !pixelData->pixels()) return;
    const bool rgb = pixelData->pixelFormat() == kPixelFormatRGB;
    const bool sizeChanged = storeSize(pixelData->width(), pixelData->height(), outWidth, outHeight);
    // The formats passed in count only for pictures that are not RGB.
    const Picture picture{pixelData->pixels(), pixelData->width(), pixelData->height(),
                          rgb ? static_cast<GLenum>(GL_RGB) : externalFormat,
                          rgb ? GL_RGB : static_cast<GLint>(internalFormat)};
    uploadPicture(gl, picture, texture, pixelData->rowsBottomUp(), sizeChanged);
}

uint32_t createBlankTexture(int width, int height, bool rgba) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return 0;
    // holdTextureSize may lower width and height in place, so the sizes asked for are kept for the
    // message.
    const int askedWidth = width;
    const int askedHeight = height;
    if (holdTextureSize(gl, width, height)) {
        logWarn("A %d x %d texture is past the driver's largest; made at %d x %d", askedWidth, askedHeight,
                width, height);
    }
    const GLenum format = rgba ? GL_RGBA : GL_RGB;
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    GLuint id = 0;
    gl->glGenTextures(1, &id);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, id);
    // The null pointer reserves storage without filling it; the contents are undefined until
    // something is drawn or uploaded.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                     nullptr);
    gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    // The caller owns the name and must delete it. GL never hands out 0, so 0 can stand for
    // failure.
    return id;
}

}  // namespace KYVideoEngine::Core
