#include "Render/Template/SpreadableVideo.h"

#include "Render/Core/FileUtils.h"
#include "Render/Core/StringUtils.h"

namespace KYVideoEngine::Core {

bool isSpreadableVideo(const std::string& path) {
    const std::string extension = stringToLower(fileExtension(path));
    for (const char* video : {"mp4", "mov", "m4a", "avi", "m4v", "mkv"}) {
        if (extension == video) return true;
    }
    return false;
}

}  // namespace KYVideoEngine::Core
