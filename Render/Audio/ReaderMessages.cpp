/*
 * Forwards printf-style arguments as a va_list to the engine log, at warning level from
 * readerMessage and at debug level from readerNote.
 */
#include "Render/Audio/ReaderMessages.h"

#include <cstdarg>

namespace KYVideoEngine::Audio {

void readerMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Core::logMessage(Core::kLogWarn, format, args);
    va_end(args);
}

void readerNote(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Core::logMessage(Core::kLogDebug, format, args);
    va_end(args);
}

}  // namespace KYVideoEngine::Audio
