#pragma once

#include "Render/log/LogSink.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Audio {

// The file reader tells its failures on standard output, not in the engine
// log: one line per message, written at once. Every message goes through
// here.
void readerMessage(const char* format, ...) KY_PRINTF_FORMAT(1, 2);

// Replaces standard output as the messages' destination (null restores it)
// and returns the previous sink. The sink is not owned.
Core::LogSink* setReaderMessageSink(Core::LogSink* sink);

}  // namespace KYVideoEngine::Audio
