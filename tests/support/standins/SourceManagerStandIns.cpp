// The decoded-frame cache is built by the media subsystem; until then the
// render root's cache records what it is asked (SourceManagerRecorder) and
// decodes nothing.
#include <string>

#include "Render/Media/AVSource.h"
#include "Render/Media/SourceManager.h"
#include "tests/support/SourceManagerRecorder.h"

namespace kytest {

std::vector<std::string>& SourceManagerRecorder::calls() {
    static std::vector<std::string> lines;
    return lines;
}

int SourceManagerRecorder::firstIndexOf(const std::string& text) {
    const auto& lines = calls();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(0, text.size(), text) == 0) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace kytest

namespace KYVideoEngine::Core {

using kytest::SourceManagerRecorder;

SourceManager::SourceManager(int64_t cacheBytes) {
    SourceManagerRecorder::calls().push_back("make " + std::to_string(cacheBytes));
}

SourceManager::~SourceManager() {
    SourceManagerRecorder::calls().push_back("delete");
}

void SourceManager::start(RenderManager* /*manager*/) {
    SourceManagerRecorder::calls().push_back("start");
}

SourceData* SourceManager::sourceData(AVSource* source) {
    SourceManagerRecorder::calls().push_back("sourceData " + (source ? source->key() : std::string()));
    return nullptr;
}

void SourceManager::removeSource(const std::string& key) {
    SourceManagerRecorder::calls().push_back("removeSource " + key);
}

void SourceManager::refreshQueue() {
    SourceManagerRecorder::calls().push_back("refreshQueue");
}

void SourceManager::setCurrentFrame(int64_t frame) {
    SourceManagerRecorder::calls().push_back("setCurrentFrame " + std::to_string(frame));
}

void SourceManager::stop() {
    SourceManagerRecorder::calls().push_back("stop");
}

}  // namespace KYVideoEngine::Core
