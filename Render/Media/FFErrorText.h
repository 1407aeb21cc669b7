#pragma once

#include <string>

namespace KYVideoEngine::Core {

// FFmpeg's text for one of its error codes (av_strerror, "Invalid data found
// when processing input" and the like), for log lines that say why.
std::string ffErrorText(int code);

// Why the path cannot be read as a file, in the same words ("No such file or
// directory", "Permission denied", "Is a directory"); empty when it can.
std::string fileReadProblem(const std::string& path);

}  // namespace KYVideoEngine::Core
