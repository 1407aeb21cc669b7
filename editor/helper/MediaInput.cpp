#include "editor/helper/MediaInput.h"

#include <mutex>

namespace KYZUVideoEngine::Cutbench {

FormatContextPtr openMediaInput(const QString& path, int* error) {
    // FFmpeg's own notes on odd files go no further than its errors, as in
    // the engine's readers; the probes report their failures themselves.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    AVFormatContext* context = avformat_alloc_context();
    if (!context) return nullptr;
    // On failure avformat_open_input frees the context itself.
    const int result = avformat_open_input(&context, path.toUtf8().constData(), nullptr, nullptr);
    if (result != 0) {
        if (error) *error = result;
        return nullptr;
    }
    return FormatContextPtr(context);
}

QString ffmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

int lastStreamOfType(const AVFormatContext* context, AVMediaType type) {
    int found = -1;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (context->streams[i]->codecpar->codec_type == type) found = static_cast<int>(i);
    }
    return found;
}

}  // namespace KYZUVideoEngine::Cutbench
