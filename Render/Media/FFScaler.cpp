#include "Render/Media/FFScaler.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace KYVideoEngine::Core {
namespace {

bool isRgb(AVPixelFormat format) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_RGB);
}

// The rules of a side; an RGB side takes the other side's matrix, which
// swscale then ignores for it.
const YuvColorSpace& rulesOf(const FFPictureShape& side, const FFPictureShape& other) {
    return isRgb(side.format) && !isRgb(other.format) ? other.colour : side.colour;
}

int bitDepth(AVPixelFormat format) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && descriptor->nb_components > 0 ? descriptor->comp[0].depth : 8;
}

}  // namespace

// The fast flags keep the pictures of subsampled sources exact. They also
// halve the horizontal chroma of every other source (4:4:4 video, planar
// RGB), which fringes colour edges; those are converted with full chroma.
bool hasFullChroma(AVPixelFormat format) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && descriptor->nb_components >= 3 && descriptor->log2_chroma_w == 0;
}

int rgbaConversionFlags(AVPixelFormat source, int width, int height) {
    if (hasFullChroma(source)) return SWS_BILINEAR | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND;
    // Deeper subsampled pictures (10-bit HEVC, ProRes, DNxHR) have no fast
    // path: swscale filters their chroma up, and does it as ffmpeg does by
    // default; a bilinear filter differs visibly at colour edges.
    if (bitDepth(source) > 8) return SWS_BICUBIC;
    int flags = SWS_FAST_BILINEAR;
    if (width % 8 != 0 || height % 8 != 0) flags |= SWS_ACCURATE_RND;
    return flags;
}

SwsContextPtr makeScaler(const FFPictureShape& from, const FFPictureShape& to, int swsFlags, int threads) {
    SwsContextPtr scaler(sws_alloc_context());
    if (!scaler) return nullptr;
    SwsContext* s = scaler.get();
    const YuvColorSpace& source = rulesOf(from, to);
    const YuvColorSpace& target = rulesOf(to, from);
    av_opt_set_int(s, "srcw", from.width, 0);
    av_opt_set_int(s, "srch", from.height, 0);
    av_opt_set_int(s, "src_format", from.format, 0);
    av_opt_set_int(s, "dstw", to.width, 0);
    av_opt_set_int(s, "dsth", to.height, 0);
    av_opt_set_int(s, "dst_format", to.format, 0);
    av_opt_set_int(s, "sws_flags", swsFlags, 0);
    av_opt_set_int(s, "threads", threads, 0);
    av_opt_set_int(s, "src_range", source.fullRange() ? 1 : 0, 0);
    av_opt_set_int(s, "dst_range", target.fullRange() ? 1 : 0, 0);
    if (sws_init_context(s, nullptr, nullptr) < 0) return nullptr;
    // The matrices go in once the context is made, as ffmpeg's scale filter
    // sets them; RGB sides keep their full range whatever is passed. A
    // conversion between two YUV formats keeps the values (swscale answers
    // -1 to the request), so it needs no rules.
    sws_setColorspaceDetails(s, source.swsCoefficients(), source.fullRange() ? 1 : 0,
                             target.swsCoefficients(), target.fullRange() ? 1 : 0, 0, 1 << 16, 1 << 16);
    return scaler;
}

}  // namespace KYVideoEngine::Core
