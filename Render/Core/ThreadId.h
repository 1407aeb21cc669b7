#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// The operating system's id of a thread (the kernel's thread id on Linux).
using ThreadId = std::uint32_t;

// The calling thread's id.
ThreadId currentThreadId();

}  // namespace KYVideoEngine::Core
