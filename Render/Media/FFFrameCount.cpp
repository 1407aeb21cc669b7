#include "Render/Media/FFFrameCount.h"

#include <cstring>

namespace KYVideoEngine::Core {
namespace {

bool isMovFamily(const AVFormatContext* format) {
    return format->iformat && format->iformat->name && std::strstr(format->iformat->name, "mov");
}

// Index entries the demuxer decodes but does not show.
int64_t hiddenEntries(const AVStream* stream, int64_t& entries) {
    AVStream* indexed = const_cast<AVStream*>(stream);
    entries = avformat_index_get_entries_count(indexed);
    int64_t hidden = 0;
    for (int i = 0; i < entries; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(indexed, i);
        if (entry && (entry->flags & AVINDEX_DISCARD_FRAME)) ++hidden;
    }
    return hidden;
}

}  // namespace

int64_t shownFrameCount(const AVFormatContext* format, const AVStream* stream) {
    const int64_t declared = stream->nb_frames;
    if (declared <= 0 || !isMovFamily(format)) return declared > 0 ? declared : 0;
    // The movie index holds one entry per sample it plays from, hidden ones
    // marked; samples past the edit's end are not in it at all.
    int64_t entries = 0;
    const int64_t hidden = hiddenEntries(stream, entries);
    const int64_t shown = entries - hidden;
    return shown > 0 && shown < declared ? shown : declared;
}

}  // namespace KYVideoEngine::Core
