#include "Render/Media/FFScaler.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace KYVideoEngine::Core {

SwsContextPtr makeScaler(const FFPictureShape& from, const FFPictureShape& to, int swsFlags, int threads) {
    SwsContextPtr scaler(sws_alloc_context());
    if (!scaler) return nullptr;
    SwsContext* s = scaler.get();
    av_opt_set_int(s, "srcw", from.width, 0);
    av_opt_set_int(s, "srch", from.height, 0);
    av_opt_set_int(s, "src_format", from.format, 0);
    av_opt_set_int(s, "dstw", to.width, 0);
    av_opt_set_int(s, "dsth", to.height, 0);
    av_opt_set_int(s, "dst_format", to.format, 0);
    av_opt_set_int(s, "sws_flags", swsFlags, 0);
    av_opt_set_int(s, "threads", threads, 0);
    if (sws_init_context(s, nullptr, nullptr) < 0) return nullptr;
    return scaler;
}

}  // namespace KYVideoEngine::Core
