/*
 * Turns FFmpeg and system error codes into text for log lines.
 */
#include "Render/Media/FFErrorText.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

extern "C" {
#include <libavutil/error.h>
}

namespace KYVideoEngine::Core {

std::string ffErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // av_strerror() fails for codes it does not know; the number is shown instead.
    if (av_strerror(code, text, sizeof text) < 0) std::snprintf(text, sizeof text, "error %d", code);
    return text;
}

std::string fileReadProblem(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return ffErrorText(AVERROR(errno));
    // Checked separately because fopen() can open a directory for reading on some systems.
    if (S_ISDIR(status.st_mode)) return ffErrorText(AVERROR(EISDIR));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return ffErrorText(AVERROR(errno));
    std::fclose(file);
    return std::string();
}

}  // namespace KYVideoEngine::Core
