/*
 * Keeps the caller's decoder unless the codec is VP8 or VP9 and the stream is tagged; the lookup
 * runs when both hold.
 */
#include "Render/Media/FFAlphaDecoder.h"

#include <string_view>

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

bool tagsAlpha(const AVStream* stream) {
    // Without flags the key matches in either case; a missing tag gives null.
    const AVDictionaryEntry* tag = av_dict_get(stream->metadata, "alpha_mode", nullptr, 0);
    // The whole value must be "1", so "10" or "true" does not count.
    return tag && std::string_view(tag->value) == "1";
}

const char* libvpxDecoderName(AVCodecID codec) {
    if (codec == AV_CODEC_ID_VP8) return "libvpx";
    if (codec == AV_CODEC_ID_VP9) return "libvpx-vp9";
    return nullptr;
}

}  // namespace

const AVCodec* alphaDecoderFor(const AVStream* stream, const AVCodec* decoder, const std::string& path,
                               DecoderLookup lookup) {
    const char* name = libvpxDecoderName(stream->codecpar->codec_id);
    if (!name || !tagsAlpha(stream)) return decoder;
    if (const AVCodec* alphaDecoder = lookup(name)) return alphaDecoder;
    logWarn("Video %s has an alpha channel, but the %s decoder is missing: it shows opaque", path.c_str(),
            name);
    return decoder;
}

}  // namespace KYVideoEngine::Core
