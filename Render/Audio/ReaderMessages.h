#pragma once

#include "Render/log/corelog.h"

namespace KYVideoEngine::Audio {

// The file reader's failures, each naming the file it is about: warnings of
// the engine log (one line on standard error, as every engine message).
// Every message of the reader goes through here.
void readerMessage(const char* format, ...) KY_PRINTF_FORMAT(1, 2);
// What is no fault of the file by itself (a video without sound, probed for
// one): a DEBUG line of the engine log.
void readerNote(const char* format, ...) KY_PRINTF_FORMAT(1, 2);

}  // namespace KYVideoEngine::Audio
