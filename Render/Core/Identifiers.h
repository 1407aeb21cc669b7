#pragma once

#include <string>

namespace KYVideoEngine::Core {

// Identifiers for compositions, layers, sources and tracks. All of them may
// be called from any thread.

// "<15 characters of [0-9A-Za-z]>-<time in seconds>-<counter>": the counter
// is the process-wide sequence counter before its increment, so the first id
// of a process ends in "-0". The random part comes from a per-thread
// generator seeded once, so ids of one second differ in it too.
std::string generateUniqueId();

// Fills buffer[0 .. length-2] with random characters of [0-9A-Za-z] and puts
// a NUL at buffer[length-1]. Does nothing for a null buffer or length < 1.
void randomAlphanumeric(char* buffer, int length);

// Increments the sequence counter shared with generateUniqueId and returns
// the new value in decimal.
std::string nextSequenceId();

// 1, 2, ..., 255, 1, 2, ...: never outside 1..255, also under concurrency.
unsigned nextSmallId();

}  // namespace KYVideoEngine::Core
